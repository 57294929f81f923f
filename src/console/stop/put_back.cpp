// The list of what to put back: a fixed table of atomic entries, so that a
// signal handler or the console's control thread may run it while the
// program adds to it.
#include "console/stop/put_back.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>

#include "console/system.h"

namespace {

constexpr std::size_t MostRoutines = 16;
std::array<std::atomic<PutBackRoutine>, MostRoutines> Routines{};
std::terminate_handler PreviousTerminate = nullptr;

void OnTerminate() {
  PutEverythingBack();
  if (PreviousTerminate != nullptr) PreviousTerminate();
  std::abort();
}

}  // namespace

void JoinPutBack(PutBackRoutine routine) {
  for (const std::atomic<PutBackRoutine>& entry : Routines)
    if (entry.load() == routine) return;
  for (std::atomic<PutBackRoutine>& entry : Routines) {
    PutBackRoutine none = nullptr;
    if (entry.compare_exchange_strong(none, routine)) return;
  }
}

void LeavePutBack(PutBackRoutine routine) {
  for (std::atomic<PutBackRoutine>& entry : Routines) {
    PutBackRoutine expected = routine;
    entry.compare_exchange_strong(expected, nullptr);
  }
}

void PutEverythingBack() {
  for (std::size_t index = Routines.size(); index > 0; --index) {
    const PutBackRoutine routine = Routines[index - 1].exchange(nullptr);
    if (routine != nullptr) routine();
  }
}

void TakeCommonWaysOut() {
  PreviousTerminate = std::set_terminate(OnTerminate);
  // The normal end runs the list too.
  static const bool AtExit = std::atexit(PutEverythingBack) == 0;
  static_cast<void>(AtExit);
  // A temporary file is never left behind.
  JoinPutBack(RemoveTemporaryFiles);
}

void GiveBackCommonWaysOut() {
  LeavePutBack(RemoveTemporaryFiles);
  std::set_terminate(PreviousTerminate);
}
