// A dump read from a kit over its serial port: the dump text typed, then
// the kit's answer taken through the dump reader until it ends at its
// closing "$", an end record, or a silence after the data.
#pragma once

#include <cstdint>
#include <string>

#include "console/stop/signal_owner.h"
#include "receive/dump_reader.h"
#include "serial/line_settings.h"
#include "serial/serial_port.h"

// Holds the port and the stop signals for as long as it lives; puts both
// back on every way out.
struct KitPortSession {
  KitPortSession() = default;
  KitPortSession(const KitPortSession&) = delete;
  KitPortSession& operator=(const KitPortSession&) = delete;
  ~KitPortSession();

 private:
  const StopMeaningScope stops{StopMeaning::StopPort};
};

struct DumpAsk {
  std::string typed;  // what makes the kit dump; "" to listen to a dump started at the kit
  int idleMillis = 2000;
  int charDelay = 0;  // a pause after each byte typed, for a kit that cannot keep up
};

enum class DumpEnd : std::uint8_t {
  Complete,     // the closing "$", an end record, or silence after data
  NoAnswer,     // the dump text was typed and nothing but noise came within the idle time
  BadLine,      // the reader failed at a line: see its failure
  TooLarge,     // the dump gave more than DumpBytesMost bytes
  Interrupted,  // Ctrl-C or a stop signal
  LineLost,
};

struct DumpOutcome {
  DumpEnd end = DumpEnd::Complete;
  PortOutcome port;  // why the line was lost
  std::uint64_t receivedBytes = 0;
};

// With the port open: waits until the kit has been quiet a moment (its
// prompt after a load or an earlier dump), types `ask.typed`, and reads
// into `reader`.
DumpOutcome ReadKitDump(const DumpAsk& ask, DumpReader& reader);
