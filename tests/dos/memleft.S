// MEMLEFT.COM, a test tool: "MEMLEFT paragraphs" (hex) stays in memory and
// keeps all the memory DOS has but about that many paragraphs, so that the
// next program finds only those free.
        .code16
        .globl _start
_start:
        movw    $0x81, %si
        call    hex
        movw    0x0002, %ax             // the paragraph past this program's block
        movw    %cs, %bx
        subw    %bx, %ax                // the block's paragraphs
        subw    %dx, %ax
        jbe     1f
        decw    %ax                     // the free block's own header
        movw    %ax, %dx
        movw    $0x3100, %ax
        int     $0x21
1:
        movw    $0x4C01, %ax
        int     $0x21

#include "hex.inc"
