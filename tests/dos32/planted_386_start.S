// A start as TLV.EXE's was before its checks were held to 8086 code: a far conditional jump
// that the assembler makes a 386's 0Fh 84h, and a 186's PUSH imm16 (68h) on the 286's path.
// check_8086_start.py must find both (tests/CMakeLists.txt).
    .section .text16, "ax"
    .code16
    .globl _start16
_start16:
    pushf
    popw %ax
    cmpw $0xF000, %ax
    je refuse_old_cpu
    pushw $0x7000
    popf
    jmp start_on_386
    .skip 200, 0x90
refuse_old_cpu:
    movw $0x4C01, %ax
    int $0x21
start_on_386:
    ret

    .section .note.GNU-stack, "", @progbits
