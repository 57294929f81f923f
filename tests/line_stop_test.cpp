#include "console/files/line_stop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

namespace {

using Finder = const char* (*)(const char*, const char*);

// Both forms: the one this build reads with, and the portable one that a
// build without SSE2 reads with.
struct Form {
  const char* name;
  Finder find;
};
const Form Forms[] = {{"FindLineStop", FindLineStop}, {"FindLineStopByWords", FindLineStopByWords}};

std::size_t Reference(const std::string& bytes) {
  return static_cast<std::size_t>(std::find_if(bytes.begin(), bytes.end(), IsLineStop) - bytes.begin());
}

std::size_t Found(const Form& form, const std::string& bytes) {
  return static_cast<std::size_t>(form.find(bytes.data(), bytes.data() + bytes.size()) - bytes.data());
}

// Every length up to past two blocks, every place of each stop, on fillers
// just above and below the stops, with high bits set, and ordinary text.
TEST(LineStop, EachStopAtEachPlaceOnEachFiller) {
  const std::string stops = {'\n', '\r', '\0', '\x1a'};
  const std::string fillers = {'A', '\x1b', '\x19', '\x01', '\x0b', '\x80', '\xff', '\x8a', '\x9a'};
  for (const Form& form : Forms) {
    for (char filler : fillers) {
      for (std::size_t length = 0; length <= 40; ++length) {
        const std::string plain(length, filler);
        EXPECT_EQ(Found(form, plain), length) << form.name << " no stop, filler " << int(filler);
        for (std::size_t at = 0; at < length; ++at) {
          for (char stop : stops) {
            std::string bytes = plain;
            bytes[at] = stop;
            EXPECT_EQ(Found(form, bytes), at) << form.name << " stop " << int(stop) << " at " << at << " of "
                                              << length << ", filler " << int(filler);
          }
        }
      }
    }
  }
}

// Only the first of several stops counts, however close they come, and
// bytes that look like stops from a distance (0Ah plus 80h, 1Bh) do not.
TEST(LineStop, RandomBytesNearTheStops) {
  const std::string alphabet = {'\n',   '\r',   '\0',       '\x1a', '\x1b', '\x8a',
                                '\x8d', '\x9a', '\x0a' + 1, 'F',    '\xff'};
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 48, ' ');
    for (char& byte : bytes)
      byte =
          random() % 4 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>('0' + random() % 40);
    for (const Form& form : Forms) EXPECT_EQ(Found(form, bytes), Reference(bytes)) << form.name;
  }
}

// A search that starts anywhere in a buffer, not only at an aligned place.
TEST(LineStop, UnalignedStarts) {
  std::string buffer(100, 'x');
  buffer[70] = '\r';
  for (const Form& form : Forms)
    for (std::size_t start = 0; start <= 70; ++start)
      EXPECT_EQ(form.find(buffer.data() + start, buffer.data() + buffer.size()) - buffer.data(), 70) << start;
}

}  // namespace
