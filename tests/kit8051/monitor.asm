; The lab monitor of the 8051 kit in the tests: a small ROM program that
; talks over the UART at 115200 baud (timer 2, 11.0592 MHz: few cycles a byte, which the simulator runs through soon). After each
; command it gives the prompt CR LF "> ". Commands, each ended by CR
; (echoed as CR LF; an LF is passed over):
;
;   L            "READY", then a KIT text: an opening "$", lines
;                "AAAA: BB BB ...", a closing "$"; every byte echoed as it
;                came. The verdict: "OK n BYTES", or "ERR LINE n" for the
;                first line it could not take (the opening "$" is line 1).
;   H            "READY", then Intel HEX records up to the end record and
;                its line end, every byte echoed; the same verdict (the
;                first record is line 1).
;   D SSSS EEEE  the memory from SSSS to EEEE as KIT lines of 16 bytes,
;                then "$".
;   G AAAA       runs the program at AAAA; a program that returns comes
;                back to the prompt.
;
; Code and data memory are one: the loads write with movx, the program
; runs from there. Addresses below 1000h hold the monitor itself and are
; refused.

T2CON   = 0xC8
RCAP2L  = 0xCA
RCAP2H  = 0xCB
TL2     = 0xCC
TH2     = 0xCD

LINE_LO = 0x20          ; the line being read
LINE_HI = 0x21
ERR_LO  = 0x22          ; the first line in error; 0: none
ERR_HI  = 0x23
CNT_LO  = 0x24          ; bytes stored
CNT_HI  = 0x25
SUM     = 0x26          ; a record's checksum so far
TYPE    = 0x27          ; a record's type
LEN     = 0x28          ; a record's byte count
CMDBUF  = 0x40          ; the command line
CMDEND  = 0x7F

        .area CODE (ABS)
        .org 0x0000
        ljmp start

        .org 0x0030
start:  mov sp,#0x80
        mov RCAP2H,#0xFF
        mov RCAP2L,#0xFD
        mov TH2,#0xFF
        mov TL2,#0xFD
        mov T2CON,#0x34
        mov SCON,#0x50
        setb TI
        mov dptr,#hello
        acall puts
prompt: mov sp,#0x80
        mov dptr,#prompt_text
        acall puts
        acall readcmd
        mov r0,#CMDBUF
        mov a,@r0
        cjne a,#'L',not_l
        ljmp kitload
not_l:  cjne a,#'H',not_h
        ljmp hexload
not_h:  cjne a,#'D',not_d
        ljmp dump
not_d:  cjne a,#'G',not_g
        ljmp go
not_g:  jz prompt
        mov dptr,#what_text
        acall puts
        sjmp prompt

; ---- the command line, echoed, into CMDBUF (NUL-ended) ----
readcmd:
        mov r0,#CMDBUF
rc_next:
        acall getc
        cjne a,#0x0A,rc_notlf
        sjmp rc_next
rc_notlf:
        cjne a,#0x0D,rc_char
        acall crlf
        mov @r0,#0
        ret
rc_char:
        acall putc
        cjne r0,#CMDEND,rc_store
        sjmp rc_next
rc_store:
        mov @r0,a
        inc r0
        sjmp rc_next

; ---- hex numbers of the command line: r0 at the text, r4:r5 the value ----
skipblanks:
        mov a,@r0
        cjne a,#' ',sb_done
        inc r0
        sjmp skipblanks
sb_done:
        ret

cmdhex: acall skipblanks
        mov r4,#0
        mov r5,#0
        mov r3,#0               ; digits read
ch_next:
        mov a,@r0
        acall nibble
        jc ch_done
        mov r2,a
        mov b,#4
ch_shift:
        clr c
        mov a,r5
        rlc a
        mov r5,a
        mov a,r4
        rlc a
        mov r4,a
        djnz b,ch_shift
        mov a,r5
        orl a,r2
        mov r5,a
        inc r0
        inc r3
        sjmp ch_next
ch_done:
        mov a,r3                ; carry set: no digit
        add a,#0xFF
        cpl c
        ret

; ---- D SSSS EEEE ----
dump:   inc r0
        acall cmdhex
        jc bad_cmd
        mov dph,r4
        mov a,r5
        anl a,#0xF0
        mov dpl,a
        acall cmdhex
        jc bad_cmd
        mov a,r5
        anl a,#0xF0
        mov r5,a
