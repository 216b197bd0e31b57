/* TLV.EXE: a DOS MZ executable whose load image holds a 16-bit start and the 32-bit program.
   The image is linked at address 0: in real mode its segment is the one DOS loaded it at,
   and in protected mode every descriptor has that segment's linear address as its base, so
   one offset names the same byte in both modes. The 16-bit code comes first, inside the
   image's first 64 KB, where real-mode offsets reach. Linked as ELF (unused sections are
   left out), then copied out flat by objcopy: the MZ header first, then the image. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start16)

REAL_STACK_SIZE = 4096;
PROTECTED_STACK_SIZE = 65536;
MZ_HEADER_SIZE = 32;

SECTIONS {
    /* The MZ header (32 bytes, no relocations): DOS loads what follows it at the start
       segment, gives the program the memory after it (at least the bss and stacks, at most
       all there is) and enters at CS:IP with SS:SP on the real-mode stack. */
    .mz 0x7FFF0000 : AT(0) {
        SHORT(0x5A4D)
        SHORT(__file_size % 512)
        SHORT((__file_size + 511) / 512)
        SHORT(0)                                        /* relocations */
        SHORT(MZ_HEADER_SIZE / 16)
        SHORT((__memory_end - __image_end + 15) / 16)   /* paragraphs needed beyond the file */
        SHORT(0xFFFF)                                   /* and at most all there is */
        SHORT(__real_stack_bottom / 16)                 /* SS, relative to the start segment */
        SHORT(REAL_STACK_SIZE)                          /* SP */
        SHORT(0)                                        /* checksum */
        SHORT(_start16)                                 /* IP */
        SHORT(0)                                        /* CS, relative */
        SHORT(0x1C)                                     /* relocation table (empty) */
        SHORT(0)                                        /* overlay */
        LONG(0)
    }
    .text16 0 : AT(MZ_HEADER_SIZE) { KEEP(*(.text16)) KEEP(*(.data16)) }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) . = ALIGN(16); }
    . = ALIGN(16);
    __image_end = .;
    __file_size = __image_end + MZ_HEADER_SIZE;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        . = ALIGN(16);
        __real_stack_bottom = .;
        . += REAL_STACK_SIZE;
        __protected_stack_bottom = .;
        . += PROTECTED_STACK_SIZE;
        __protected_stack_top = .;
        __bss_end = .;
    }
    __memory_end = .;
    __real_stack_paragraph = __real_stack_bottom / 16;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*)
                  *(.dtors*) *(.gnu.linkonce.*) *(.got*) *(.igot*) }
}
