// What the host's file names allow, for the tests that need more than every
// host has.
#pragma once

// Windows file names ignore case (no two files differ only in case), drop
// a final "." and hold no control characters.
#if defined(_WIN32)
constexpr bool HostHasWindowsNames = true;
#else
constexpr bool HostHasWindowsNames = false;
#endif

// For GTEST_SKIP() in a test of case twins.
constexpr const char* NoCaseTwinsHere = "case twins need a file system that tells case apart";
