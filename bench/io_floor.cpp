// The I/O floor of a conversion: reads a HEX file in 1 MiB blocks and writes
// as many bytes as its KIT file holds, computing nothing. What the real
// conversion takes beyond this program's time is the cost of the work itself.
// Usage: io_floor HEX-FILE OUTPUT-FILE KIT-BYTES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t BlockSize = 1024 * 1024;

bool WriteAll(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor HEX-FILE OUTPUT-FILE KIT-BYTES\n");
    return 2;
  }
  const int input = open(argv[1], O_RDONLY);
  const int output = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (input < 0 || output < 0) {
    std::perror("io_floor");
    return 1;
  }
  const std::size_t kitBytes = std::strtoull(argv[3], nullptr, 10);
  struct stat status {};
  if (fstat(input, &status) != 0 || status.st_size <= 0) return 1;
  const double kitPerHexByte = static_cast<double>(kitBytes) / static_cast<double>(status.st_size);
  // The conversion sets room aside for its output as it goes; the floor
  // does it once.
  (void)fallocate(output, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(kitBytes));
  std::vector<char> block(BlockSize);
  std::size_t readBytes = 0;
  std::size_t written = 0;
  ssize_t got;
  // As the conversion does: whole blocks written as the output they stand
  // for comes due, the rest at the end.
  while ((got = ::read(input, block.data(), block.size())) > 0) {
    readBytes += static_cast<std::size_t>(got);
    const auto due =
        std::min(kitBytes, static_cast<std::size_t>(static_cast<double>(readBytes) * kitPerHexByte));
    for (; due - written >= BlockSize; written += BlockSize)
      if (!WriteAll(output, block.data(), BlockSize)) return 1;
  }
  for (; written < kitBytes; written += BlockSize)
    if (!WriteAll(output, block.data(), std::min(BlockSize, kitBytes - written))) return 1;
  return got < 0 || close(output) != 0 ? 1 : 0;
}
