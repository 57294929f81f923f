// The page's entry: the command line, always given its arguments, and its
// end said through exit(), since a run that waited on the port (Asyncify)
// returns from main to no caller that would say it.
#include <cstdlib>

#include "driver/command_line.h"

int main(int argc, char** argv) { std::exit(RunCommandLine(argc, argv)); }
