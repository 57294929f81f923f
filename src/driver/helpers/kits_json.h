// --kits --json: each kit of the file of kit profiles as an object, with
// every key's value and where it comes from.
#pragma once

#include "driver/settings.h"
#include "profile/profile_file.h"

// {"kit","file","line","default","settings":{KEY:{"value","origin"}}} for
// each kit of `file` (or the kit --kit names): a flag's value before the
// kit's, the kit's before the key's default. Without a kit (no file, or a
// file of none): one object for no kit, "kit" and "line" null.
// 0 when every line was written, else the host's error number.
int PrintKitsJson(const ProfileFile* file, const Settings& settings);
