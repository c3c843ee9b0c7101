// PNG and JPEG through the tool's codecs: PNG written in the smallest exact
// layout and read back unchanged, PNG kinds the tool does not write (palette
// with transparency, 16 bits) read right, JPEG colour spaces decoded to the
// colours encoded, and damaged files refused with a reason.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/core/little_endian.h"
#include "picture_codecs.h"

namespace quarn::cli {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a picture by asking `channel` for each of the four bytes of every pixel, row by row and
// left to right, so `bgra` ends up holding width × height × 4 bytes and byte 3 of each pixel is
// the alpha.
Picture MakePicture(int32_t width, int32_t height, bool hasAlpha, uint8_t (*channel)(int32_t x, int32_t y, int c)) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.hasAlpha = hasAlpha;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) picture.bgra.push_back(channel(x, y, c));
  return picture;
}

// The grey makers return one value for channels 0 to 2, so their pixels are neutral. On 13 × 7 the
// largest grey is 12 × 16 + 6 = 198, so nothing wraps.
uint8_t GreyOpaque(int32_t x, int32_t y, int c) { return c == 3 ? 255 : static_cast<uint8_t>(x * 16 + y); }
uint8_t GreyFading(int32_t x, int32_t y, int c) { return c == 3 ? static_cast<uint8_t>(y * 20) : static_cast<uint8_t>(x * 9); }
uint8_t ColourOpaque(int32_t x, int32_t y, int c) { return c == 3 ? 255 : static_cast<uint8_t>(x * 7 + y * 3 + c * 50); }
// Channel 3 follows the same sum as the colours, so alpha varies and wraps through the cast; for
// example, x = 12, y = 6 gives 132 + 30 + 180 = 342, stored as 86.
uint8_t ColourFading(int32_t x, int32_t y, int c) { return static_cast<uint8_t>(x * 11 + y * 5 + c * 60); }

TEST(PngCodecTest, WritesTheSmallestExactLayoutAndReadsItBack) {
  struct Case {
    const char* name;
    Picture picture;
    uint8_t colourType;  // the IHDR byte: 0 grey, 4 grey + alpha, 2 RGB, 6 RGBA
  };
  // The last two cases pin the choice of layout. A picture flagged with alpha whose alphas are all
  // 255 is written as RGB, and one without the flag is written as RGB whatever its alpha bytes
  // hold.
  const Case cases[] = {
      {"grey, opaque", MakePicture(13, 7, false, GreyOpaque), 0},
      {"grey with alpha", MakePicture(13, 7, true, GreyFading), 4},
      {"colour, opaque", MakePicture(13, 7, false, ColourOpaque), 2},
      {"colour with alpha", MakePicture(13, 7, true, ColourFading), 6},
      {"colour, alpha channel all opaque", MakePicture(13, 7, true, ColourOpaque), 2},
      {"colour, alpha bytes of a picture without alpha", MakePicture(13, 7, false, ColourFading), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes png;
    std::string error;
    ASSERT_TRUE(EncodePng(c.picture, png, error)) << error;
    // PNG puts the colour type at offset 25: 8 signature bytes, 4 length bytes, 4 type bytes, 4
    // width bytes, 4 height bytes and the depth at 24. The size check keeps that index in range.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], c.colourType);
    Picture back;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), kDefaultMaxPixels, back, error)) << error;
    Picture expected = c.picture;
    // A picture without alpha has its alpha bytes dropped, so they are expected to read back as
    // 255.
    if (!expected.hasAlpha)
      for (size_t i = 3; i < expected.bgra.size(); i += 4) expected.bgra[i] = 255;
    EXPECT_EQ(back.width, expected.width);
    EXPECT_EQ(back.height, expected.height);
    EXPECT_EQ(back.bgra, expected.bgra);
    // The decoded flag must follow the stored layout, not the input flag, so the all-opaque RGBA
    // case comes back without alpha.
    EXPECT_EQ(back.hasAlpha, c.colourType == 4 || c.colourType == 6);
  }
}

// Big-endian, as PNG lengths and sides are; for example, 13 gives {0, 0, 0, 13}.
Bytes Be32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}

void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
  const Bytes length = Be32(static_cast<uint32_t>(data.size()));
  png.insert(png.end(), length.begin(), length.end());
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  // The checksum covers the type and the data but not the length, which is why `body` is built
  // apart from `length`.
  const Bytes crc = Be32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  png.insert(png.end(), crc.begin(), crc.end());
}

// A PNG file of one IDAT holding `rows` (each already starting with its
// filter byte), with `extra` chunks before the IDAT.
Bytes PngFile(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
              const std::vector<std::pair<const char*, Bytes>>& extra, const Bytes& rows) {
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header = Be32(width);
  const Bytes h = Be32(height);
  header.insert(header.end(), h.begin(), h.end());
  // These five bytes are the depth, the colour type, and then compression, filter and interlace,
  // all 0.
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  for (const auto& [type, data] : extra) AppendChunk(png, type, data);
  // `compress` writes a zlib stream, the form an IDAT holds. The buffer starts at the worst-case
  // bound and is then cut to the size actually written.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  Bytes packed(packedSize);
  compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(packedSize);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

TEST(PngCodecTest, ReadsPaletteTransparencyAndSixteenBitsAsEightBitBgra) {
  // Palette of red, green, blue; green half transparent, blue clear.
  const Bytes palette = PngFile(3, 1, 8, 3, {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {255, 128, 0}}},
                                {0, 0, 1, 2});
  // 16-bit RGB: the high byte of each sample is the 8-bit value.
  const Bytes deep = PngFile(2, 1, 16, 2, {}, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x7F});
  // Palette trace: indices 0, 1, 2 give red, green and blue with alphas 255, 128 and 0, which in
  // BGRA order are (0,0,255,255), (0,255,0,128) and (255,0,0,0). In the 16-bit row, pixel one has
  // R 0x1234, G 0x5678 and B 0x9ABC, giving BGR 0x9A, 0x56, 0x12.
  struct Case {
    const char* name;
    Bytes file;
    Bytes expected;
    bool hasAlpha;
  };
  const Case cases[] = {
      {"palette with transparency", palette, {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0}, true},
      {"16-bit colour", deep, {0x9A, 0x56, 0x12, 255, 0x80, 0x00, 0xFF, 255}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    std::string error;
    ASSERT_TRUE(DecodePicture(c.file.data(), c.file.size(), kDefaultMaxPixels, picture, error)) << error;
    EXPECT_EQ(picture.bgra, c.expected);
    EXPECT_EQ(picture.hasAlpha, c.hasAlpha);
  }
}

