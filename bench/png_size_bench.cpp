// How large the tool's PNG files are beside libpng's, the writer behind
// most common tools: the test images, each decoded by the tool and written
// again by the tool's encoder, by libpng with its default settings (what
// most programs leave them at) and by libpng at zlib level 9. Sizes only,
// in bytes; nothing is timed.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture_codecs.h"

namespace {

using quarn::cli::Picture;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// 8-bit RGB, or RGBA when the picture has alpha; `level` -1 keeps libpng's
// default compression.
size_t LibpngBytes(const Picture& picture, int level) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  if (level >= 0) png_set_compression_level(png, level);
  const int channels = picture.hasAlpha ? 4 : 3;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               picture.hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * channels);
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.bgra.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
      uint8_t* q = row.data() + static_cast<size_t>(x) * channels;
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
      if (channels == 4) q[3] = p[3];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.size();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : QUARN_IMAGES_DIR;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::printf("%-28s %10s %14s %12s %16s\n", "image", "quarn", "libpng default", "libpng lvl 9", "quarn vs default");
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture picture;
    std::string error;
    std::vector<uint8_t> ours;
    if (!quarn::cli::DecodePicture(bytes.data(), bytes.size(), quarn::cli::kDefaultMaxPixels, picture, error) ||
        !quarn::cli::EncodePng(picture, ours, error)) {
      std::printf("%-28s %s\n", file.filename().string().c_str(), error.c_str());
      continue;
    }
    const size_t defaults = LibpngBytes(picture, -1);
    std::printf("%-28s %10zu %14zu %12zu %+15.1f%%\n", file.filename().string().c_str(), ours.size(), defaults,
                LibpngBytes(picture, 9), 100.0 * (static_cast<double>(ours.size()) / defaults - 1.0));
  }
  return 0;
}
