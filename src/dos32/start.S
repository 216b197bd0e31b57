// TLV.EXE's start and its only assembly: the checks that must come before any 386 code, the
// switch into 32-bit protected mode, the way back to real mode for each BIOS or DOS call, and
// the CPU's exception gates. Everything else is C++.
//
// Memory: DOS loads the image at its start segment S; every descriptor below has base S * 16,
// so an image offset is the same number in real mode (S:offset) and protected mode. The
// 32-bit code runs with interrupts enabled: a hardware interrupt that arrives there is
// reflected to its real-mode handler (the BIOS tick, the keyboard), so the clock keeps every
// tick however long the program computes; the switch itself runs with interrupts disabled.

#include "dos32/register_block.h"

// The preprocessor of -m32 defines i386 as 1, which would make `.arch i386` below a `.arch 1`.
#undef i386

    .set CODE32, 0x08
    .set DATA32, 0x10
    .set CODE16, 0x18
    .set DATA16, 0x20
    .set exception_stub_size, 8
    .set REAL_STACK_SIZE, 4096    // as the linker script has it

// The NMI is masked while the CPU changes mode: between PE and the IDT that the mode reads, an
// NMI would go through the other mode's table. Bit 7 of the CMOS index port masks it; the index
// is left at status register D, read once to finish the access, as the BIOS leaves it.
    .set CMOS_INDEX, 0x70
    .set CMOS_DATA, 0x71
    .set CMOS_STATUS_D, 0x0D
    .set NMI_MASKED, 0x80
.macro nmi_mask
    movb $(NMI_MASKED | CMOS_STATUS_D), %al
    outb %al, $CMOS_INDEX
    inb $CMOS_DATA, %al
.endm
.macro nmi_unmask
    movb $CMOS_STATUS_D, %al
    outb %al, $CMOS_INDEX
    inb $CMOS_DATA, %al
.endm

    .section .text16, "ax"
    .code16
// Until the CPU is known to be a 386, only 8086 code: an 8086 runs a 386's near conditional
// jump (0Fh 84h) as POP CS and a 286 refuses it, so `.arch i8086` makes the assembler refuse
// any later instruction here and give each far conditional jump the 8086's form (the
// opposite short jump over a near JMP). tests/dos32/check_8086_start.py walks every path
// from _start16 to start_on_386 against a table of the 8086's opcodes.
    .arch i8086
    .globl _start16
_start16:
    // DOS enters with DS = ES = the PSP, CS = S, SS:SP on the real-mode stack.
    movw %ds, %bx
    movw %cs, %ax
    movw %ax, %ds
    movw %bx, dos32_psp_segment

    // An 8086 or 80186 keeps FLAGS bits 12-15 set; a 286 in real mode keeps them clear.
    pushf
    popw %ax
    movw %ax, %cx
    andw $0x0FFF, %ax
    pushw %ax
    popf
    pushf
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je refuse_old_cpu
    movw $0x7000, %ax
    pushw %ax
    popf
    pushf
    popw %ax
    pushw %cx
    popf
    testw $0x7000, %ax
    jz refuse_old_cpu
    jmp start_on_386

refuse_old_cpu:
    movw $dos32_message_needs_386, %dx
// Prints the "$"-ended message at DS:DX and ends with status 1.
refuse:
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

    .arch i386
start_on_386:
    // Under EMM386 or a Windows DOS box the CPU is already in virtual-8086 mode (PE set), and
    // only a VCPI or DPMI host could let the program switch: say so and end.
    smsw %ax
    testb $1, %al
    jnz .Lvirtual_8086

    // From here on the CPU is a 386 in real mode.
    xorl %eax, %eax
    movw %cs, %ax
    movw %ax, dos32_load_segment
    movw %ax, real_mode_far + 2
    shll $4, %eax
    movl %eax, dos32_image_base
    // Each descriptor's base is S * 16 (below 1 MB: the base's top byte stays 0).
    movl %eax, %edx
    shrl $16, %edx
    movw $gdt + 8, %bx
    movw $4, %cx
1:  movw %ax, 2(%bx)
    movb %dl, 4(%bx)
    addw $8, %bx
    loop 1b
    movl dos32_image_base, %eax
    addl $gdt, %eax
    movl %eax, gdt_pointer + 2
    movl dos32_image_base, %eax
    addl $idt, %eax
    movl %eax, idt_pointer + 2
    call fill_idt
    movw $__real_stack_paragraph, %ax
    addw dos32_load_segment, %ax
    movw %ax, real_stack_segment
    sidtl real_idt_pointer

    cli
    nmi_mask
    lgdtl gdt_pointer
    lidtl idt_pointer
    movl %cr0, %eax
    orb $1, %al
    movl %eax, %cr0
    ljmpl $CODE32, $first_protected

