/* A DOS .COM program: one segment, code and data from offset 100h, the
   zeroed data after the file's end and the stack at the top. The program
   segment prefix lies at offset 0. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)

SECTIONS
{
  dos_psp = 0;
  . = 0x100;
  .text : { KEEP(*(.text.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : {
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*) .init_array .ctors))
    __init_array_end = .;
  }
  __file_end = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}

/* The file must stay below 60 KB, and the stack keeps at least 8 KB. */
ASSERT(__file_end - 0x100 <= 60 * 1024, "the program is larger than 60 KB")
ASSERT(__bss_end <= 0x10000 - 8 * 1024, "too little room is left for the stack")
