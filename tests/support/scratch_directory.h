// A fresh directory for one test, and whole files in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

// Made under the system's temporary place and removed with its contents at
// the end, whatever the test left in it (read-only entries included). Made
// with EnterIt, it is the current directory while it lives.
class ScratchDirectory {
 public:
  enum Entry { StayOutside, EnterIt };

  explicit ScratchDirectory(Entry entry = StayOutside) {
    path_ = FreshDirectory();
    if (entry == EnterIt) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string operator/(std::string_view name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  // A new directory of a random name, as mkdtemp makes, on every host.
  static std::filesystem::path FreshDirectory() {
    static std::mt19937_64 names{std::random_device{}()};
    const std::filesystem::path place = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path path = place / ("hex2kit-test-" + std::to_string(names()));
      std::error_code error;
      if (std::filesystem::create_directory(path, error)) return path;
    }
    ADD_FAILURE() << "no scratch directory could be made in " << place;
    return place;
  }

  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void WriteTestFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's bytes, or nothing when there is no such file.
inline std::optional<std::string> ReadTestFileIfAny(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The file's bytes; empty when there is no such file.
inline std::string ReadTestFile(const std::filesystem::path& path) {
  return ReadTestFileIfAny(path).value_or("");
}
