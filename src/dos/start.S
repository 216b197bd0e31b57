// Entry of a DOS .COM program built from C++: DOS loads the file at offset 0x100 of one
// segment with CS = DS = ES = SS and jumps to its first byte. The C++ code addresses memory
// through 32-bit registers, so the upper halves of ESP and EBP must be clear; it expects the
// direction flag clear and its zero-initialised data zeroed (DOS loads only the file).
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movzwl %sp, %esp
    xorl %ebp, %ebp
    calll dos_main
    movb $0x4c, %ah       // end with the exit status dos_main left in AL
    int $0x21

    .section .note.GNU-stack, "", @progbits
