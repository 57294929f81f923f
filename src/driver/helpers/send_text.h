// The text a send puts on the line for a HEX file in a format other than
// the KIT text: made from the file (which the caller has had checked) and
// written to a temporary file beside its KIT file, which the send then
// reads as it reads a KIT file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/send_formats.h"

// The file's text in `format` (Hex or Srec); false, reported on standard
// error, when the file cannot be read.
bool ReadSendText(std::string_view hexFile, SendFormat format, std::string& text);

// A temporary file beside `kitFile` holding the text to send, removed when
// this goes; its path is empty when it could not be written (reported on
// standard error).
class SendTextFile {
 public:
  SendTextFile(const std::string& kitFile, const std::string& text);
  ~SendTextFile();
  SendTextFile(const SendTextFile&) = delete;
  SendTextFile& operator=(const SendTextFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// For a send of HEX file `hexFile` (its KIT file made already) in
// `format`: for Hex or Srec, the checks' defects refuse it (reported,
// false), else the text is made and written, and `kitFile` becomes the
// temporary file's path; for Kit, nothing changes.
bool TakeSendText(std::string_view hexFile, SendFormat format, std::optional<SendTextFile>& sendText,
                  std::string& kitFile);
