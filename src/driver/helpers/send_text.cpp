/*
 * Makes the text for a send in HEX or S-records and puts it in the place of the KIT file.
 * TakeSendText runs the checks first, then ReadSendText reads and converts the HEX file, and a
 * SendTextFile holds the result on disk. The caller must keep that object until the send is over,
 * because its destructor removes the file that kitFile then names.
 */
#include "driver/helpers/send_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/files/temporary_files.h"
#include "console/stop/errors.h"
#include "console/system.h"
#include "driver/helpers/findings.h"
#include "driver/helpers/hex_input.h"
#include "driver/helpers/output.h"

namespace {

// The S0 header names the file, without its folders.
std::string HeaderOf(std::string_view hexFile) {
  // Both separators count: dir/a\prog.hex gives prog.hex, cut at 40 characters.
  const std::size_t slash = hexFile.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? hexFile : hexFile.substr(slash + 1)).substr(0, 40);
}

// Reads through HexChannel line by line, so a last line without a line end gains one. A throw
// skips CloseFile; ReadSendText then abandons the open files.
std::string WholeTextOf(std::string_view hexFile) {
  OpenHexInput(hexFile);
  std::string text;
  std::string line;
  while (!AtEnd(HexChannel)) {
    ReadLine(HexChannel, line);
    text.append(line).push_back('\n');
  }
  CloseFile(HexChannel);
  return text;
}

}  // namespace

std::string SendTextOf(std::string_view hexFile, std::string_view hostPath, SendFormat format) {
  const std::string hexText = WholeTextOf(hexFile);
  return format == SendFormat::Srec ? SRecordText(HexLoadOf(hexText), HeaderOf(hostPath))
                                    : NormalisedHexText(hexText);
}

bool ReadSendText(std::string_view hexFile, SendFormat format, std::string& text) {
  try {
    text = SendTextOf(hexFile, hexFile, format);
    return true;
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(hexFile, ErrorMessage(error.number));
  }
  return false;
}

SendTextFile::SendTextFile(const std::string& kitFile, const std::string& text)
    : attempted_(TemporaryNameBeside(kitFile)) {
  std::FILE* file = std::fopen(attempted_.c_str(), "wb");
  const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved here because fclose and remove below may change errno.
  const int problem = errno;
  // Buffered bytes can still fail at fclose, so path_ is set only after it succeeds; an empty
  // path_ marks the failure.
  if (file != nullptr && std::fclose(file) == 0 && written) {
    path_ = attempted_;
    return;
  }
  std::remove(attempted_.c_str());
  problem_ = std::strerror(problem);
}

SendTextFile::~SendTextFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

bool TakeSendText(std::string_view hexFile, SendFormat format, std::optional<SendTextFile>& sendText,
                  std::string& kitFile) {
  if (format == SendFormat::Kit) return true;
  // The records go to the kit as the file has them: a defect is not sent.
  if (ChecksRefuse(hexFile, true)) return false;
  std::string text;
  if (!ReadSendText(hexFile, format, text)) return false;
  sendText.emplace(kitFile, text);
  if (sendText->path().empty()) {
    ReportFailure(sendText->attempted(), sendText->problem());
    return false;
  }
  kitFile = sendText->path();
  return true;
}
