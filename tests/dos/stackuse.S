// STACKUSE.COM, a test tool: measures how deep the stack of the next program
// (a small-model .EXE) goes. "STACKUSE paragraphs bottom" (both in hex): the
// program's data segment lies that many paragraphs above its code segment,
// and its stack may reach down to offset bottom there. The tool stays in
// memory, watching interrupt 21h. At the program's first call it fills the
// free stack, from bottom to a little below the stack pointer, with a
// pattern; at its exit (function 4Ch) it finds the lowest byte no longer
// holding the pattern and writes that offset, in four hex digits, to
// C:\STACK.TXT.
        .code16
        .globl _start
_start:
        jmp     install

        .set    kPattern, 0x5A

old21:  .long   0
distance:
        .word   0               // paragraphs from code to data segment
bottom: .word   0               // lowest offset the stack may reach
state:  .byte   0               // 0 waiting, 1 filled, 2 done
report: .asciz  "C:\\STACK.TXT"
digits: .ascii  "0000"

dos:
        cmpb    $2, %cs:state
        je      chain
        // Only the program: its SS lies the given distance above its CS.
        pushw   %bp
        movw    %sp, %bp
        pushw   %ax
        movw    %ss, %ax
        subw    4(%bp), %ax             // the caller's CS
        cmpw    %cs:distance, %ax
        popw    %ax
        popw    %bp
        jne     chain
        cmpb    $0, %cs:state
        je      fill
        cmpb    $0x4C, %ah
        je      measure
chain:
        ljmp    *%cs:old21

fill:
        pushw   %es
        pushw   %di
        pushw   %cx
        pushw   %ax
        movw    %ss, %ax
        movw    %ax, %es
        movw    %cs:bottom, %di
        movw    %sp, %cx
        subw    $16, %cx
        subw    %di, %cx
        movb    $kPattern, %al
        cld
        rep stosb
        movb    $1, %cs:state
        popw    %ax
        popw    %cx
        popw    %di
        popw    %es
        jmp     chain

measure:
        movb    $2, %cs:state
        pushw   %ax
        pushw   %bx
        pushw   %cx
        pushw   %dx
        pushw   %di
        pushw   %ds
        pushw   %es
        movw    %ss, %ax
        movw    %ax, %es
        movw    %cs:bottom, %di
        movw    %sp, %cx
        subw    %di, %cx
        movb    $kPattern, %al
        cld
        repe scasb
        decw    %di                     // the first byte that differs
        pushw   %cs
        popw    %ds
        movw    $digits + 4, %bx
        movw    $4, %cx
1:
        decw    %bx
        movw    %di, %ax
        andb    $0x0F, %al
        addb    $'0', %al
        cmpb    $'9', %al
        jbe     2f
        addb    $'A' - '9' - 1, %al
2:
        movb    %al, (%bx)
        shrw    $4, %di
        loop    1b
        movw    $0x3C00, %ax
        xorw    %cx, %cx
        movw    $report, %dx
        pushf
        lcall   *%cs:old21
        jc      3f
        movw    %ax, %bx
        movw    $0x4000, %ax
        movw    $4, %cx
        movw    $digits, %dx
        pushf
        lcall   *%cs:old21
        movw    $0x3E00, %ax
        pushf
        lcall   *%cs:old21
3:
        popw    %es
        popw    %ds
        popw    %di
        popw    %dx
        popw    %cx
        popw    %bx
        popw    %ax
        jmp     chain

#include "hex.inc"

install:
        movw    $0x81, %si
        call    hex
        movw    %dx, distance
        call    hex
        movw    %dx, bottom
        movw    $0x3521, %ax
        int     $0x21
        movw    %bx, old21
        movw    %es, old21+2
        movw    $0x2521, %ax
        movw    $dos, %dx
        int     $0x21
        // Stay resident: the PSP and everything before install. The call
        // goes past the watch, which must see only the program.
        movw    $install+15, %dx
        shrw    $4, %dx
        movw    $0x3100, %ax
        pushf
        lcall   *%cs:old21
