// Where each register lies in the block of one real-mode call (dos32::RealModeRegisters): the
// one list that start.S, which reads and writes the block by offset, and real_mode.h, which
// asserts the struct's layout against it, both include. Plain macros, for the assembler.
#pragma once

#define DOS32_REGISTER_EAX 0
#define DOS32_REGISTER_EBX 4
#define DOS32_REGISTER_ECX 8
#define DOS32_REGISTER_EDX 12
#define DOS32_REGISTER_ESI 16
#define DOS32_REGISTER_EDI 20
#define DOS32_REGISTER_EBP 24
#define DOS32_REGISTER_DS 28
#define DOS32_REGISTER_ES 30
#define DOS32_REGISTER_FLAGS 32
#define DOS32_REGISTER_HALT 36
#define DOS32_REGISTER_VECTOR 37
#define DOS32_REGISTER_BLOCK_SIZE 40
