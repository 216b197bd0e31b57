/* A DOS .COM image: code and data from offset 0x100 of the program's segment. Linked as ELF
   (so that unused sections can be left out) and then copied out flat by objcopy. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
/* The program segment prefix that DOS puts before the image: command tail, environment. */
program_segment_prefix = 0;
SECTIONS {
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __bss_start = .;
    .bss : { *(.bss .bss.*) *(COMMON) }
    __bss_end = .;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.init_array*) *(.ctors*) }
}
