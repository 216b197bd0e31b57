/* A flat DOS .COM image: code and data from offset 0x100 of the program's segment. */
OUTPUT_FORMAT(binary)
ENTRY(_start)
/* The program segment prefix that DOS puts before the image: command tail, environment. */
program_segment_prefix = 0;
SECTIONS {
    . = 0x100;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __bss_start = .;
    .bss : { *(.bss .bss.*) *(COMMON) }
    __bss_end = .;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.init_array*) *(.ctors*) }
}
