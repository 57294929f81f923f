/*
 * Defines the one state object the checks share, checks on by default.
 */
#include "check/check_state.h"

HexCheckState HexCheck;
