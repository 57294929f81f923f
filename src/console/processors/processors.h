// The processors the program may run on.
#pragma once

// How many processors this process may run on now: those of its affinity,
// which a container or `taskset` may have narrowed, at least 1.
unsigned ProcessorsAvailable();
