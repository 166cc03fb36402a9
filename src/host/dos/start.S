// Start-up of a DOS .COM program. DOS loads the file at offset 100h of one
// segment that CS, DS, ES and SS all name, with the program segment prefix
// (PSP) below it. This code checks for a 386 and a whole 64 KB segment,
// puts the stack at the top of the segment, clears the zeroed data, runs the
// constructors of static objects and calls dos_main; its result is the exit
// code, given to DOS with function 4Ch. The compiled C++ code is 16-bit
// code with 32-bit operands, so every call into it is a 32-bit call.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        cld
        // An 8086 keeps flag bits 12 to 15 set; a 286 in real mode keeps
        // bits 12 to 14 clear. Only a 386 or later can change both.
        pushf
        popw    %ax
        movw    %ax, %cx
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lno386
        orw     $0x7000, %cx
        pushw   %cx
        popf
        pushf
        popw    %ax
        testw   $0x7000, %ax
        jz      .Lno386

        // The memory DOS gave the program must reach the end of its segment
        // (PSP:0002 is the first paragraph past it).
        movw    %cs, %ax
        addw    $0x1000, %ax
        jc      .Lnomemory
        cmpw    %ax, 0x0002
        jb      .Lnomemory

        // The stack at the top of the segment; the upper halves of the
        // 32-bit registers the compiled code addresses with must be zero.
        xorl    %esp, %esp
        movw    $0xFFFC, %sp
        xorl    %ebp, %ebp

        // Zeroed data: from __bss_start to __bss_end.
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb

        // Constructors of static objects.
        movl    $__init_array_start, %esi
.Lconstructors:
        cmpl    $__init_array_end, %esi
        jae     .Lmain
        pushl   %esi
        calll   *(%esi)
        popl    %esi
        addl    $4, %esi
        jmp     .Lconstructors
.Lmain:
        calll   dos_main
        movb    $0x4C, %ah
        int     $0x21

.Lno386:
        movw    $.Lno386_text, %dx
        jmp     .Lfail
.Lnomemory:
        movw    $.Lnomemory_text, %dx
.Lfail:
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21

.Lno386_text:
        .ascii  "This program needs a 386 processor or later.\r\n$"
.Lnomemory_text:
        .ascii  "Not enough memory: this program needs 64 KB.\r\n$"

// Ctrl-C and Ctrl-Break: DOS calls interrupt 23h when it sees one. The
// handler only notes it and lets DOS go on; the program looks at the note
// where it can stop cleanly. DOS puts the vector back when the program ends.
        .globl dos_break_handler
dos_break_handler:
        movb    $1, %cs:dos_break_flag
        iret

// Critical errors (a drive not ready, a write-protected disk, a bad
// sector): instead of DOS asking "Abort, Retry, Fail?" over the screen,
// the call fails and the program reports it. The low byte of DI tells
// which error it was.
        .globl dos_critical_handler
dos_critical_handler:
        movw    %di, %cs:dos_critical_error
        movb    $3, %al
        iret

        .section .bss
        .globl dos_break_flag, dos_critical_error
dos_break_flag:
        .byte   0
        .balign 2
dos_critical_error:
        .word   0

        .section .note.GNU-stack, "", @progbits
