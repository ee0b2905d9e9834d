; SPDX-License-Identifier: GPL-2.0-or-later
; A DOS .COM program for the benchmarks (nasm -f bin): the intro's kind of work in an emulator.
; mode 13h, fill rows with palette index, per retrace: 4 x (15 black + 15 colour) DAC writes
; and a 5120-byte copy to A000:CE40, until a key is pressed
org 100h
    mov ax, 13h
    int 10h
    mov ax, 0A000h
    mov es, ax
    xor di, di
    mov bx, 0
rowfill:
    mov al, bl
    inc al
    mov cx, 320
    rep stosb
    inc bx
    cmp bx, 157
    jb rowfill
frame:
    mov dx, 3DAh
w1: in al, dx
    test al, 1
    jnz w1
w2: in al, dx
    test al, 8
    jz w2
    mov bp, 4
bars:
    mov dx, 3C8h
    mov al, [pos]
    out dx, al
    inc dx
    mov cx, 45
    xor al, al
b1: out dx, al
    loop b1
    dec dx
    mov al, [pos]
    inc al
    out dx, al
    inc dx
    mov cx, 45
    mov al, 40
b2: out dx, al
    loop b2
    dec bp
    jnz bars
    inc byte [pos]
    cmp byte [pos], 140
    jb nowrap
    mov byte [pos], 1
nowrap:
    push ds
    mov si, strip
    mov di, 0CE40h
    mov cx, 2560
    rep movsw
    pop ds
    mov ah, 1
    int 16h
    jz frame
    xor ah, ah
    int 16h
    mov ax, 3
    int 10h
    mov ax, 4C00h
    int 21h
pos: db 1
strip: times 5120 db 194
