// Read_DDS: a DDS file as a named 24-bit red, green, blue picture for the host.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/api/export_state.h"
#include "codec/container/dds_pixel_format_table.h"
#include "codec/container/dds_reader.h"
#include "quarn/quarn.h"

namespace quarn {
namespace {

// Opens the file into ExportState, names its kind from the first 128 bytes
// and loads the picture as 24-bit pixels; the file is closed again before returning.
PictureBuffer LoadIntoState(const char* path, const char*& kind, int32_t& width, int32_t& height) {
  ExportState& state = GetExportState();
  state.inputFile = std::fopen(path, "rb");
  if (!state.inputFile) return nullptr;
  // Cleared first, so that a file shorter than 128 bytes is named from its
  // own bytes and zeros, never from the previous file's.
  std::memset(state.sniffHeader, 0, sizeof state.sniffHeader);
  const size_t sniffed = std::fread(state.sniffHeader, 1, sizeof state.sniffHeader, state.inputFile);
  static_cast<void>(sniffed);
  std::rewind(state.inputFile);
  kind = DdsCaptionOf(DdsPixelFormatFieldsOf(state.sniffHeader + 4));  // past the magic

  FileByteSource input(state.inputFile);
  PictureBuffer picture = LoadDdsRgb(input, width, height);
  std::fclose(state.inputFile);
  state.inputFile = nullptr;
  return picture;
}

}  // namespace
}  // namespace quarn

extern "C" QUARN_API int32_t QUARN_CALL Read_DDS(const char* path, ReadDdsResult* result) {
  using namespace quarn;
  if (path == nullptr || result == nullptr) return 0;
  const char* kind = "DDS ???";
  int32_t width = 0, height = 0;
  PictureBuffer picture = LoadIntoState(path, kind, width, height);
  if (!picture) return 0;

  result->width = width;
  result->height = height;
  result->bitsPerPixel = 24;
  result->reserved1 = 0;
  std::snprintf(result->caption, sizeof result->caption, "%s : %d x %d", kind, width, height);
  // The reader decodes straight into the host's layout: the picture is
  // handed over as it is, and the host frees it with free().
  result->rgbPixels = picture.release();
  return 1;
}
