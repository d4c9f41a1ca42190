# The critical-error handler (vector 24h) while the page file is read: DOS
# calls it when a disk cannot be read (a floppy taken out), where its own
# handler would ask "Abort, Retry, Fail?" and wait for a key that the
# program's keyboard handler keeps from it. This one answers at once: fail
# the call where DOS allows it (bit 3 of AH), so that the read returns with
# the carry flag set and the viewer says the page cannot be read; else
# ignore where that is allowed (bit 5); else fail all the same. It changes
# only AL, the answer.

    .code16
    .text
    .globl cellview_critical_error_entry
    .type cellview_critical_error_entry, @function
cellview_critical_error_entry:
    movb $3, %al             # fail
    testb $0x08, %ah
    jnz 1f
    testb $0x20, %ah
    jz 1f
    movb $0, %al             # ignore
1:
    iret
    .size cellview_critical_error_entry, . - cellview_critical_error_entry

    .section .note.GNU-stack, "", @progbits
