// One key of a kit read from its text into the Settings: its typed value,
// or a problem that follows the key's name ("needs none, xon or rts, not
// xoff"), for the caller to put its origin before.
#pragma once

#include <string>
#include <string_view>

#include "driver/settings.h"
#include "profile/kit_keys.h"

std::string ReadKitValue(KitKey key, std::string_view text, Settings& settings);
