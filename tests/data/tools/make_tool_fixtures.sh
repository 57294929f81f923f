#!/usr/bin/env bash
# Makes the HEX files of this directory with the assemblers, compilers and
# converters that Debian packages, so that the checks are tried on what real
# tools write: LF and CR LF line ends, records of 16 and 32 bytes, extended
# segment (02) and linear (04) address records, start addresses (03, 05).
# Needs binutils, binutils-avr and gcc-avr, srecord, as31, sdcc and python3.
# Usage: tests/data/tools/make_tool_fixtures.sh (writes beside itself)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 300 bytes of data for the converters.
python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + 3) & 255 for i in range(300)))" >blob.bin

# binutils: plain, crossing 64 KiB with 02 records, above 1 MiB with 04 records.
objcopy -I binary -O ihex blob.bin "$here/objcopy-plain.hex"
objcopy -I binary -O ihex --change-addresses 0x1FF80 blob.bin "$here/objcopy-segment.hex"
objcopy -I binary -O ihex --change-addresses 0x20FF80 blob.bin "$here/objcopy-linear.hex"

# srecord: 04 records and a 05 start address; CR LF line ends; 03 start.
srec_cat blob.bin -binary -offset 0x2FFF0 -o "$here/srec_cat-linear.hex" -intel \
  -execution-start-address 0x30000
srec_cat blob.bin -binary -offset 0x100 -o "$here/srec_cat-crlf.hex" -intel -line-termination crlf
srec_cat blob.bin -binary -offset 0x12340 -o "$here/srec_cat-segment.hex" -intel -address-length=3 \
  -execution-start-address 0x12345

# as31: an 8051 program with a table apart from the code.
cat >counter.asm <<'ASM'
	.org 0
	mov a, #1
loop:	inc a
	mov p1, a
	sjmp loop
	.org 0x100
table:	.db 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18
	.end
ASM
as31 -Fhex counter.asm >/dev/null
cp counter.hex "$here/as31-counter.hex"

# sdcc: an 8051 C program, linked by its own linker.
cat >count.c <<'C'
const char message[] = "hex2kit";
volatile unsigned char counter;
void main(void) {
  for (;;) counter += message[counter & 7];
}
C
sdcc -mmcs51 count.c >/dev/null
cp count.ihx "$here/sdcc-count.hex"

# avr-gcc and avr-objcopy: the flash and the EEPROM image of one program,
# without avr-libc (not needed for so little).
cat >blink.c <<'C'
/* DDRB and PORTB of the ATmega328P, without avr-libc's headers. */
#define DDRB (*(volatile unsigned char *)0x24)
#define PORTB (*(volatile unsigned char *)0x25)
__attribute__((section(".eeprom"))) unsigned char settings[4] = {1, 2, 3, 4};
int main(void) {
  DDRB = 1 << 5;
  for (;;) {
    PORTB ^= 1 << 5;
    for (volatile long wait = 0; wait < 100000; ++wait) continue;
  }
}
C
avr-gcc -mmcu=atmega328p -Os -nostdlib -o blink.elf blink.c
avr-objcopy -O ihex -R .eeprom blink.elf "$here/avr-blink.hex"
avr-objcopy -O ihex -j .eeprom --change-section-lma .eeprom=0 blink.elf "$here/avr-blink-eeprom.hex"

# avr-gcc for an ATmega2560: a table placed across 128 KiB, in 02 records.
cat >far.c <<'C'
__attribute__((section(".hightext"), used)) const unsigned char far_table[40] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
int main(void) {
  for (;;) continue;
}
C
avr-gcc -mmcu=atmega2560 -Os -nostdlib -Wl,--section-start=.hightext=0x1FFF0 -o far.elf far.c
avr-objcopy -O ihex far.elf "$here/avr-far.hex"
