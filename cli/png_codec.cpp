// PNG reading and writing through libspng (over zlib): every colour type and
// bit depth, interlaced or not, read as 8-bit BGRA; written as 8-bit grey,
// grey with alpha, RGB or RGBA, whichever holds the picture exactly, at
// zlib's strongest level with the filter chosen row by row.
#include <spng.h>

#include <cstdlib>
#include <memory>

#include "image_file.h"
#include "picture_codecs.h"

namespace quarn::cli {

namespace {

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using PngContext = std::unique_ptr<spng_ctx, ContextFree>;

// Chunks larger than this, and more cached chunk bytes than this, are
// refused: a picture's own data needs neither.
constexpr size_t kChunkLimit = 64u << 20;

bool Failed(int status, std::string& error) {
  if (status == 0) return false;
  error = std::string("PNG: ") + spng_strerror(status);
  return true;
}

enum class Layout { Grey, GreyAlpha, Rgb, Rgba };

// The smallest 8-bit layout that keeps every pixel exactly.
Layout SmallestLayout(const Picture& picture) {
  bool grey = true;
  bool opaque = true;
  for (size_t i = 0; i < picture.bgra.size() && (grey || opaque); i += 4) {
    grey = grey && picture.bgra[i] == picture.bgra[i + 1] && picture.bgra[i] == picture.bgra[i + 2];
    opaque = opaque && picture.bgra[i + 3] == 255;
  }
  if (!picture.hasAlpha) opaque = true;
  if (grey) return opaque ? Layout::Grey : Layout::GreyAlpha;
  return opaque ? Layout::Rgb : Layout::Rgba;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error) {
  PngContext context(spng_ctx_new(0));
  if (!context) {
    error = "out of memory";
    return false;
  }
  spng_ctx* ctx = context.get();
  if (Failed(spng_set_png_buffer(ctx, data, size), error)) return false;
  spng_set_chunk_limits(ctx, kChunkLimit, kChunkLimit);
  spng_ihdr header{};
  if (Failed(spng_get_ihdr(ctx, &header), error)) return false;
  if (!CheckPictureSides(header.width, header.height, maxPixels, error)) return false;
  size_t bytes = 0;
  if (Failed(spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &bytes), error)) return false;
  std::vector<uint8_t> rgba(bytes);
  if (Failed(spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), error))
    return false;
  spng_trns transparency{};
  const bool hasTransparency = spng_get_trns(ctx, &transparency) == 0;
  for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  picture.width = static_cast<int32_t>(header.width);
  picture.height = static_cast<int32_t>(header.height);
  picture.hasAlpha = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                     header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || hasTransparency;
  picture.bgra = std::move(rgba);
  return true;
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string& error) {
  PngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) {
    error = "out of memory";
    return false;
  }
  spng_ctx* ctx = context.get();
  const Layout layout = SmallestLayout(picture);
  static constexpr uint8_t kColourType[] = {SPNG_COLOR_TYPE_GRAYSCALE, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
                                            SPNG_COLOR_TYPE_TRUECOLOR, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
  static constexpr size_t kChannels[] = {1, 2, 3, 4};
  const auto which = static_cast<size_t>(layout);
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(picture.width);
  header.height = static_cast<uint32_t>(picture.height);
  header.bit_depth = 8;
  header.color_type = kColourType[which];

  // PNG stores red, green, blue, alpha; grey layouts keep one colour byte.
  const size_t channels = kChannels[which];
  std::vector<uint8_t> stored;
  stored.reserve(picture.bgra.size() / 4 * channels);
  for (size_t i = 0; i < picture.bgra.size(); i += 4) {
    const uint8_t* p = picture.bgra.data() + i;
    if (channels <= 2) {
      stored.push_back(p[0]);
    } else {
      stored.push_back(p[2]);
      stored.push_back(p[1]);
      stored.push_back(p[0]);
    }
    if (channels == 2 || channels == 4) stored.push_back(p[3]);
  }

  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_ALL);
  if (Failed(spng_set_ihdr(ctx, &header), error)) return false;
  if (Failed(spng_encode_image(ctx, stored.data(), stored.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), error))
    return false;
  size_t length = 0;
  int status = 0;
  std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(ctx, &length, &status), &std::free);
  if (!buffer) {
    Failed(status ? status : SPNG_EINTERNAL, error);
    return false;
  }
  const auto* begin = static_cast<const uint8_t*>(buffer.get());
  bytes.assign(begin, begin + length);
  return true;
}

}  // namespace quarn::cli
