// The tool's own TGA and BMP decoders: every layout they accept gives the
// exact pixels, top row first, and every damaged or hostile file is refused
// with a reason, without reading outside the bytes or allocating for sides
// the file cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codec/core/little_endian.h"
#include "picture_codecs.h"

namespace quarn::cli {
namespace {

using Bytes = std::vector<uint8_t>;
// The largest uint64_t passed as the pixel limit, so the limit can never refuse a file and any
// refusal has to come from checking the sides against the bytes present.
constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// Four pixels of a 2 x 2 picture, BGRA, top-left, top-right, bottom-left,
// bottom-right.
const Bytes kRed = {0, 0, 255, 255};
const Bytes kGreen = {0, 255, 0, 255};
const Bytes kBlue = {255, 0, 0, 255};
const Bytes kWhite = {255, 255, 255, 255};

// Concatenates the parts in argument order, so Join({{1, 2}, {3}}) gives {1, 2, 3}; the builders
// below use it to lay out headers field by field.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// Low byte first and only bits 0 to 15 kept, so Le16(0x1234) gives {0x34, 0x12}.
Bytes Le16(uint32_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
// Low half first, so Le32(0x11223344) gives {0x44, 0x33, 0x22, 0x11}, the order TGA and BMP fields
// are stored in.
Bytes Le32(uint32_t v) { return Join({Le16(v & 0xFFFF), Le16(v >> 16)}); }
// Drops the fourth (alpha) byte, giving the 3-byte pixels of 24-bit rows and the 3-byte entries of
// 24-bit colour maps and core-header palettes.
Bytes Bgr(const Bytes& p) { return {p[0], p[1], p[2]}; }
// A 5:5:5 value of a BGRA pixel whose channels are 0 or 255.
uint32_t Pack555(const Bytes& p) { return ((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3); }

// Builds the 18-byte TGA header: id length 0, map type 1 only when mapLength is nonzero, image
// type, first map index, map length, map entry bits, four zero origin bytes, width, height, bits
// per pixel and descriptor; sides are 16-bit, so 65535 is the largest that can be built.
Bytes TgaHeader(uint8_t type, uint8_t bits, uint8_t descriptor, uint32_t width, uint32_t height, uint32_t mapFirst = 0,
                uint32_t mapLength = 0, uint8_t mapBits = 0) {
  return Join({{0, static_cast<uint8_t>(mapLength ? 1 : 0), type},
               Le16(mapFirst),
               Le16(mapLength),
               {mapBits, 0, 0, 0, 0},
               Le16(width),
               Le16(height),
               {bits, descriptor}});
}

// One file and the BGRA pixels it must decode to; width defaults to 2 so most cases leave it out,
// and height is never given but checked through the size of expected.
struct DecodeCase {
  const char* name;
  Bytes file;
  Bytes expected;  // BGRA, top row first
  bool hasAlpha;
  int32_t width = 2;
};

// Takes DecodeTga or DecodeBmp, which share this signature, and uses the default pixel limit; a
// failed ASSERT returns only from this helper, so the loop in the test still runs the remaining
// cases.
void ExpectDecodes(bool (*decode)(const uint8_t*, size_t, uint64_t, Picture&, std::string&), const DecodeCase& c) {
  // All cases run in one loop, so the trace tags each failure with the case it came from.
  SCOPED_TRACE(c.name);
  Picture picture;
  std::string error;
  ASSERT_TRUE(decode(c.file.data(), c.file.size(), kDefaultMaxPixels, picture, error)) << error;
  EXPECT_EQ(picture.width, c.width);
  // Checks the height indirectly: a 3 x 2 case must expect 24 bytes; the multiply is done in
  // size_t so it cannot overflow int.
  EXPECT_EQ(static_cast<size_t>(picture.width) * picture.height * 4, c.expected.size());
  EXPECT_EQ(picture.bgra, c.expected);
  EXPECT_EQ(picture.hasAlpha, c.hasAlpha);
}

// Descriptor bit 0x20 means top row first, 0x10 right to left, and the low four bits give the
// alpha bits; with descriptor 0x00 the file holds blue, white, then red, green and must still come
// out red, green, blue, white.
TEST(TgaDecoderTest, EveryLayoutGivesTheExactPixelsTopRowFirst) {
  // Alpha 128 shows that partial alpha survives and sets hasAlpha.
  const Bytes halfWhite = {255, 255, 255, 128};
  // The 16-bit case stores blue without the 0x8000 alpha bit, so blue comes back with alpha 0;
  // channels of 0 or 255 pack to 0 or 31 and must come back as 0 or 255.
  const Bytes clearBlue = {255, 0, 0, 0};
  const Bytes topFirst = Join({kRed, kGreen, kBlue, kWhite});
  // In run-length data, 0x82 is a run (top bit set) of 2 + 1 = 3 pixels, so one red fills the top
  // row and spills into the second, and 0x00 is one raw pixel; in the map case, index 1 is the
  // first entry because the map starts at 1.
  const DecodeCase cases[] = {
      {"24-bit, bottom row first",
       Join({TgaHeader(2, 24, 0x00, 2, 2), Bgr(kBlue), Bgr(kWhite), Bgr(kRed), Bgr(kGreen)}), topFirst, false},
      {"32-bit with alpha, top row first",
       Join({TgaHeader(2, 32, 0x28, 2, 2), kRed, kGreen, kBlue, halfWhite}), Join({kRed, kGreen, kBlue, halfWhite}),
       true},
      {"32-bit, no alpha bits and fourth bytes all zero: opaque",
       Join({TgaHeader(2, 32, 0x20, 2, 2), Bgr(kRed), {0}, Bgr(kGreen), {0}, Bgr(kBlue), {0}, Bgr(kWhite), {0}}),
       topFirst, false},
      {"16-bit with one alpha bit",
       Join({TgaHeader(2, 16, 0x21, 2, 2), Le16(0x8000 | Pack555(kRed)), Le16(0x8000 | Pack555(kGreen)),
             Le16(Pack555(kBlue)), Le16(0x8000 | Pack555(kWhite))}),
       Join({kRed, kGreen, clearBlue, kWhite}), true},
      {"15-bit",
       Join({TgaHeader(2, 15, 0x20, 2, 2), Le16(Pack555(kRed)), Le16(Pack555(kGreen)), Le16(Pack555(kBlue)),
             Le16(Pack555(kWhite))}),
       topFirst, false},
      {"8-bit grey", Join({TgaHeader(3, 8, 0x20, 2, 1), {0x40, 0xC0}}),
       Join({{0x40, 0x40, 0x40, 255}, {0xC0, 0xC0, 0xC0, 255}}), false},
      {"colour map of 24-bit entries starting at index 1",
       Join({TgaHeader(1, 8, 0x20, 2, 2, 1, 2, 24), Bgr(kRed), Bgr(kBlue), {1, 2, 2, 1}}),
       Join({kRed, kBlue, kBlue, kRed}), false},
      {"run-length true colour, one run across rows",
       Join({TgaHeader(10, 24, 0x20, 2, 2), {0x82}, Bgr(kRed), {0x00}, Bgr(kWhite)}),
       Join({kRed, kRed, kRed, kWhite}), false},
      {"run-length colour map, raw packet then run",
       Join({TgaHeader(9, 8, 0x20, 2, 2, 0, 2, 32), kGreen, halfWhite, {0x01, 0, 1, 0x81, 0}}),
       Join({kGreen, halfWhite, kGreen, kGreen}), true},
      {"right to left, top row first",
       Join({TgaHeader(2, 24, 0x30, 2, 2), Bgr(kGreen), Bgr(kRed), Bgr(kWhite), Bgr(kBlue)}), topFirst, false},
  };
  for (const DecodeCase& c : cases) ExpectDecodes(DecodeTga, c);
}

// message is a substring the error must contain; maxPixels defaults to the tool's limit and is
// lowered or lifted per case.
struct RefusalCase {
  const char* name;
  Bytes file;
  const char* message;
  uint64_t maxPixels = kDefaultMaxPixels;
};

// A refusal must return false, name its reason, and leave picture.bgra empty, so no partly decoded
// pixels escape.
void ExpectRefused(bool (*decode)(const uint8_t*, size_t, uint64_t, Picture&, std::string&), const RefusalCase& c) {
  SCOPED_TRACE(c.name);
  Picture picture;
  std::string error;
  EXPECT_FALSE(decode(c.file.data(), c.file.size(), c.maxPixels, picture, error));
  // Matches by substring, so a case can name just the distinctive part of the error.
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  EXPECT_TRUE(picture.bgra.empty());
}

TEST(TgaDecoderTest, DamagedAndHostileFilesAreRefusedWithAReason) {
  // Sizes in these cases: 2 x 1 at 24 bits needs 6 bytes and gets 5; raw packet 0x00 needs 3 bytes
  // and gets 2; run 0x81 covers 2 of 4 pixels; a map of 200 entries of 3 bytes needs 600 bytes and
  // gets 30; 100 x 100 = 10000 pixels exceeds 5000.
  const RefusalCase cases[] = {
      {"shorter than a header", Bytes(10, 0), "not a PNG, JPEG, BMP or TGA image"},
      {"12-bit true colour", TgaHeader(2, 12, 0, 2, 2), "not a PNG, JPEG, BMP or TGA image"},
      {"colour-mapped without a map", Join({TgaHeader(1, 8, 0, 1, 1), {0}}), "not a PNG, JPEG, BMP or TGA image"},
      {"pixel data one byte short", Join({TgaHeader(2, 24, 0, 2, 1), Bytes(5, 7)}), "pixel data is truncated"},
      {"run-length data ends inside a packet", Join({TgaHeader(10, 24, 0, 4, 1), {0x00, 1, 2}}),
       "run-length data is truncated"},
      {"run-length data ends before the last pixel", Join({TgaHeader(10, 24, 0, 4, 1), {0x81, 1, 2, 3}}),
       "run-length data is truncated"},
      {"colour index past the map", Join({TgaHeader(1, 8, 0, 1, 1, 0, 1, 24), Bgr(kRed), {1}}),
       "colour index outside the colour map"},
      {"colour index below the first entry", Join({TgaHeader(1, 8, 0, 1, 1, 5, 1, 24), Bgr(kRed), {4}}),
       "colour index outside the colour map"},
      {"colour map cut short", Join({TgaHeader(1, 8, 0, 1, 1, 0, 200, 24), Bytes(30, 1)}),
       "colour map is truncated"},
      {"no pixels", TgaHeader(2, 24, 0, 0, 5), "no pixels"},
      {"more pixels than allowed", Join({TgaHeader(2, 24, 0, 100, 100), Bytes(30000, 1)}), "too large", 5000},
      // Without a pixel limit the run-length bound still refuses sides that
      // 20 bytes cannot hold, before 16 GiB would be allocated.
      {"huge sides, a few run-length bytes", Join({TgaHeader(10, 32, 0, 65535, 65535), Bytes(20, 0xFF)}),
       "pixel data is truncated", kNoLimit},
  };
  // Each case is independent, so one failing refusal does not hide the others.
  for (const RefusalCase& c : cases) ExpectRefused(DecodeTga, c);
}

// A BMP file: 14-byte file header, an info header of `headerBytes` (12 or
// 40 to 124) with the given fields, `extra` (masks after a 40-byte header,
// or the palette), then the pixel rows.
Bytes BmpFile(uint32_t headerBytes, int32_t width, int32_t height, uint32_t bits, uint32_t compression,
              const Bytes& extra, const Bytes& rows, uint32_t paletteCount = 0, const Bytes& headerTail = {},
              uint32_t planes = 1) {
  Bytes info;
  // The 12-byte core header holds 16-bit width and height, planes and bits only, so compression
  // and paletteCount are ignored for it.
  if (headerBytes == 12) {
    info = Join({Le32(12), Le16(static_cast<uint32_t>(width)), Le16(static_cast<uint32_t>(height)), Le16(planes),
                 Le16(bits)});
  } else {
    // The fields after bits: compression, image size (the row bytes), 2835 for both resolutions,
    // palette count, 0 important colours, then headerTail, such as the four masks of the 124-byte
    // case.
    info = Join({Le32(headerBytes), Le32(static_cast<uint32_t>(width)), Le32(static_cast<uint32_t>(height)),
                 Le16(planes), Le16(bits), Le32(compression), Le32(static_cast<uint32_t>(rows.size())), Le32(2835),
                 Le32(2835), Le32(paletteCount), Le32(0), headerTail});
    // Zero-fills up to the declared size, so 40 bytes of fields plus 16 mask bytes grow to 124.
    info.resize(headerBytes, 0);
  }
  // Pixel rows start after the file header, info header and extra bytes: a 40-byte header and a
  // 16-byte palette put them at 70.
  const uint32_t pixelsAt = static_cast<uint32_t>(14 + info.size() + extra.size());
  // File header: signature, file size, four reserved zero bytes, then the pixel offset at byte 10,
  // which the refusal test overwrites.
  return Join({{'B', 'M'}, Le32(static_cast<uint32_t>(pixelsAt + rows.size())), Le32(0), Le32(pixelsAt), info, extra,
               rows});
}

TEST(BmpDecoderTest, EveryLayoutGivesTheExactPixelsTopRowFirst) {
  const Bytes pad1 = {0};
  // A 3-wide 24-bit row is 9 bytes, and rows pad to a multiple of 4, so 3 zero bytes follow.
  const Bytes pad3 = {0, 0, 0};
  // 3 x 2 pictures show the row padding (24-bit rows of 9 bytes pad to 12).
  const Bytes threeWide = Join({kRed, kGreen, kBlue, kWhite, kRed, kGreen});
  // Entries after a 40-byte header take 4 bytes, BGR plus a zero byte, unlike the 3-byte
  // core-header entries.
  const Bytes palette = Join({Bgr(kRed), {0}, Bgr(kGreen), {0}, Bgr(kBlue), {0}, Bgr(kWhite), {0}});
  const Bytes halfWhite = {255, 255, 255, 128};
  // Positive heights store the bottom row first; 4-bit indices take the high nibble first (0x01,
  // 0x20 gives 0, 1, 2); in the 1-bit case 0xA0 is the bottom row blue, red, blue and 0x40 the top
  // row red, blue, red, with no palette count given.
  const DecodeCase cases[] = {
      {"24-bit bottom row first, padded rows",
       BmpFile(40, 3, 2, 24, 0, {},
               Join({Bgr(kWhite), Bgr(kRed), Bgr(kGreen), pad3, Bgr(kRed), Bgr(kGreen), Bgr(kBlue), pad3})),
       threeWide, false, 3},
      {"24-bit top row first (negative height)",
       BmpFile(40, 3, -2, 24, 0, {},
               Join({Bgr(kRed), Bgr(kGreen), Bgr(kBlue), pad3, Bgr(kWhite), Bgr(kRed), Bgr(kGreen), pad3})),
       threeWide, false, 3},
      {"8-bit palette of four", BmpFile(40, 3, -2, 8, 0, palette, {0, 1, 2, 0, 3, 0, 1, 0}, 4), threeWide, false, 3},
      {"4-bit palette", BmpFile(40, 3, -2, 4, 0, palette, {0x01, 0x20, 0, 0, 0x30, 0x10, 0, 0}, 4), threeWide, false,
       3},
      {"1-bit palette", BmpFile(40, 3, 2, 1, 0, Join({Bgr(kRed), {0}, Bgr(kBlue), {0}}), {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
       Join({kRed, kBlue, kRed, kBlue, kRed, kBlue}), false, 3},
      {"16-bit 5:5:5 by default",
       BmpFile(40, 2, -2, 16, 0, {},
               Join({Le16(Pack555(kRed)), Le16(Pack555(kGreen)), Le16(Pack555(kBlue)), Le16(Pack555(kWhite))})),
       Join({kRed, kGreen, kBlue, kWhite}), false},
      {"16-bit 5:6:5 bit fields after a 40-byte header",
       BmpFile(40, 2, -1, 16, 3, Join({Le32(0xF800), Le32(0x07E0), Le32(0x001F)}), Join({Le16(0xF800), Le16(0x07E0)})),
       Join({kRed, kGreen}), false},
      {"32-bit with fourth bytes all zero: opaque",
       BmpFile(40, 2, -1, 32, 0, {}, Join({Bgr(kRed), {0}, Bgr(kBlue), {0}})), Join({kRed, kBlue}), false},
      {"32-bit with alpha in the fourth byte", BmpFile(40, 2, -1, 32, 0, {}, Join({kRed, halfWhite})),
       Join({kRed, halfWhite}), true},
      {"124-byte header, RGBA bit fields",
       BmpFile(124, 2, -1, 32, 3, {}, Join({{255, 0, 0, 255}, {255, 255, 255, 128}}), 0,
               Join({Le32(0x000000FF), Le32(0x0000FF00), Le32(0x00FF0000), Le32(0xFF000000)})),
       Join({kRed, halfWhite}), true},
      {"12-byte core header with a palette of 3-byte entries",
       BmpFile(12, 2, 1, 8, 0, Join({Bgr(kGreen), Bgr(kBlue)}), {1, 0, 0, 0}), Join({kBlue, kGreen}), false},
  };
  // Each BMP layout runs through the same checks as the TGA ones.
  for (const DecodeCase& c : cases) ExpectDecodes(DecodeBmp, c);
}

TEST(BmpDecoderTest, DamagedAndHostileFilesAreRefusedWithAReason) {
  const Bytes twoColours = Join({Bgr(kRed), {0}, Bgr(kBlue), {0}});
  // A valid 1 x 1 file whose pixel offset is then replaced, at byte 10, by one far past the end of
  // the file.
  Bytes offsetPastEnd = BmpFile(40, 1, 1, 24, 0, {}, {1, 2, 3, 0});
  StoreLE32(offsetPastEnd.data() + 10, 0xFFFFFFF0u);
  // Built whole, then cut at 14 + 40 + 5 bytes, leaving 5 of the 8 palette bytes.
  const Bytes paletteCut = BmpFile(40, 2, 1, 8, 0, twoColours, {0, 1, 0, 0}, 2);
  // Sizes in these cases: the cut header declares 40 bytes but 6 follow the file header; 3 x 2 at
  // 24 bits needs two 12-byte rows and gets 20 bytes; mask 0x1F0000 has bits above bit 15; index 2
  // is past two entries; a 64-byte header is refused though its size falls between 40 and 124.
  const RefusalCase cases[] = {
      {"no BMP signature", Bytes(60, 0), "not a BMP image"},
      {"run-length encoded", BmpFile(40, 2, 2, 8, 1, twoColours, Bytes(8, 0), 2), "run-length encoded"},
      {"64-byte header", BmpFile(64, 2, 2, 24, 0, {}, Bytes(16, 0)), "header kind"},
      {"header cut short", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 2, 0}, "header is truncated"},
      {"two planes", BmpFile(40, 1, 1, 24, 0, {}, {1, 2, 3, 0}, 0, {}, 2), "planes"},
      {"7 bits per pixel", BmpFile(40, 1, 1, 7, 0, {}, {1, 2, 3, 0}), "7 bits per pixel"},
      {"bit fields on 24-bit pixels", BmpFile(40, 1, 1, 24, 3, Bytes(12, 0xFF), {1, 2, 3, 0}), "bit-field masks"},
      {"mask wider than 16-bit pixels", BmpFile(40, 1, 1, 16, 3, Join({Le32(0x1F0000), Le32(0x3E0), Le32(0x1F)}), {1, 2, 0, 0}),
       "wider than its pixels"},
      {"index past the palette", BmpFile(40, 2, 1, 8, 0, twoColours, {0, 2, 0, 0}, 2), "outside the BMP palette"},
      {"palette cut short", Bytes(paletteCut.begin(), paletteCut.begin() + 14 + 40 + 5), "palette is truncated"},
      {"last row cut short", BmpFile(40, 3, 2, 24, 0, {}, Bytes(12 + 8, 0)), "pixel data is truncated"},
      {"pixel offset past the end", offsetPastEnd, "pixel data is truncated"},
      {"negative width", BmpFile(40, -2, 1, 24, 0, {}, Bytes(8, 0)), "negative width"},
      {"more pixels than allowed", BmpFile(40, 100, 100, 8, 0, twoColours, Bytes(10000, 0), 2), "too large", 5000},
      {"huge sides, a few bytes", BmpFile(40, 0x7FFFFFFF, std::numeric_limits<int32_t>::min(), 32, 0, {}, Bytes(16, 0)),
       "pixel data is truncated", kNoLimit},
  };
  // The last case lifts the pixel limit, so only the row-size bound can refuse sides of 0x7FFFFFFF
  // by 2^31 held in 16 bytes.
  for (const RefusalCase& c : cases) ExpectRefused(DecodeBmp, c);
}

}  // namespace
}  // namespace quarn::cli
