// VDUMP.COM, a test tool: writes the 4000 bytes of the text screen (video
// memory at B000h in mode 7, else B800h) to C:\VIDEO.BIN, so that a test
// can read what the program before it left on the screen.
        .code16
        .globl _start
_start:
        movb    $0x0F, %ah
        int     $0x10
        movw    $0xB800, %bp
        cmpb    $7, %al
        jne     1f
        movw    $0xB000, %bp
1:
        movb    $0x3C, %ah
        xorw    %cx, %cx
        movw    $name, %dx
        int     $0x21
        jc      failed
        movw    %ax, %bx
        pushw   %ds
        movw    %bp, %ds
        movb    $0x40, %ah
        movw    $4000, %cx
        xorw    %dx, %dx
        int     $0x21
        popw    %ds
        jc      failed
        movb    $0x3E, %ah
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21
failed:
        movw    $0x4C01, %ax
        int     $0x21
name:
        .asciz  "C:\\VIDEO.BIN"
