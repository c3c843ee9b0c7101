// For fuzz targets whose code under test reads files by path: the input is
// written to a file of this process in the temporary folder (TMPDIR, else
// /tmp), one file per tag, reused from input to input.
#ifndef QUARN_FUZZ_FUZZ_INPUT_FILE_H
#define QUARN_FUZZ_FUZZ_INPUT_FILE_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quarn::fuzz {

inline std::string FuzzFilePath(const char* tag) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/quarn_fuzz_" + tag + "_" + std::to_string(getpid());
}

// Writes `size` bytes to the tag's file and returns its path; aborts when
// the file cannot be written (a broken fuzzing set-up, not a finding).
inline std::string FuzzInputFile(const char* tag, const uint8_t* data, size_t size) {
  const std::string path = FuzzFilePath(tag);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
  return path;
}

// Splits an input into two files: the first two bytes (little-endian) give
// the length of the first part, taken modulo what remains.
struct SplitInput {
  const uint8_t* first;
  size_t firstSize;
  const uint8_t* second;
  size_t secondSize;
};

inline bool SplitInTwo(const uint8_t* data, size_t size, SplitInput& parts) {
  if (size < 2) return false;
  const size_t rest = size - 2;
  const size_t split = rest == 0 ? 0 : (size_t{data[0]} | (size_t{data[1]} << 8)) % (rest + 1);
  parts = {data + 2, split, data + 2 + split, rest - split};
  return true;
}

}  // namespace quarn::fuzz

#endif
