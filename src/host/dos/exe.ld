/* A small-model DOS .EXE program: a code segment and a data segment, each
   up to 64 KB. The file is a 32-byte MZ header, the code from offset 0 of
   its segment, and, from the next paragraph, the constants and the data;
   the zeroed data follows them in memory and the stack fills the rest of
   the 64 KB data segment. DOS places both segments itself (the header's CS
   and SS are relative to the load address), so the file needs no
   relocation entries: the start-up code points DS and ES at SS. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)

SECTIONS
{
  /* Code: addresses are offsets in the code segment. */
  .text 0 : AT(32) {
    KEEP(*(.text.start))
    *(.text .text.*)
    . = ALIGN(16);
  }
  __code_end = .;

  /* Data: addresses are offsets in the data segment. Its first bytes stay
     unused, so that no object's address is a null pointer. */
  .rodata 0 : AT(LOADADDR(.text) + SIZEOF(.text)) {
    . = 16;
    *(.rodata .rodata.*)
  }
  .data : AT(LOADADDR(.rodata) + ADDR(.data)) {
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*) .init_array .ctors))
    __init_array_end = .;
  }
  __data_end = .;
  __file_end = LOADADDR(.data) + SIZEOF(.data);
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }

  /* The MZ header, first in the file. */
  .header 0 : AT(0) {
    SHORT(0x5A4D)                                  /* "MZ" */
    SHORT(__file_end % 512)                        /* bytes in the last page */
    SHORT((__file_end + 511) / 512)                /* pages of 512 bytes */
    SHORT(0)                                       /* no relocation entries */
    SHORT(2)                                       /* header paragraphs */
    SHORT((0x10000 - __data_end) / 16)             /* paragraphs after the file, */
    SHORT((0x10000 - __data_end) / 16)             /* needed and wanted */
    SHORT(SIZEOF(.text) / 16)                      /* SS: the data segment */
    SHORT(__stack_top)                             /* SP */
    SHORT(0)                                       /* no checksum */
    SHORT(_start)                                  /* IP */
    SHORT(0)                                       /* CS: the code segment */
    SHORT(28)                                      /* where relocations would be */
    SHORT(0)                                       /* not an overlay */
    . = 32;
  }

  /* What a loader would have to fill in (relocations, tables of
     addresses): the linker makes these sections, and they must stay empty. */
  .loader : { *(.rel.* .got .got.* .plt .iplt .igot.*) }

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}

__stack_top = 0xFFFC;

/* Each segment holds 64 KB; the stack keeps at least 8 KB. */
ASSERT(__code_end <= 0x10000, "the code is larger than its 64 KB segment")
ASSERT(__bss_end <= 0x10000 - 8 * 1024, "less than 8 KB of the 64 KB data segment is left for the stack")
ASSERT(SIZEOF(.loader) == 0, "the program needs relocations at load")
