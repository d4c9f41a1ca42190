# The keyboard interrupt entry (vector 9): saves what the compiled handler
# may change, gives it the program's segment and a stack it can address,
# calls cellview::keyboard_handler() and returns with IRET. The previous
# handler is never called.
#
# The compiled code preserves EBX, ESI, EDI and EBP itself, and may change
# EAX, ECX, EDX, the flags (IRET restores them), DS and ES.
#
# The handler is hooked only while the program runs, so the code it
# interrupts is the program's own or a BIOS or DOS service called by it.
# SS is then the program's segment, except inside DOS's set-vector call,
# which may run on a stack of its own; keyboard_handler reaches its stack
# only through ESP and EBP, which use SS, so that stack serves as well.
# The compiled code addresses the stack through all 32 bits of ESP while
# pushes and pops move only SP, so the high half of ESP is made zero for
# the call (it is zero in the program's own code already) and put back.

    .code16
    .text
    .globl cellview_keyboard_entry
    .type cellview_keyboard_entry, @function
cellview_keyboard_entry:
    pushl %eax
    pushl %ecx
    pushl %edx
    pushw %ds
    pushw %es
    pushl %esp
    movw %cs, %ax            # code, data and stack share one segment
    movw %ax, %ds
    movw %ax, %es
    movzwl %sp, %esp
    cld
    calll _ZN8cellview16keyboard_handlerEv
    popl %esp
    popw %es
    popw %ds
    popl %edx
    popl %ecx
    popl %eax
    iret
    .size cellview_keyboard_entry, . - cellview_keyboard_entry

    .section .note.GNU-stack, "", @progbits
