// KEYFEED's INT 16h entry. The program that calls INT 16h has its own stack and segments; the
// C++ code expects SS = DS = ES = its own segment and the upper halves of ESP clear, so the
// entry keeps the caller's stack, takes KEYFEED's own and all registers' 32-bit values, and
// calls keyfeed_request. That answers in keyfeed_frame (AX and the zero flag) and returns 1
// when the call is the original handler's to answer, with the caller's registers as they came.
    .code16
    .section .text
    .globl keyfeed_int16
keyfeed_int16:
    cmpb $0, %cs:busy          // a call made while one is answered (from an interrupt) is
    jne  to_original           // the original handler's
    movb $1, %cs:busy
    movw %ax, %cs:keyfeed_frame
    movw %ss, %cs:caller_ss
    movw %sp, %cs:caller_sp
    movw %cs, %ax
    movw %ax, %ss
    movl $stack_top, %esp
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    pushal
    movw %ax, %ds
    movw %ax, %es
    cld
    calll keyfeed_request
    movb %al, %cs:pass
    popal
    popw %gs
    popw %fs
    popw %es
    popw %ds
    movw %cs:caller_ss, %ss
    movw %cs:caller_sp, %sp
    movw %cs:keyfeed_frame, %ax
    movb $0, %cs:busy
    cmpb $0, %cs:pass
    jne  to_original
    // Answered here: AX, and the zero flag in the flags that IRET gives back.
    pushw %bp
    movw %sp, %bp
    andw $0xFFBF, 6(%bp)
    cmpb $0, %cs:keyfeed_frame+2
    je   1f
    orw  $0x0040, 6(%bp)
1:  popw %bp
    iret
to_original:
    ljmpw *%cs:keyfeed_original_int16

    .section .bss
caller_ss: .space 2
caller_sp: .space 2
busy:      .space 1
pass:      .space 1
    .balign 4
stack:     .space 2048
stack_top:

    .section .note.GNU-stack, "", @progbits
