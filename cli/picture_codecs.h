// Decoders of the image files the tool reads, from bytes in memory, and the
// PNG encoder. Every decoder treats its input as hostile: sizes and offsets
// are checked against the bytes before anything is allocated or read, and a
// picture larger than `maxPixels` is refused before its pixels are
// allocated. On failure a function returns false and says why in `error`
// (without the file name).
#ifndef QUARN_CLI_PICTURE_CODECS_H
#define QUARN_CLI_PICTURE_CODECS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image_file.h"

namespace quarn::cli {

bool DecodePng(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error);
bool DecodeJpeg(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error);
bool DecodeTga(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error);
bool DecodeBmp(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error);

// Picks the decoder by the file's signature (PNG, JPEG, BMP); a file with
// none of them is read as TGA, which has no signature.
bool DecodePicture(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error);

// Whether width x height stays within `maxPixels` (sides of zero are
// refused too); otherwise false with `error` set.
bool CheckPictureSides(uint64_t width, uint64_t height, uint64_t maxPixels, std::string& error);

// Encodes the picture as PNG in the smallest 8-bit layout that keeps it
// exactly (alpha only when the picture has alpha), compressed hard.
bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string& error);

// When every pixel of `bgra` has alpha 0, sets them all to 255 and returns
// true (for formats whose fourth byte is often left zero by writers that
// mean no alpha).
bool MakeOpaqueIfAlphaAllZero(std::vector<uint8_t>& bgra);

}  // namespace quarn::cli

#endif
