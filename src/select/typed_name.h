// The typed name of the HEX file, for when the listing found none.
#pragma once

// Asks for the HEX file's name to be typed; sets HexFileName.
void EnterHexFileName();
