// The file picker: the bar moved over the candidate list with Up and Down.
#include "select/file_picker.h"

#include <string>

#include "console/console.h"
#include "select/host_name_hint.h"
#include "select/list_panel.h"
#include "state/program_state.h"

namespace {

std::string PollForKey() {
  std::string key;
  while (key.empty()) key = PollKey();
  return key;
}

bool IsExtendedKey(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

std::string WithoutTrailingBlanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The name of the HEX file an entry stands for.
std::string HexFileNameOf(int entry) { return WithoutTrailingBlanks(CandidateEntry(entry)) + ".HEX"; }

// The panel with its bar, and the host-name hint for the entry under it.
struct PickerView {
  ListView list;
  HostNameHint hint;
};

// Up on the first entry and Down on the last are refused with a beep.
void MoveBarBy(PickerView& view, int step) {
  const int entry = view.list.currentEntry + step;
  if (entry < 1 || entry > Program.CandidateCount) {
    Beep();
    return;
  }
  MoveBar(view.list, entry);
  ShowHostNameHint(view.hint, HexFileNameOf(entry));
}

// Waits until a key chooses the entry under the bar: Enter, or any extended
// key but Up and Down. Every other ordinary key is passed over silently.
void WaitForChoice(PickerView& view) {
  for (;;) {
    const std::string key = PollForKey();
    if (key == "\r") return;
    if (!IsExtendedKey(key)) continue;
    const auto scanCode = static_cast<std::uint8_t>(key[1]);
    if (scanCode == ScanCode::Up) {
      MoveBarBy(view, -1);
    } else if (scanCode == ScanCode::Down) {
      MoveBarBy(view, +1);
    } else {
      return;
    }
  }
}

}  // namespace

void PickHexFile() {
  PickerView view;
  ShowListPanel(view.list);
  ShowHostNameHint(view.hint, HexFileNameOf(view.list.currentEntry));
  WaitForChoice(view);
  ClearHostNameHint(view.hint);
  Program.HexFileName = HexFileNameOf(view.list.currentEntry);
}
