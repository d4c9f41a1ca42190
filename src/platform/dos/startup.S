# The process start-up. DOS enters here with CS:IP and SS:SP from the
# executable's header; the program's code, data, BSS and stack make up one
# segment, which becomes DS, ES and SS as the compiled code assumes. DOS
# leaves the memory after the loaded data as it found it, so the BSS is
# cleared here. Then the colour under the cursor is noted, main runs, and
# the process ends through DOS.

    .code16
    .section .text.start, "ax", @progbits
    .globl _start
    .type _start, @function
_start:
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss            # no interrupt is taken before the next instruction
    movl $__stack_top, %esp  # ESP whole: the compiled code addresses the stack through it
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll _ZN8cellview22capture_startup_screenEv
    calll _ZN8cellview4mainEv
    # End the process through DOS, return code 0. The numbers are those of
    # pc_facts/dos.h (function 4Ch, interrupt 21h) written out, since the
    # assembler takes no C++ names; tests/dos/start_up_test.cpp holds the
    # linked instructions to those names.
    movw $0x4C00, %ax
    int $0x21
    .size _start, . - _start

    .section .note.GNU-stack, "", @progbits