// A JPEG of a flat colour: `samples` are the encoder's input components
// (grey, RGB, or inverted CMYK as Adobe stores it).
Bytes FlatJpeg(J_COLOR_SPACE space, int components, const Bytes& samples, int quality = 100) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // With a null buffer, libjpeg allocates the output with malloc and grows it as needed, so it is
  // released with `std::free` after copying.
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = 16;
  info.image_height = 16;
  info.input_components = components;
  info.in_color_space = space;
  // `jpeg_set_defaults` chooses the stored colour space from `in_color_space`, so the input fields
  // must be set first: RGB is stored as YCbCr and CMYK as CMYK.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  Bytes row;
  // A single row of 16 copies of the samples is reused for every scanline. `next_scanline` rises
  // by one with each write.
  for (int x = 0; x < 16; ++x) row.insert(row.end(), samples.begin(), samples.end());
  while (info.next_scanline < info.image_height) {
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes file(out, out + outSize);
  std::free(out);
  return file;
}

TEST(JpegDecoderTest, EveryColourSpaceDecodesToTheColourEncoded) {
  struct Case {
    const char* name;
    Bytes file;
    Bytes bgr;  // expected, within the error of one quantisation step
  };
  const Case cases[] = {
      {"grey", FlatJpeg(JCS_GRAYSCALE, 1, {90}), {90, 90, 90}},
      {"colour (YCbCr)", FlatJpeg(JCS_RGB, 3, {200, 120, 40}), {40, 120, 200}},
      // No cyan, full magenta, half yellow, no black: red 255, green 0,
      // blue about 128.
      {"CMYK, inverted", FlatJpeg(JCS_CMYK, 4, {255, 0, 128, 255}), {128, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    std::string error;
    ASSERT_TRUE(DecodePicture(c.file.data(), c.file.size(), kDefaultMaxPixels, picture, error)) << error;
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 16);
    EXPECT_FALSE(picture.hasAlpha);
    for (size_t i = 0; i < picture.bgra.size(); i += 4) {
      // A tolerance of 3 allows for quantisation and colour conversion in a flat block.
      for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(picture.bgra[i + ch], c.bgr[ch], 3) << "pixel " << i / 4;
      ASSERT_EQ(picture.bgra[i + 3], 255);
    }
  }
}

TEST(PngJpegCodecTest, DamagedAndOversizedFilesAreRefusedWithAReason) {
  const Bytes good = PngFile(2, 1, 8, 0, {}, {0, 10, 20});
  Bytes badCrc = good;
  badCrc[8 + 8 + 13] ^= 1;  // a byte of the IHDR checksum
  // Dropping 20 bytes removes the 12-byte IEND and cuts into the IDAT chunk.
  const Bytes cutPng(good.begin(), good.end() - 20);
  // This declares 10^10 pixels with a single byte of rows, so the file must be refused on its
  // header.
  const Bytes hugePng = PngFile(100000, 100000, 8, 2, {}, {0});
  const Bytes jpeg = FlatJpeg(JCS_RGB, 3, {1, 2, 3}, 90);
  const Bytes cutJpeg(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3));
  Bytes wideJpeg = jpeg;
  // In the frame header after FF C0 come the length (2 bytes), the precision (1 byte), then the
  // height and the width, each big-endian, so 0xEA60 = 60000 goes at +5 and +7. The bound keeps i
  // + 8 inside the file.
  for (size_t i = 0; i + 8 < wideJpeg.size(); ++i) {
    if (wideJpeg[i] == 0xFF && wideJpeg[i + 1] == 0xC0) {  // start of frame: set the sides to 60000 x 60000
      wideJpeg[i + 5] = wideJpeg[i + 7] = 0xEA;
      wideJpeg[i + 6] = wideJpeg[i + 8] = 0x60;
      break;
    }
  }
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  const Case cases[] = {
      {"PNG checksum wrong", badCrc, "PNG: "},
      {"PNG cut short", cutPng, "PNG: "},
      {"PNG sides beyond the limit", hugePng, "too large"},
      {"PNG signature only", Bytes(good.begin(), good.begin() + 8), "PNG: "},
      {"JPEG cut short", cutJpeg, "JPEG: "},
      {"JPEG sides beyond the limit", wideJpeg, "too large"},
      {"JPEG start marker only", {0xFF, 0xD8, 0xFF}, "JPEG: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    std::string error;
    // Each file must fail, and the error must carry the given text, either the format prefix or
    // the size refusal.
    EXPECT_FALSE(DecodePicture(c.file.data(), c.file.size(), kDefaultMaxPixels, picture, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quarn::cli
