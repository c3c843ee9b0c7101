// JPEG reading through libjpeg-turbo: baseline and progressive, grey, YCbCr,
// RGB, CMYK and YCCK, decoded straight to BGRA (CMYK through its inverted
// form, as Adobe writes it).
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "picture_codecs.h"

namespace quarn::cli {

namespace {

// A progressive file may hold any number of scans, each a full pass over the
// coefficients; crafted files use that to make decoding take minutes. No
// encoder needs more than a few dozen.
constexpr int kMostScans = 256;
// Working memory of the decoder beyond the output picture.
constexpr long kMostWorkingMemory = 512L << 20;

// libjpeg reports errors through a callback that must not return: it jumps
// back to the decoding function, which then cleans up. Only plain data lives
// in the frames between setjmp and longjmp.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  manager->base.format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings about damaged data that the decoder papers over are tolerated,
// except the end of the data before the last row: the rest of the picture
// would be made up.
void OnMessage(j_common_ptr info, int level) {
  if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void OnProgress(j_common_ptr info) {
  if (info->is_decompressor) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > kMostScans) {
      auto* manager = reinterpret_cast<ErrorManager*>(info->err);
      std::snprintf(manager->message, sizeof(manager->message), "more than %d progressive scans", kMostScans);
      std::longjmp(manager->jump, 1);
    }
  }
}

enum class Outcome { Done, Failed, TooLarge };

// Decodes into `pixels` (4 bytes per pixel, BGRA or CMYK). No C++ object
// with a destructor is created after setjmp: `pixels` is sized before the
// rows are read, and only written through its data pointer.
Outcome DecodeRows(jpeg_decompress_struct& info, ErrorManager& errors, const uint8_t* data, size_t size,
                   uint64_t maxPixels, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height,
                   bool& cmyk, bool& adobe) {
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  if (setjmp(errors.jump)) return Outcome::Failed;
  jpeg_create_decompress(&info);
  info.progress = &progress;
  info.mem->max_memory_to_use = kMostWorkingMemory;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  width = info.image_width;
  height = info.image_height;
  if (width == 0 || height == 0 || static_cast<uint64_t>(width) * height > maxPixels) return Outcome::TooLarge;
  cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  adobe = info.saw_Adobe_marker != 0;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  if (info.output_components != 4) return Outcome::Failed;
  pixels.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* out = pixels.data();
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + static_cast<size_t>(info.output_scanline) * width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return Outcome::Done;
}

// CMYK to BGRA. Adobe's files store the inks inverted (255 = no ink), which
// is how almost every CMYK JPEG is written.
void CmykToBgra(std::vector<uint8_t>& pixels, bool inverted) {
  for (size_t i = 0; i < pixels.size(); i += 4) {
    uint32_t paper[4];  // 255 where a channel has no ink
    for (int c = 0; c < 4; ++c) paper[c] = inverted ? pixels[i + c] : 255u - pixels[i + c];
    const uint32_t k = paper[3];
    pixels[i + 0] = static_cast<uint8_t>((paper[2] * k + 127) / 255);  // blue: no yellow
    pixels[i + 1] = static_cast<uint8_t>((paper[1] * k + 127) / 255);  // green: no magenta
    pixels[i + 2] = static_cast<uint8_t>((paper[0] * k + 127) / 255);  // red: no cyan
    pixels[i + 3] = 255;
  }
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  std::vector<uint8_t> pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  bool cmyk = false;
  bool adobe = false;
  const Outcome outcome = DecodeRows(info, errors, data, size, maxPixels, pixels, width, height, cmyk, adobe);
  jpeg_destroy_decompress(&info);
  if (outcome == Outcome::TooLarge) return CheckPictureSides(width, height, maxPixels, error);
  if (outcome == Outcome::Failed) {
    error = std::string("JPEG: ") + (errors.message[0] ? errors.message : "an unsupported layout");
    return false;
  }
  if (cmyk) CmykToBgra(pixels, adobe);
  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(height);
  picture.hasAlpha = false;
  picture.bgra = std::move(pixels);
  return true;
}

}  // namespace quarn::cli
