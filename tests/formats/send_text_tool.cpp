// The text a send of FILE in FORMAT (hex or srec) puts on the line, on
// standard output, for the round-trip tests: send_text_tool FORMAT FILE.
#include <cstdio>
#include <string>

#include "driver/helpers/send_text.h"

int main(int argc, char** argv) {
  SendFormat format = SendFormat::Kit;
  if (argc != 3 || !ReadSendFormat(argv[1], format) || format == SendFormat::Kit) {
    std::fputs("usage: send_text_tool hex|srec FILE\n", stderr);
    return 2;
  }
  std::string text;
  if (!ReadSendText(argv[2], format, text)) return 1;
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
