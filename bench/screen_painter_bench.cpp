// What the painter sends: a one-cell change after the first full paint, and
// a long scrolling echo painted at the pacing rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/terminal/screen_painter.h"
#include "test_console.h"

namespace {

ScreenModel FramedScreen() {
  ScreenModel model;
  for (auto& row : model.rows) row.fill(ScreenCell{205, NormalAttribute});
  for (std::size_t c = 1; c < 79; ++c) model.rows[1][c] = ScreenCell{'A', HighlightAttribute};
  return model;
}

void OneCellChange(benchmark::State& state) {
  ScreenPainter painter;
  ScreenModel model = FramedScreen();
  std::string out;
  PaintScreen(painter, model, out);
  std::size_t fullScreen = out.size();
  model.rows[12][40].code = 'z';
  out.clear();
  PaintScreen(painter, model, out);
  std::size_t firstChange = out.size();
  std::size_t sent = 0;
  std::uint8_t code = 'a';
  for (auto _ : state) {
    model.rows[12][40].code = code = code == 'a' ? 'b' : 'a';
    out.clear();
    PaintScreen(painter, model, out);
    sent = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["first_change_bytes"] = static_cast<double>(firstChange);
  state.counters["bytes_sent"] = static_cast<double>(sent);
  state.counters["full_screen_bytes"] = static_cast<double>(fullScreen);
}
BENCHMARK(OneCellChange);

// 10,000 KIT-like lines written at the echo window, each followed by the
// window's scroll; the painter runs whenever the pacing lets it, on a
// simulated clock where every line takes `state.range(0)` microseconds.
void ScrollingEcho(benchmark::State& state) {
  const std::int64_t microsPerLine = state.range(0);
  constexpr int Lines = 10'000;
  std::size_t updates = 0, bytes = 0, fullScreen = 0;
  for (auto _ : state) {
    ResetTestConsole();
    ScreenPainter painter;
    UpdatePacing pacing;
    std::string out;
    PaintScreen(painter, Screen, out);
    fullScreen = out.size();
    updates = bytes = 0;
    char line[64];
    for (int n = 0; n < Lines; ++n) {
      ScrollWindowUp(5, 3, 21, 65, NormalAttribute);
      std::snprintf(line, sizeof line, "$ %04X 3A 10 00 00 00 12 34 56 78 9A BC DE F0 %02X", n & 0xFFFF,
                    n & 0xFF);
      PlaceCursor(21, 3);
      WriteText(line, NoLineEnd);
      if (!UpdateIsDue(pacing, n * microsPerLine / 1000)) continue;
      out.clear();
      PaintScreen(painter, Screen, out);
      ++updates;
      bytes += out.size();
    }
  }
  state.counters["updates"] = static_cast<double>(updates);
  state.counters["bytes_per_update"] =
      updates == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(updates);
  state.counters["full_screen_bytes"] = static_cast<double>(fullScreen);
  state.counters["simulated_ms"] = static_cast<double>(Lines * microsPerLine / 1000);
}
BENCHMARK(ScrollingEcho)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