.Lvirtual_8086:
    movw $dos32_message_virtual_8086, %dx
    jmp refuse

// The vectors the program holds while it runs (dos32/vectors.cpp installs them): Ctrl-Break
// (1Bh) and Ctrl-C (23h) do nothing, so that they arrive as keys and never end the program
// in the middle of a mode switch; a critical error (24h, an empty floppy drive) fails the
// call (AL = 3) instead of asking "Abort, Retry, Fail" over the screen.
    .globl dos32_break_handler, dos32_critical_error_handler
dos32_break_handler:
    iret
dos32_critical_error_handler:
    movb $3, %al
    iret

// Each of the 32 exception gates points at its stub (all in the first 64 KB, so the gate's
// upper offset word stays 0).
fill_idt:
    movw $idt, %bx
    movw $exception_stubs, %ax
    movw $32, %cx
    call fill_gates
    // Vectors 8-15 are the master controller's IRQs too (DOS leaves it there): their stubs
    // tell an IRQ from an exception. Vectors 70h-77h are the slave's.
    movw $idt + 8 * 8, %bx
    movw $irq_stubs, %ax
    movw $8, %cx
    call fill_gates
    movw $idt + 0x70 * 8, %bx
    movw $8, %cx
    call fill_gates
    ret
fill_gates:
1:  movw %ax, (%bx)
    movw $CODE32, 2(%bx)
    movw $0x8E00, 4(%bx)     // present, ring 0, 32-bit interrupt gate
    movw $0, 6(%bx)
    addw $8, %bx
    addw $exception_stub_size, %ax
    loop 1b
    ret

    .code32
first_protected:
    movw $DATA32, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %fs
    movw %ax, %gs
    movw %ax, %ss
    // The zero-initialised data (the stacks among them, nothing on them yet) is zeroed here:
    // DOS loads only the file.
    cld
    movl $__bss_start, %edi
    movl $__bss_end, %ecx
    subl %edi, %ecx
    xorl %eax, %eax
    rep stosb
    movl $__protected_stack_top, %esp
    xorl %ebp, %ebp
    nmi_unmask
    sti
    call dos32_start
1:  jmp 1b                  // dos32_start ends the process; it never returns

// void dos32_call_real(void): the call that dos32_registers describes, made in real mode.
// Interrupts are enabled for its length, so the BIOS tick and the keyboard are served.
    .globl dos32_call_real
dos32_call_real:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl %esp, protected_stack_pointer
    nmi_mask
    ljmpl $CODE16, $1f
    .code16
    // 64 KB limits in every segment register before PE is cleared, as real mode expects.
1:  movw $DATA16, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %fs
    movw %ax, %gs
    movw %ax, %ss
    movl %cr0, %eax
    andb $0xFE, %al
    movl %eax, %cr0
    ljmpw *real_mode_far
real_mode:
    movw %cs:dos32_load_segment, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %fs
    movw %ax, %gs
    movw real_stack_segment, %ax
    movw %ax, %ss
    movw $REAL_STACK_SIZE, %sp
    lidtl real_idt_pointer
    nmi_unmask
    cmpb $0, dos32_registers + DOS32_REGISTER_HALT      // halt: wait for the next interrupt, no call
    je 2f
    sti
    hlt
    cli
    jmp back_to_protected
2:  movb dos32_registers + DOS32_REGISTER_VECTOR, %al     // the vector, patched into the INT below
    movb %al, interrupt_instruction + 1
    movw dos32_registers + DOS32_REGISTER_ES, %es
    movl dos32_registers + DOS32_REGISTER_EAX, %eax
    movl dos32_registers + DOS32_REGISTER_EBX, %ebx
    movl dos32_registers + DOS32_REGISTER_ECX, %ecx
    movl dos32_registers + DOS32_REGISTER_EDX, %edx
    movl dos32_registers + DOS32_REGISTER_ESI, %esi
    movl dos32_registers + DOS32_REGISTER_EDI, %edi
    movl dos32_registers + DOS32_REGISTER_EBP, %ebp
    movw %cs:dos32_registers + DOS32_REGISTER_DS, %ds
    sti
    jmp interrupt_instruction          // a jump flushes the prefetched, unpatched INT
interrupt_instruction:
    int $0x21
    cli
    pushf
    movl %eax, %cs:dos32_registers + DOS32_REGISTER_EAX
    movl %ebx, %cs:dos32_registers + DOS32_REGISTER_EBX
    movl %ecx, %cs:dos32_registers + DOS32_REGISTER_ECX
    movl %edx, %cs:dos32_registers + DOS32_REGISTER_EDX
    movl %esi, %cs:dos32_registers + DOS32_REGISTER_ESI
    movl %edi, %cs:dos32_registers + DOS32_REGISTER_EDI
    movl %ebp, %cs:dos32_registers + DOS32_REGISTER_EBP
    movw %ds, %cs:dos32_registers + DOS32_REGISTER_DS
    movw %es, %cs:dos32_registers + DOS32_REGISTER_ES
    popw %cs:dos32_registers + DOS32_REGISTER_FLAGS
