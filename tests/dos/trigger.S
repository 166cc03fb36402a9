// TRIGGER.COM, a test tool: stays in memory and, once, does to the next
// program what DOS does in two moments no DOSBox run brings about by itself.
// "TRIGGER B": DOS sees Ctrl-C as the program reads standard input and calls
// interrupt 23h before it reads. "TRIGGER E": the program's first creation
// of a file or a directory meets a critical error (a general failure of the
// disk): DOS calls interrupt 24h, and when the handler answers "fail" the
// call fails with error 83; "TRIGGER E2" lets two creations pass first (a
// digit after the E). It waits for the program to install its own handler of that
// interrupt, so that no other handler is ever called.
        .code16
        .globl _start
_start:
        jmp     install

old21:  .long   0               // the vector of interrupt 21h before
parent: .long   0               // the watched vector when installed
watched:
        .word   0               // its address: 23h * 4 or 24h * 4
mode:   .byte   0               // 'B' or 'E'; 0 once done
skip:   .byte   0               // creations to let pass first

dos:
        cmpb    $0, %cs:mode
        je      chain
        // Armed once the watched vector is no longer the one found.
        pushw   %ds
        pushw   %bx
        pushw   %ax
        xorw    %bx, %bx
        movw    %bx, %ds
        movw    %cs:watched, %bx
        movw    (%bx), %ax
        cmpw    %cs:parent, %ax
        jne     1f
        movw    2(%bx), %ax
        cmpw    %cs:parent+2, %ax
1:
        popw    %ax
        popw    %bx
        popw    %ds
        je      chain
        cmpb    $'B', %cs:mode
        je      break
        cmpb    $0x39, %ah              // make a directory
        je      failure
        cmpb    $0x3C, %ah              // create
        je      failure
        cmpb    $0x5B, %ah              // create new
        je      failure
        jmp     chain

break:
        cmpb    $0x3F, %ah              // read
        jne     chain
        testw   %bx, %bx                // standard input
        jne     chain
        movb    $0, %cs:mode
        int     $0x23
        jmp     chain

failure:
        cmpb    $0, %cs:skip
        je      1f
        decb    %cs:skip
        jmp     chain
1:
        movb    $0, %cs:mode
        pushw   %ax
        pushw   %di
        movw    $0x3902, %ax            // a write on C:; fail, retry, ignore allowed
        movw    $0x000C, %di            // general failure
        int     $0x24
        cmpb    $3, %al
        popw    %di
        popw    %ax
        jne     chain
        movw    $83, %ax                // fail on interrupt 24h
        sti
        stc
        lret    $2

chain:
        ljmp    *%cs:old21

install:
        movw    $0x81, %si
1:
        lodsb
        cmpb    $' ', %al
        je      1b
        andb    $0xDF, %al
        movb    %al, mode
        movb    $0x23, %al
        cmpb    $'B', mode
        je      2f
        movb    $0x24, %al
        cmpb    $'E', mode
        jne     3f
        movb    (%si), %ah              // the creations to let pass
        subb    $'0', %ah
        cmpb    $9, %ah
        ja      2f
        movb    %ah, skip
        jmp     2f
3:
        movw    $0x4C01, %ax
        int     $0x21
2:
        movb    %al, %bl
        movb    $0, %bh
        shlw    $2, %bx
        movw    %bx, watched
        movb    $0x35, %ah
        int     $0x21
        movw    %bx, parent
        movw    %es, parent+2
        movw    $0x3521, %ax
        int     $0x21
        movw    %bx, old21
        movw    %es, old21+2
        movw    $0x2521, %ax
        movw    $dos, %dx
        int     $0x21
        // Stay resident: the PSP and everything before install.
        movw    $install+15, %dx
        shrw    $4, %dx
        movw    $0x3100, %ax
        int     $0x21