d_line: mov a,dph
        acall puthex
        mov a,dpl
        acall puthex
        mov a,#':'
        acall putc
        mov r3,#16
d_byte: mov a,#' '
        acall putc
        movx a,@dptr
        acall puthex
        inc dptr
        djnz r3,d_byte
        acall crlf
        ; that line's address was r4:r5: the last asked for
        mov a,dpl
        add a,#0xF0
        xrl a,r5
        jnz d_line
        mov a,dpl
        jnz d_same_page
        mov a,dph
        dec a
        sjmp d_page
d_same_page:
        mov a,dph
d_page: xrl a,r4
        jnz d_line
        mov a,#'$'
        acall putc
        acall crlf
        ljmp prompt

bad_cmd:
        mov dptr,#what_text
        acall puts
        ljmp prompt

; ---- G AAAA ----
go:     inc r0
        acall cmdhex
        jc bad_cmd
        mov dptr,#prompt
        push dpl
        push dph
        mov a,r5
        push acc
        mov a,r4
        push acc
        ret

; ---- the start of a load ----
loadstart:
        mov dptr,#ready_text
        acall puts
        mov LINE_LO,#1
        mov LINE_HI,#0
        mov ERR_LO,#0
        mov ERR_HI,#0
        mov CNT_LO,#0
        mov CNT_HI,#0
        ret

; A byte of the load at dptr, counted; below 1000h it is the line's error.
store:  mov r2,a
        mov a,dph
        add a,#0xF0
        jnc st_refused
        mov a,r2
        movx @dptr,a
        inc dptr
        inc CNT_LO
        mov a,CNT_LO
        jnz st_done
        inc CNT_HI
st_done:
        clr c
        ret
st_refused:
        setb c
        ret

; The line being read is in error, unless one was before it.
markerr:
        mov a,ERR_LO
        orl a,ERR_HI
        jnz me_done
        mov ERR_LO,LINE_LO
        mov ERR_HI,LINE_HI
me_done:
        ret

nextline:
        inc LINE_LO
        mov a,LINE_LO
        jnz nl_done
        inc LINE_HI
nl_done:
        ret

; ---- L: the KIT text ----
kitload:
        acall loadstart
k_open: acall getce
        cjne a,#'$',k_open
k_start:                        ; at the start of a line
        acall getce
        cjne a,#0x0A,k_notlf
        sjmp k_start
k_notlf:
        cjne a,#0x0D,k_notcr
        acall nextline
        sjmp k_start
k_notcr:
        cjne a,#'$',k_addr
        ljmp verdict
k_addr: acall nibble            ; the first of four address digits
        jc k_bad
        swap a
        mov dph,a
        acall getce
        acall nibble
        jc k_bad
        orl a,dph
        mov dph,a
        acall getce
        acall nibble
        jc k_bad
        swap a
        mov dpl,a
        acall getce
        acall nibble
        jc k_bad
        orl a,dpl
        mov dpl,a
        acall getce
        cjne a,#':',k_bad
k_pair: acall getce             ; " BB", a line end or the closing "$"
        cjne a,#' ',k_endpair
        acall getce
        acall nibble
        jc k_bad
        swap a
        mov r6,a
        acall getce
        acall nibble
        jc k_bad
        orl a,r6
        acall store
        jc k_badstore
        sjmp k_pair
k_endpair:
        cjne a,#0x0D,k_notend
        acall nextline
        sjmp k_start
k_notend:
        cjne a,#'$',k_bad
        ljmp verdict
k_badstore:
        mov a,#0
k_bad:  ; a: the byte that did not fit; the rest of the line is passed over
        push acc
        acall markerr
        pop acc
k_skip: cjne a,#0x0D,k_skipnotcr
        acall nextline
        sjmp k_start
k_skipnotcr:
        cjne a,#'$',k_skipmore
        ljmp verdict
k_skipmore:
        acall getce
        sjmp k_skip

; ---- H: Intel HEX records ----
hexload:
        acall loadstart
h_start:
        acall getce
        cjne a,#0x0A,h_notlf
        sjmp h_start
h_notlf:
        cjne a,#0x0D,h_notcr
        acall nextline
        sjmp h_start
h_notcr:
        cjne a,#':',h_bad
        mov SUM,#0
        acall getbyte
        jc h_bad
        mov LEN,a
        acall getbyte
        jc h_bad
        mov dph,a
        acall getbyte
        jc h_bad
        mov dpl,a
        acall getbyte
        jc h_bad
        mov TYPE,a
