/*
 * Builds test inputs and the codec's own output. TGA and 24-bit BMP files are written header byte
 * by header byte, and pixel buffers can be row-reversed. EngineDds and EngineLevels call
 * CompressImage directly and capture its output in memory, through a VectorSink or a per-level
 * callback, so tests can compare the tool against the engine.
 */
#include "support/image_fixtures.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "codec/engine/compress_image.h"
#include "codec/core/little_endian.h"
#include "codec/core/texture_format.h"
#include "platform/platform.h"

namespace quarn::test {

namespace {

// Appends every write to `out` in call order, so EngineDds gets the whole file as one vector.
class VectorSink final : public ByteSink {
 public:
  void Write(const void* data, size_t byteCount) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + byteCount);
  }
  std::vector<uint8_t> out;
};

EncodeSettings SettingsOf(int32_t format, bool dither) { return SettingsForFormat(format, dither); }

}  // namespace

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Opened in binary mode through the platform path conversion; an existing file is truncated.
  std::ofstream out(platform::FilesystemPath(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void AgeFilesUnder(const std::string& folder) {
  namespace fs = std::filesystem;
  // Sets each file's time to one hour before now. Symlinks are excluded explicitly because
  // is_regular_file follows links.
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && !entry.is_symlink()) fs::last_write_time(entry.path(), hourAgo);
  }
}

void WriteTga(const std::string& path, int32_t width, int32_t height, int32_t planes,
              const std::vector<uint8_t>& pixels) {
  // An 18-byte header, zero except the fields set below: byte 2 is the image type, bytes 12 and 14
  // the width and height, byte 16 the bits per pixel, byte 17 the descriptor.
  std::vector<uint8_t> file(18, 0);
  file[2] = 2;  // uncompressed true colour
  StoreLE16(&file[12], static_cast<uint32_t>(width));
  StoreLE16(&file[14], static_cast<uint32_t>(height));
  file[16] = static_cast<uint8_t>(planes * 8);
  // For planes 4 this gives 32 bits and descriptor 0x28; for planes 3 it gives 24 bits and 0x20.
  file[17] = static_cast<uint8_t>(0x20 | (planes == 4 ? 8 : 0));  // top row first, alpha bits
  file.insert(file.end(), pixels.begin(), pixels.end());
  WriteBytes(path, file);
}

void WriteBmp24(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
  // Rows are padded to a multiple of 4 bytes: width 5 has 15 pixel bytes, and (15 + 3) & ~3 = 16,
  // so each row gets one padding byte.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::vector<uint8_t> file(54, 0);
  file[0] = 'B';
  file[1] = 'M';
  // Bytes 0 to 13 form the file header (total size, pixel offset 54) and 14 to 53 a 40-byte info
  // header. The compression field at 30 stays 0, and the positive height means rows are stored
  // bottom first.
  StoreLE32(&file[2], 54 + rowBytes * static_cast<uint32_t>(height));
  StoreLE32(&file[10], 54);
  StoreLE32(&file[14], 40);
  StoreLE32(&file[18], static_cast<uint32_t>(width));
  StoreLE32(&file[22], static_cast<uint32_t>(height));
  StoreLE16(&file[26], 1);
  StoreLE16(&file[28], 24);
  StoreLE32(&file[34], rowBytes * static_cast<uint32_t>(height));
  // Walks the top-first input from its last row, appending zero padding after each row.
  for (int32_t y = height - 1; y >= 0; --y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
    file.insert(file.end(), row, row + width * 3);
    file.resize(file.size() + (rowBytes - static_cast<uint32_t>(width) * 3), 0);
  }
  WriteBytes(path, file);
}

std::vector<uint8_t> FlippedRows(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t planes) {
  std::vector<uint8_t> flipped;
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(planes);
  for (int32_t y = height - 1; y >= 0; --y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
    flipped.insert(flipped.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  return flipped;
}

std::vector<uint8_t> EngineDds(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t planes,
                               int32_t format, bool dither) {
  VectorSink sink;
  // The stride is width * planes, so `pixels` must be tightly packed. With an empty level
  // callback, the sink is the only output.
  CompressImage(pixels.data(), width, height, width * planes, SettingsOf(format, dither), planes, LevelCallback{},
                &sink);
  return sink.out;
}

std::vector<std::vector<uint8_t>> EngineLevels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                               int32_t planes, int32_t format, bool dither) {
  std::vector<std::vector<uint8_t>> levels;
  // There is no sink here: each callback call appends its `count` bytes as one entry, and the
  // middle argument is ignored.
  CompressImage(pixels.data(), width, height, width * planes, SettingsOf(format, dither), planes,
                [&levels](const uint8_t* bytes, int32_t, int32_t count) { levels.emplace_back(bytes, bytes + count); },
                nullptr);
  return levels;
}

}  // namespace quarn::test
