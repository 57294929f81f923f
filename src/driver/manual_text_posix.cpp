#include "driver/manual_text.h"

// `man hex2kit` shows the manual here.
const std::string_view ManualText;
