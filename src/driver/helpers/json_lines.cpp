/*
 * Holds the process-wide switch for JSON output and writes objects compactly, one per line;
 * PrintJsonLine itself does not consult the switch.
 */
#include "driver/helpers/json_lines.h"

#include <cstdio>

#include "driver/helpers/stream_write.h"

namespace {
bool Json = false;
}  // namespace

void UseJsonLines(bool on) { Json = on; }

bool JsonLines() { return Json; }

int PrintJsonLine(const JsonObject& object) {
  return WriteAll(stdout,
                  object.dump(-1, ' ', /*ensure_ascii=*/true, JsonObject::error_handler_t::replace) + "\n");
}
