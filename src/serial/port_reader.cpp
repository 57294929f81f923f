// What the kit sent, kept between the waits that look at it.
#include "serial/port_reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ReadPiece = 4096;
// What is set aside for a session is the newest this many bytes at most.
constexpr std::size_t AsideBound = 64 * 1024;

struct KeptInput {
  std::uint64_t opening = 0;
  std::string bytes;
  std::size_t taken = 0;  // the bytes at the front already handed out
  std::string aside;      // taken, not answered, for a session to show
};

KeptInput Kept;

KeptInput& KeptForThisOpening() {
  if (Kept.opening != PortOpening()) Kept = {PortOpening(), {}, 0, {}};
  return Kept;
}

std::string_view Unread(const KeptInput& kept) { return std::string_view(kept.bytes).substr(kept.taken); }

void Take(KeptInput& kept, std::size_t count) {
  kept.taken += count;
  // What was handed out is let go once it is most of what is kept.
  if (kept.taken * 2 >= kept.bytes.size()) {
    kept.bytes.erase(0, kept.taken);
    kept.taken = 0;
  }
}

PortRead ReadMore(int millis, PortOutcome& outcome) {
  std::array<char, ReadPiece> piece{};
  const PortReadResult read = ReadFromPort(piece.data(), piece.size(), millis, outcome);
  if (read.status == PortRead::Bytes) KeptForThisOpening().bytes.append(piece.data(), read.count);
  return read.status;
}

int MillisLeft(int millis, Clock::time_point start) {
  if (millis < 0) return -1;
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  return spent < millis ? static_cast<int>(millis - spent) : 0;
}

}  // namespace

PortRead AwaitPortText(std::string_view text, int millis, PortOutcome& outcome, std::string* seen) {
  const Clock::time_point start = Clock::now();
  // Where the text may begin in what is unread: it may have come cut in two.
  std::size_t from = 0;
  for (;;) {
    KeptInput& kept = KeptForThisOpening();
    const std::string_view unread = Unread(kept);
    const std::size_t at = unread.find(text, from);
    if (at != std::string_view::npos) {
      const std::size_t through = at + text.size();
      if (seen != nullptr) seen->assign(unread.substr(0, through));
      Take(kept, through);
      return PortRead::Bytes;
    }
    from = unread.size() >= text.size() ? unread.size() - text.size() + 1 : 0;
    const PortRead read = ReadMore(MillisLeft(millis, start), outcome);
    if (read != PortRead::Bytes) {
      if (seen != nullptr) seen->assign(Unread(KeptForThisOpening()));
      return read;
    }
  }
}

PortRead ReadPortByte(char& byte, int millis, PortOutcome& outcome) {
  if (Unread(KeptForThisOpening()).empty()) {
    const PortRead read = ReadMore(millis, outcome);
    if (read != PortRead::Bytes) return read;
  }
  KeptInput& kept = KeptForThisOpening();
  byte = Unread(kept).front();
  Take(kept, 1);
  return PortRead::Bytes;
}

void ForgetPortInput() {
  Kept = {PortOpening(), {}, 0, {}};
  DropPortInput();
}

std::string TakeKeptPortInput() {
  KeptInput& kept = KeptForThisOpening();
  std::string unread = std::move(kept.aside);
  kept.aside.clear();
  unread += Unread(kept);
  Take(kept, Unread(kept).size());
  return unread;
}

PortRead SetAsideArrivedInput(std::string& arrived, PortOutcome& outcome) {
  // A kit that talks on and on is read a few pieces at a time.
  PortRead read = PortRead::Bytes;
  for (int pieces = 0; pieces < 16 && read == PortRead::Bytes; ++pieces) read = ReadMore(0, outcome);
  KeptInput& kept = KeptForThisOpening();
  arrived.assign(Unread(kept));
  Take(kept, arrived.size());
  kept.aside += arrived;
  if (kept.aside.size() > AsideBound) kept.aside.erase(0, kept.aside.size() - AsideBound);
  return read == PortRead::TimedOut ? PortRead::Bytes : read;
}

PortRead ReadOnPort(int millis, PortOutcome& outcome) { return ReadMore(millis, outcome); }

std::string KeptPortInput() { return std::string(Unread(KeptForThisOpening())); }

void TakePortInput(std::size_t count) {
  KeptInput& kept = KeptForThisOpening();
  Take(kept, std::min(count, Unread(kept).size()));
}
