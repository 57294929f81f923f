// Golden screens: rendering the model and comparing it with tests/golden.
#include "golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "console/code_page_437.h"
#include "console/console.h"
#include "scratch_directory.h"

namespace {

// Two parent_path calls go from tests/support/golden.cpp up to tests. The start is the path the
// compiler was given for this source, so a relative one would depend on the current directory.
std::filesystem::path GoldenDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden";
}

char AttributeLetter(std::uint8_t attribute) {
  if (attribute == NormalAttribute) return 'N';
  if (attribute == HighlightAttribute) return 'H';
  return '?';
}

// getline drops each LF and makes no extra row after a final one: "a\nb\n" gives two rows, and so
// does "a\nb".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Just the exact value 1 counts; an unset or empty variable, or a word such as "true", leaves the
// goldens to be compared.
bool UpdatingGoldens() {
  const char* update = std::getenv("UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// Both pictures, row by row, the differing rows marked.
std::string DescribeMismatch(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = SplitLines(expected);
  const std::vector<std::string> got = SplitLines(actual);
  std::ostringstream text;
  // Runs to the longer picture, so a row that one side lacks shows as "(none)". An empty expected
  // text thus marks every row of the actual one.
  for (std::size_t row = 0; row < std::max(want.size(), got.size()); ++row) {
    const std::string wanted = row < want.size() ? want[row] : "(none)";
    const std::string seen = row < got.size() ? got[row] : "(none)";
    const char* mark = wanted == seen ? "  " : "! ";
    text << mark << "row " << (row + 1) << " expected |" << wanted << "|\n";
    text << mark << "row " << (row + 1) << " actual   |" << seen << "|\n";
  }
  return text.str();
}

::testing::AssertionResult MatchesGoldenFile(const std::filesystem::path& path, const std::string& actual) {
  // Comes before the check for existence, so that a new golden can be created; nothing is compared
  // in this mode.
  if (UpdatingGoldens()) {
    WriteTestFile(path, actual);
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  if (!std::filesystem::exists(path))
    return ::testing::AssertionFailure() << "no golden file " << path << " (UPDATE_GOLDEN=1 writes it)\n"
                                         << DescribeMismatch("", actual);
  const std::string expected = ReadTestFile(path);
  // Compares all bytes, the last line end included. Texts that differ just in that line end fail
  // with no row marked, as SplitLines drops it.
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "screen differs from " << path << "\n"
                                       << DescribeMismatch(expected, actual);
}

}  // namespace

// A character above 127 takes two or three bytes in UTF-8, so a line of 80 cells can be longer
// than 80 bytes.
std::string RenderScreenText() {
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column)
      text += Cp437ToUtf8(static_cast<std::uint8_t>(ReadScreenChar(row, column)));
    text += '\n';
  }
  return text;
}

std::string RenderScreenAttributes() {
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column)
      text += AttributeLetter(ReadScreenAttribute(row, column));
    text += '\n';
  }
  return text;
}

::testing::AssertionResult MatchesGolden(std::string_view name) {
  const std::filesystem::path base = GoldenDirectory() / std::string(name);
  ::testing::AssertionResult screen = MatchesGoldenFile(base.string() + ".screen", RenderScreenText());
  // A difference in the characters ends here, with the attributes not yet compared. An update run
  // reports success for the first file and so goes on to write the second.
  if (!screen) return screen;
  return MatchesGoldenFile(base.string() + ".attr", RenderScreenAttributes());
}
