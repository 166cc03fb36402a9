// STUFF.COM, a test tool: puts the characters of its command tail into the
// keyboard BIOS's buffer (interrupt 16h, function 05h), so that the next
// program reads them as typed keys. "^C" stands for Ctrl-C and "|" for
// Enter. The buffer holds 15 keys.
        .code16
        .globl _start
_start:
        movw    $0x81, %si
        movzbw  0x80, %di
        addw    $0x81, %di
next:
        cmpw    %di, %si
        jae     done
        lodsb
        cmpb    $' ', %al
        je      next
        movw    $0x1C0D, %cx            // Enter
        cmpb    $'|', %al
        je      stuff
        movb    $0, %ch
        movb    %al, %cl
        cmpb    $'^', %al
        jne     stuff
        lodsb
        movw    $0x2E03, %cx            // Ctrl-C, the only control key used
stuff:
        movb    $0x05, %ah
        int     $0x16
        jmp     next
done:
        movw    $0x4C00, %ax
        int     $0x21
