// The checks of one HEX line, the part of a conversion's time they add:
// the usual 16-byte data record, and the digits alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/hex_check.h"
#include "check/record_digits.h"

namespace {

// 16-byte data records at rising addresses, as an assembler writes them.
std::vector<std::string> DataRecords(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t index = 0; index < count; ++index) {
    // The 4096 records of 16 bytes fill 64 KiB exactly, the last at FFF0, so no address comes
    // twice in a pass.
    const unsigned address = static_cast<unsigned>(index * 16) & 0xFFFF;
    // The checksum covers the count, both address bytes and the data; the type is 00 and adds
    // nothing.
    unsigned sum = 16 + (address >> 8) + (address & 0xFF);
    std::string line = ":10";
    char field[8];
    std::snprintf(field, sizeof field, "%04X00", address);
    line += field;
    for (unsigned byte = 0; byte < 16; ++byte) {
      const unsigned value = (index + byte) & 0xFF;
      sum += value;
      std::snprintf(field, sizeof field, "%02X", value);
      line += field;
    }
    // The two's complement of the sum: record 0 has 16 + 120 = 88h, which gives 78h. The outer
    // mask turns 100h into 00 when the sum's low byte is zero.
    std::snprintf(field, sizeof field, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    lines.push_back(line + field);
  }
  return lines;
}

void CheckDataRecords(benchmark::State& state) {
  const std::vector<std::string> lines = DataRecords(4096);
  for (auto _ : state) {
    // Each pass brings the same addresses again, so the check starts anew before it.
    StartHexCheck();
    for (const std::string& line : lines) CheckHexLine(line);
    benchmark::DoNotOptimize(HexCheck.defects);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
  state.counters["defects"] = static_cast<double>(HexCheck.defects);
}
BENCHMARK(CheckDataRecords);

void ReadDigitsOfDataRecords(benchmark::State& state) {
  const std::vector<std::string> lines = DataRecords(4096);
  for (auto _ : state) {
    unsigned sums = 0;
    // Adding up the sums uses every result, so the compiler can't drop the reads.
    for (const std::string& line : lines) sums += ReadRecordDigits(line).byteSum;
    benchmark::DoNotOptimize(sums);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(ReadDigitsOfDataRecords);

}  // namespace