back_to_protected:
    nmi_mask
    movw %cs:dos32_load_segment, %ax
    movw %ax, %ds
    lidtl idt_pointer
    movl %cr0, %eax
    orb $1, %al
    movl %eax, %cr0
    ljmpl $CODE32, $1f
    .code32
1:  movw $DATA32, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %fs
    movw %ax, %gs
    movw %ax, %ss
    movl protected_stack_pointer, %esp
    nmi_unmask
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

// The exception stubs, all of one size: the vector pushed, then the common handler, which
// hands the vector and the faulting EIP to C++ (dos32_fault restores DOS's state and ends).
    .code32
    .p2align 3
exception_stubs:
    .irp vector, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31
    .p2align 3
    pushl $\vector
    jmp exception_common
    .endr

// The hardware interrupts' stubs, of the exception stubs' size: the vector pushed, then the
// common handler.
    .p2align 3
irq_stubs:
    .irp vector, 8,9,10,11,12,13,14,15,0x70,0x71,0x72,0x73,0x74,0x75,0x76,0x77
    .p2align 3
    pushl $\vector
    jmp irq_common
    .endr

// A master vector (8-15) is an IRQ when the interrupt controller has that IRQ in service, and
// else the CPU exception of that number; IRQ 7 not in service is a spurious one, ignored.
// The IRQ goes to its real-mode handler through the same switch as the program's calls:
// those run with interrupts disabled, so the switch's registers are free when one comes.
irq_common:
    pushal
    movl 32(%esp), %ecx           // the vector
    cmpl $16, %ecx
    jae 2f
    movb $0x0B, %al               // OCW3: read the in-service register
    outb %al, $0x20
    inb $0x20, %al
    movzbl %al, %edx
    movb $0x0A, %al               // and back to the request register, the usual one
    outb %al, $0x20
    leal -8(%ecx), %eax
    btl %eax, %edx
    jc 2f
    cmpl $15, %ecx
    je 3f
    popal
    jmp exception_common          // the stack as an exception stub leaves it
2:  movb %cl, dos32_registers + DOS32_REGISTER_VECTOR
    movb $0, dos32_registers + DOS32_REGISTER_HALT
    call dos32_call_real
3:  popal
    addl $4, %esp
    iret

exception_common:
    popl %eax                     // the vector
    // Vectors 8, 10-14 and 17 push an error code above the EIP.
    movl (%esp), %edx
    cmpl $8, %eax
    je 1f
    cmpl $17, %eax
    je 1f
    cmpl $10, %eax
    jb 2f
    cmpl $14, %eax
    ja 2f
1:  movl 4(%esp), %edx
2:  movw $DATA32, %cx
    movw %cx, %ds
    movw %cx, %es
    movw %cx, %ss
    movl $__protected_stack_top, %esp
    pushl %edx
    pushl %eax
    call dos32_fault
3:  jmp 3b

    .section .data16, "aw"
    .p2align 3
gdt:
    .quad 0
    .quad 0x00CF9A000000FFFF      // CODE32: 4 GB, 32-bit, execute/read
    .quad 0x00CF92000000FFFF      // DATA32: 4 GB, read/write
    .quad 0x00009A000000FFFF      // CODE16: 64 KB, 16-bit
    .quad 0x000092000000FFFF      // DATA16: 64 KB
gdt_end:
    .p2align 3
idt:
    .fill 0x78 * 8, 1, 0
idt_end:
    .p2align 2
    .word 0
gdt_pointer:
    .word gdt_end - gdt - 1
    .long 0
    .word 0
idt_pointer:
    .word idt_end - idt - 1
    .long 0
    .word 0
real_idt_pointer:
    .word 0x3FF
    .long 0
real_mode_far:
    .word real_mode
    .word 0
real_stack_segment:
    .word 0
    .p2align 2
protected_stack_pointer:
    .long 0
    .globl dos32_image_base, dos32_load_segment, dos32_psp_segment, dos32_registers
dos32_image_base:
    .long 0
dos32_load_segment:
    .word 0
dos32_psp_segment:
    .word 0
    .p2align 2
// The registers of a real-mode call (struct dos32::RealModeRegisters, real_mode.h), at the
// offsets of register_block.h.
dos32_registers:
    .fill DOS32_REGISTER_BLOCK_SIZE, 1, 0

    .section .note.GNU-stack, "", @progbits
