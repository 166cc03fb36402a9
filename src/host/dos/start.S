// Start-up of the DOS programs, small-model .EXE files (src/host/dos/exe.ld):
// DOS loads the code and data segments and sets CS:IP and SS:SP from the
// header, with DS and ES naming the program segment prefix (PSP). This code
// points DS and ES at the data segment (SS), notes the PSP's segment for
// what reads it, checks for a 386, puts the stack at the top of the data
// segment, clears the zeroed data, runs the constructors of static objects
// and calls dos_main; its result is the exit code, given to DOS with
// function 4Ch. DOS has refused to load the program if it could not give
// both segments. The compiled C++ code is 16-bit code with 32-bit
// operands, so every call into it is a 32-bit call; the functions called
// here take no arguments, so the registers the compiled code passes
// arguments in (-mregparm) do not matter.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        cld
        movw    %ss, %ax
        movw    %ax, %ds
        movw    %es, dos_psp_segment
        movw    %ax, %es
        movw    %ax, %cs:dos_data_segment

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

        // The stack at the top of the data segment; the upper halves of
        // the 32-bit registers the compiled code addresses with must be
        // zero.
        movl    $__stack_top, %esp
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
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21

// The data segment, for the interrupt handlers, which DOS calls with any
// DS.
dos_data_segment:
        .word   0

// Ctrl-C and Ctrl-Break: DOS calls interrupt 23h when it sees one. The
// handler only notes it and lets DOS go on; the program looks at the note
// where it can stop cleanly. DOS puts the vector back when the program ends.
        .globl dos_break_handler
dos_break_handler:
        pushw   %ds
        movw    %cs:dos_data_segment, %ds
        movb    $1, dos_break_flag
        popw    %ds
        iret

// Critical errors (a drive not ready, a write-protected disk, a bad
// sector): instead of DOS asking "Abort, Retry, Fail?" over the screen,
// the call fails and the program reports it. The low byte of DI tells
// which error it was.
        .globl dos_critical_handler
dos_critical_handler:
        pushw   %ds
        movw    %cs:dos_data_segment, %ds
        movw    %di, dos_critical_error
        popw    %ds
        movb    $3, %al
        iret

        .section .rodata
.Lno386_text:
        .ascii  "This program needs a 386 processor or later.\r\n$"

        .section .data
        .globl dos_psp_segment
        .balign 2
dos_psp_segment:
        .word   0

        .section .bss
        .globl dos_break_flag, dos_critical_error
dos_break_flag:
        .byte   0
        .balign 2
dos_critical_error:
        .word   0

        .section .note.GNU-stack, "", @progbits
