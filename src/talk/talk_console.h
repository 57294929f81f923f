// The user's side of a terminal session on the kit's line: the terminal (or
// the Windows console) hex2kit runs in, with keys taken raw, byte by byte
// as typed, and the kit's text shown as it comes, in the terminal's own
// scrolling. One implementation per host: talk_console_posix.cpp,
// talk_console_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Takes keys raw: no line editing, no echo, Ctrl-C and Ctrl-Z as bytes, not
// signals. Input that is not a terminal is read as it is.
void OpenTalkConsole();
// Puts the terminal back as it was found; safe to call more than once.
void CloseTalkConsole();
// The same at once, from a signal handler about to end the process.
// Async-signal-safe.
void RestoreTalkConsoleAtOnce();

enum class TalkWake : std::uint8_t { Kit, Keys, KeysEnded, TimedOut, Stopped, Room };
// Waits up to `millis` (-1: no limit) for bytes from the kit (while the port
// is open) or keys typed, whichever comes first, or a stop signal; nothing
// is read. KeysEnded: the input has ended (it was not a terminal).
TalkWake AwaitKitOrKeys(int millis);
// What has been typed, without waiting; 0 when nothing.
std::size_t ReadTypedBytes(char* buffer, std::size_t capacity);
// Writes what the console's output (standard output) takes at once of
// `text`, as it is, without waiting: the count written; -1 with errno
// (EAGAIN: no room now).
std::ptrdiff_t WriteSomeToConsole(std::string_view text);
// Waits with no limit for room in `descriptor` (-1: the console's output),
// for keys typed, or for a stop. Room: a write would not block; TimedOut:
// another signal came, look again.
TalkWake AwaitRoomOrKeys(int descriptor);
// Says `text` on standard error, what it takes at once: the words for the
// end of a session whose output took nothing more.
void SayWithoutWaiting(std::string_view text);
