/* The program segment of CELLVIEW.EXE: code, constant data, data, BSS and
   stack from offset 0 of one real-mode segment, which must therefore stay
   within 64 KiB (mzexe refuses a larger one). The start-up is first, so the entry point is offset 0.
   The images lie before this segment in the executable; they are not
   linked here. Unknown sections fail the link (--orphan-handling=error),
   so nothing is placed where the loader or the start-up does not expect. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = 4096;

SECTIONS
{
    . = 0;
    .text : {
        *(.text.start)
        *(.text.startup .text.startup.*)
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata .rodata.*)
    }
    .data : {
        *(.data .data.*)
    }
    /* Nothing runs static constructors: every variable must be initialised
       in the data itself. */
    .init_array : {
        *(.init_array .init_array.* .ctors .ctors.*)
    }
    ASSERT(SIZEOF(.init_array) == 0, "a static constructor was compiled in; nothing would run it")
    /* The linker makes these for dynamic linking; they stay empty here. */
    .got : {
        *(.got .got.plt .igot.plt .iplt)
    }
    ASSERT(SIZEOF(.got) == 0, "the program needs a global offset table: is it built with -fno-pic?")

    .bss (NOLOAD) : ALIGN(2) {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }
    .stack (NOLOAD) : ALIGN(16) {
        . += STACK_BYTES;
        __stack_top = .;
    }

    /DISCARD/ : {
        *(.rel.*)
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr)
        *(.fini_array .fini_array.* .dtors .dtors.*)
    }
}
