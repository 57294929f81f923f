// The processors of a page or of node without worker threads: one, so a long
// conversion is left to the record loop.
#include "console/processors/processors.h"

unsigned ProcessorsAvailable() { return 1; }
