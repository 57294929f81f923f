#pragma once

// Asks for the HEX file's name to be typed; sets HexFileName.
void EnterHexFileName();