h_data: mov a,LEN
        jz h_sum
        acall getbyte
        jc h_bad
        dec LEN
        mov r2,a
        mov a,TYPE
        jnz h_data              ; only a data record's bytes are stored
        mov a,r2
        acall store
        jnc h_data
        mov a,#0
        sjmp h_bad
h_sum:  acall getbyte
        jc h_bad
        mov a,SUM
        jnz h_badsum
        mov a,TYPE
        cjne a,#1,h_start
h_end:  acall getce             ; the end record's line end
        cjne a,#0x0A,h_end
        sjmp verdict
h_badsum:
        mov a,#0
h_bad:  push acc
        acall markerr
        pop acc
h_skip: cjne a,#0x0D,h_skipmore
        acall nextline
        sjmp h_start
h_skipmore:
        acall getce
        sjmp h_skip

; Two hex digits, echoed, added to SUM; carry set (a: the byte that did
; not fit) when one is no digit.
getbyte:
        acall getce
        acall nibble
        jc gb_done
        swap a
        mov r6,a
        acall getce
        acall nibble
        jc gb_done
        orl a,r6
        mov r6,a
        add a,SUM
        mov SUM,a
        mov a,r6
        clr c
gb_done:
        ret

; ---- the verdict of a load ----
verdict:
        acall crlf
        mov a,ERR_LO
        orl a,ERR_HI
        jnz v_err
        mov dptr,#ok_text
        acall puts
        mov r4,CNT_HI
        mov r5,CNT_LO
        acall putdec
        mov dptr,#bytes_text
        acall puts
        ljmp prompt
v_err:  mov dptr,#err_text
        acall puts
        mov r4,ERR_HI
        mov r5,ERR_LO
        acall putdec
        ljmp prompt

; ---- the UART ----
getc:   jnb RI,getc
        mov a,SBUF
        clr RI
        ret

getce:  acall getc
        ; fall into putc: the byte echoed, a kept
putc:   jnb TI,putc
        clr TI
        mov SBUF,a
        ret

crlf:   mov a,#0x0D
        acall putc
        mov a,#0x0A
        sjmp putc

puts:   clr a
        movc a,@a+dptr
        jz ps_done
        acall putc
        inc dptr
        sjmp puts
ps_done:
        ret

puthex: push acc
        swap a
        acall putnib
        pop acc
putnib: anl a,#0x0F
        add a,#0xF6
        jnc pn_digit
        add a,#0x07
pn_digit:
        add a,#0x3A
        sjmp putc

; An ASCII hex digit (either case) in a to its value; carry set, a kept,
; for any other byte.
nibble: mov r1,a
        clr c
        subb a,#'0'
        jc nb_no
        cjne a,#10,nb_1
nb_1:   jc nb_yes
        mov a,r1
        anl a,#0xDF             ; upper case
        clr c
        subb a,#'A'
        jc nb_no
        cjne a,#6,nb_2
nb_2:   jnc nb_no
        add a,#10
nb_yes: clr c
        ret
nb_no:  mov a,r1
        setb c
        ret

; r4:r5 in decimal, without leading zeros.
putdec: mov r3,#0               ; a digit shown already
        mov r6,#0x27            ; 10000
        mov r7,#0x10
        acall pd_digit
        mov r6,#0x03            ; 1000
        mov r7,#0xE8
        acall pd_digit
        mov r6,#0x00            ; 100
        mov r7,#0x64
        acall pd_digit
        mov r6,#0x00
        mov r7,#0x0A
        acall pd_digit
        mov a,r5
        add a,#'0'
        sjmp putc
pd_digit:
        mov r2,#0
pd_sub: clr c
        mov a,r5
        subb a,r7
        mov b,a
        mov a,r4
        subb a,r6
        jc pd_show
        mov r4,a
        mov r5,b
        inc r2
        sjmp pd_sub
pd_show:
        mov a,r2
        orl a,r3
        jz pd_done
        mov r3,#1
        mov a,r2
        add a,#'0'
        acall putc
pd_done:
        ret

hello:       .asciz "\r\n8051 LAB MONITOR 1.0"
prompt_text: .asciz "\r\n> "
ready_text:  .asciz "READY\r\n"
what_text:   .asciz "?\r\n"
ok_text:     .asciz "OK "
bytes_text:  .asciz " BYTES"
err_text:    .asciz "ERR LINE "
