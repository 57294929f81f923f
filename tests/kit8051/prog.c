/* The lab's program: built at 2000h, run by the monitor's G command. It
   says hello over the UART the monitor set up, then goes back to the
   monitor through its reset address. */
#include <8052.h>

static void put(char byte) {
  while (!TI) {
  }
  TI = 0;
  SBUF = byte;
}

void main(void) {
  const char *text = "\r\nHELLO FROM 2000H\r\n";
  while (*text) put(*text++);
  ((void (*)(void))0)();
}
