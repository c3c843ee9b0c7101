/*
 * Reads and writes the tool's picture files. Input is read whole under a size cap and decoded by
 * DecodePicture into a BGRA Picture, from which grey images are derived. Output is encoded by
 * extension: PNG through EncodePng, TGA and BMP through stb_image_write after reordering to
 * RGB(A). CheckReadable is the check made before an input is opened.
 */
#include "image_file.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "path_names.h"
#include "picture_codecs.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

// Image files larger than this are refused rather than read into memory.
constexpr uint64_t kMostFileBytes = uint64_t{1} << 30;

// Lets OpenedFile close the file on every return path.
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, FileClose>;

// Reads errno straight after the failed open, before another call can change it.
std::string OpenError() { return std::string("cannot open the file (") + std::strerror(errno) + ")"; }

// Reads the whole file (until its end, so pipes work too).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  OpenedFile file(platform::OpenFile(path, "rb"));
  if (!file) {
    error = OpenError();
    return false;
  }
  bytes.clear();
  uint8_t chunk[1 << 16];
  size_t got = 0;
  // Reads 64 KiB at a time until fread returns 0. The cap is checked before appending, so `bytes`
  // never grows past it; at 1 GiB the message says "1024 MiB".
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (bytes.size() + got > kMostFileBytes) {
      error = "the file is larger than " + std::to_string(kMostFileBytes >> 20) + " MiB";
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread returns 0 at the end and on an error alike; ferror tells them apart.
  if (std::ferror(file.get())) {
    error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

// The stb_image_write callback: `context` is the output vector handed to the write call, and each
// piece is appended to it.
void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* begin = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool CheckReadable(const std::string& path, std::string& error) {
  // Looked at before it is opened: opening a named pipe (or reading a
  // device) would wait for a writer that may never come.
  std::error_code statusError;
  // The error_code form does not throw. A missing path yields a status that neither test below
  // matches, so it reaches the open, which reports errno.
  const std::filesystem::file_status status = std::filesystem::status(platform::FilesystemPath(path), statusError);
  if (std::filesystem::is_directory(status)) {
    error = "is a folder, not an image";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "is not a regular file (a pipe, socket or device), not an image";
    return false;
  }
  OpenedFile file(platform::OpenFile(path, "rb"));
  if (!file) {
    error = OpenError();
    return false;
  }
  return true;
}

bool ReadPictureFile(const std::string& path, Picture& picture, std::string& error, uint64_t maxPixels) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  std::string reason;
  if (DecodePicture(bytes.data(), bytes.size(), maxPixels, picture, reason)) return true;
  error = "cannot decode the image (" + reason + ")";
  return false;
}

bool ReadGreyFile(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& grey,
                  std::string& error, uint64_t maxPixels) {
  Picture picture;
  if (!ReadPictureFile(path, picture, error, maxPixels)) return false;
  width = picture.width;
  height = picture.height;
  // One grey byte per four-byte pixel; alpha is ignored.
  grey.resize(picture.bgra.size() / 4);
  // Luminance in 8-bit fixed point; a grey pixel keeps its exact level.
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint8_t* p = picture.bgra.data() + i * 4;
    // The weights 77, 150 and 29 add up to 256, so for example a grey of 200 gives (200 × 256) >>
    // 8 = 200.
    grey[i] = static_cast<uint8_t>((p[2] * 77u + p[1] * 150u + p[0] * 29u) >> 8);
  }
  return true;
}

bool EncodePictureFile(const std::string& path, const Picture& picture, std::vector<uint8_t>& bytes,
                       std::string& error) {
  const std::string extension = LowerExtension(path);
  bytes.clear();
  // PNG output takes the Picture as it is; only TGA and BMP need the reordering below.
  if (extension == ".png") return EncodePng(picture, bytes, error);
  if (extension != ".tga" && extension != ".bmp") {
    error = "cannot tell the image kind from the extension '" + extension + "' (use .png, .tga or .bmp)";
    return false;
  }
  const int channels = picture.hasAlpha ? 4 : 3;
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * channels);
  // Turns each BGRA pixel into the R, G, B (and A) order that stb_image_write expects.
  for (size_t i = 0; i < picture.bgra.size(); i += 4) {
    rgb.push_back(picture.bgra[i + 2]);
    rgb.push_back(picture.bgra[i + 1]);
    rgb.push_back(picture.bgra[i]);
    if (channels == 4) rgb.push_back(picture.bgra[i + 3]);
  }
  const int ok = extension == ".tga"
                     ? stbi_write_tga_to_func(AppendBytes, &bytes, picture.width, picture.height, channels, rgb.data())
                     : stbi_write_bmp_to_func(AppendBytes, &bytes, picture.width, picture.height, channels, rgb.data());
  // stb_image_write returns 0 on failure.
  if (!ok) error = "the image could not be encoded";
  return ok != 0;
}

void FlipRows(Picture& picture) {
  const size_t rowBytes = picture.RowBytes();
  // Swaps rows from both ends toward the middle; the middle row of an odd height stays put, and
  // heights of 0 or 1 do nothing.
  for (int32_t top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(picture.bgra.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                     picture.bgra.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                     picture.bgra.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
  }
}

}  // namespace quarn::cli
