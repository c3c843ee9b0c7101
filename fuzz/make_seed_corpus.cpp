// Writes the seed corpora of the fuzz targets into <folder>/<target>/ (the
// corpora kept under fuzz/corpus/ were made by it): small DDS files made by
// the library's own writer (DXTcompress without callback, every format 10 to
// 19, each also announced as a cube map and as a volume, and DXT1 with the
// alpha flag), and for DecodeSurface the top level of each; TGA and BMP
// sources of each kind the readers take and refuse; level sources of the
// alpha merge; a library with a version resource; BMPs for the resampler.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/decode/source_format.h"
#include "codec/container/dds_header.h"
#include "codec/core/little_endian.h"
#include "codec/core/level_size.h"
#include "quarn/quarn.h"
#include "support/dds_fixture.h"
#include "support/image_files.h"
#include "support/pe_image_builder.h"
#include "support/test_images.h"

using namespace quarn;

namespace {

// A small picture with edges, ramps and alpha, blue, green, red, alpha.
std::vector<uint8_t> SeedImage(int32_t width, int32_t height) {
  std::vector<uint8_t> image;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      image.push_back(uint8_t(x * 255 / width));
      image.push_back(uint8_t(y * 255 / height));
      image.push_back(uint8_t((x ^ y) * 40));
      image.push_back(uint8_t((x + y) % 3 == 0 ? 0 : 64 * (x % 4)));
    }
  }
  return image;
}

// The same picture without alpha: blue, green, red.
std::vector<uint8_t> SeedImage3(int32_t width, int32_t height) {
  std::vector<uint8_t> image;
  const std::vector<uint8_t> four = SeedImage(width, height);
  for (size_t i = 0; i < four.size(); i += 4) image.insert(image.end(), four.begin() + long(i), four.begin() + long(i) + 3);
  return image;
}

// The writer's header for a block format and every level of its chain, with
// blocks whose bytes run through all values.
std::vector<uint8_t> BlockSeed(int32_t width, int32_t height, int32_t format) {
  const auto header = BuildDdsHeader(uint32_t(width), uint32_t(height), format,
                                     uint32_t(LevelByteSize(format, uint32_t(width), uint32_t(height))));
  std::vector<uint8_t> dds(header.begin(), header.end());
  for (int32_t w = width, h = height;; w = NextLevelSide(w), h = NextLevelSide(h)) {
    const uint64_t bytes = LevelByteSize(format, uint32_t(w), uint32_t(h));
    for (uint64_t i = 0; i < bytes; ++i) dds.push_back(uint8_t(i * 37 + uint64_t(w) * 11));
    if (w == 1 && h == 1) break;
  }
  return dds;
}

// Level 0 of a DDS file as a DecodeSurface input: selector, sides, bytes.
std::vector<uint8_t> DecodeSeed(const std::vector<uint8_t>& dds, uint8_t selector, uint32_t width, uint32_t height,
                                uint32_t code) {
  std::vector<uint8_t> seed = {selector, uint8_t(width - 1), uint8_t(height - 1)};
  const size_t bytes = size_t(SourceLevelBytes(code, width, height));
  if (dds.size() >= kDdsDataOffset + bytes) seed.insert(seed.end(), dds.begin() + kDdsDataOffset, dds.begin() + kDdsDataOffset + bytes);
  return seed;
}

}  // namespace

// Two files as one input of the targets that cut theirs in two: the first
// file's length (little-endian 16 bits), then both.
std::vector<uint8_t> Pair(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                          std::vector<uint8_t> prefix = {}) {
  prefix.push_back(uint8_t(first.size()));
  prefix.push_back(uint8_t(first.size() >> 8));
  prefix.insert(prefix.end(), first.begin(), first.end());
  prefix.insert(prefix.end(), second.begin(), second.end());
  return prefix;
}

std::vector<uint8_t> ColourBmp(int32_t width, int32_t height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  return BmpFile(fields, SeedImage3(width, height));
}

std::vector<uint8_t> AlphaBmp(int32_t width, int32_t height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bitsPerPixel = 8;
  std::vector<uint8_t> alpha;
  for (int32_t i = 0; i < width * height; ++i) alpha.push_back(uint8_t(i * 29));
  return BmpFile(fields, alpha);
}

void WriteSourceSeeds(const std::string& out) {
  const std::string tga = out + "/fuzz_tga_source", pair = out + "/fuzz_bmp_pair_source",
                    merge = out + "/fuzz_alpha_merge_level", pe = out + "/fuzz_pe_version",
                    resize = out + "/fuzz_bmp_resize";
  for (const std::string& dir : {tga, pair, merge, pe, resize}) std::filesystem::create_directories(dir);

  TgaFields fields;
  fields.width = 5;
  fields.height = 3;
  fields.bitsPerPixel = 24;
  test::WriteFile(tga + "/rgb_5x3.tga", TgaFile(fields, SeedImage3(5, 3)));
  fields.bitsPerPixel = 32;
  fields.descriptor = 0x28;  // top-down, 8 alpha bits
  fields.imageId = {'s', 'e', 'e', 'd'};
  test::WriteFile(tga + "/rgba_id_topdown_5x3.tga", TgaFile(fields, SeedImage(5, 3)));
  fields.imageType = 10;  // run-length encoded: refused
  test::WriteFile(tga + "/rle_refused.tga", TgaFile(fields, {0x84, 1, 2, 3, 4}));

  test::WriteFile(pair + "/pair_5x3.bin", Pair(ColourBmp(5, 3), AlphaBmp(5, 3)));
  test::WriteFile(pair + "/pair_alpha_short.bin", Pair(ColourBmp(6, 4), std::vector<uint8_t>(1100, 7)));

  test::WriteFile(merge + "/level_4.bin", Pair(ColourBmp(4, 4), AlphaBmp(4, 4), {0}));
  test::WriteFile(merge + "/level_8.bin", Pair(ColourBmp(8, 8), AlphaBmp(8, 8), {1}));

  test::WriteFile(pe + "/library_build_21.dll", test::BuildLibraryWithBuild(21));

  std::vector<uint8_t> halve = {3, 2};  // 4 x 3
  const std::vector<uint8_t> colour = ColourBmp(7, 5);
  halve.insert(halve.end(), colour.begin(), colour.end());
  test::WriteFile(resize + "/colour_7x5_to_4x3.bin", halve);
  std::vector<uint8_t> grow = {9, 5};  // 10 x 6
  const std::vector<uint8_t> alpha = AlphaBmp(5, 3);
  grow.insert(grow.end(), alpha.begin(), alpha.end());
  test::WriteFile(resize + "/grey_5x3_to_10x6.bin", grow);
  BmpFields topDown;
  topDown.width = 3;
  topDown.height = -2;
  std::vector<uint8_t> flip = {2, 1};
  const std::vector<uint8_t> topDownFile = BmpFile(topDown, SeedImage3(3, 2));
  flip.insert(flip.end(), topDownFile.begin(), topDownFile.end());
  test::WriteFile(resize + "/topdown_3x2_to_3x2.bin", flip);

  // The header probe: a flag byte (1: named .tga), then a file's first bytes.
  const std::string probe = out + "/fuzz_declared_size";
  std::filesystem::create_directories(probe);
  const auto flagged = [](uint8_t flag, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), flag);
    return bytes;
  };
  test::WriteFile(probe + "/bmp.bin", flagged(0, ColourBmp(7, 5)));
  test::WriteFile(probe + "/bmp_topdown.bin", flagged(0, topDownFile));
  fields.imageType = 2;
  test::WriteFile(probe + "/tga.bin", flagged(1, TgaFile(fields, SeedImage(5, 3))));
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,   0,   64,  0,    0,    0,    32,   8, 6, 0, 0, 0};
  test::WriteFile(probe + "/png.bin", flagged(0, png));
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xC2, 0, 11, 8, 0, 32, 0, 64, 1,
                                     1,    0x11, 0};
  test::WriteFile(probe + "/jpeg_progressive.bin", flagged(0, jpeg));
  std::vector<uint8_t> ace(64, '@');
  std::copy_n("SIMISA", 6, ace.begin());
  for (size_t i = 16; i < ace.size(); ++i) ace[i] = uint8_t(i == 24 || i == 28 ? 8 : 0);
  test::WriteFile(probe + "/ace.bin", flagged(0, ace));
  std::vector<uint8_t> dds = BlockSeed(8, 4, FormatDXT1);
  StoreLE32(dds.data() + 4 + DdsFlags, LoadLE32(dds.data() + 4 + DdsFlags) | kDdsFlagDepth);
  StoreLE32(dds.data() + 4 + DdsDepth, 3);
  test::WriteFile(probe + "/dds_volume.bin", flagged(0, dds));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder for the corpora>\n", argv[0]);
    return 2;
  }
  const std::string readDir = std::string(argv[1]) + "/fuzz_read_dds",
                    decodeDir = std::string(argv[1]) + "/fuzz_decode_surface";
  std::filesystem::create_directories(readDir);
  std::filesystem::create_directories(decodeDir);
  WriteSourceSeeds(argv[1]);
  struct Seed {
    int32_t format;
    uint32_t code;
    uint8_t selector;  // index of the code in fuzz_decode_surface's table
  };
  const Seed seeds[] = {{FormatDXT1, SourceDXT1, 6},       {FormatDXT1a, SourceDXT1, 6},
                        {FormatDXT3, SourceDXT3, 8},       {FormatDXT5, SourceDXT5, 10},
                        {Format4444, SourceA4R4G4B4, 5},   {Format1555, SourceA1R5G5B5, 4},
                        {Format565, SourceR5G6B5, 2},      {Format8888, SourceA8R8G8B8, 1},
                        {Format888, SourceR8G8B8, 0},      {Format555, SourceX1R5G5B5, 3}};
  int written = 0;
  for (const Seed& s : seeds) {
    // Block formats need power-of-two sides; the pixel formats get odd ones.
    const int32_t width = IsBlockFormat(s.format) ? 8 : 6, height = IsBlockFormat(s.format) ? 4 : 3;
    const std::vector<uint8_t> image = SeedImage(width, height);
    const std::string name = readDir + "/format" + std::to_string(s.format) + ".dds";
    DXTcompress(image.data(), width, height, s.format, 0, 0, 4, nullptr, name.c_str());
    std::vector<uint8_t> dds = ReadFileBytes(name);
    if (dds.size() <= kDdsDataOffset && IsBlockFormat(s.format)) {
      // An engine without the block encoder writes nothing: take the
      // writer's header and patterned blocks instead.
      dds = BlockSeed(width, height, s.format);
      test::WriteFile(name, dds);
      std::fprintf(stderr, "format %d: the engine wrote no DDS file, header plus patterned blocks used\n", s.format);
    }
    if (dds.size() <= kDdsDataOffset) {
      std::fprintf(stderr, "format %d: the engine wrote no DDS file, seed skipped\n", s.format);
      std::remove(name.c_str());
      continue;
    }
    ++written;
    test::WriteFile(decodeDir + "/format" + std::to_string(s.format), DecodeSeed(dds, s.selector, width, height, s.code));

    // One-bit alpha DXT1 marked as such in the pixel-format flags.
    if (s.format == FormatDXT1a) {
      std::vector<uint8_t> marked = dds;
      StoreLE32(marked.data() + 4 + DdsPfFlags, kDdsPfFourCC | kDdsPfAlpha);
      test::WriteFile(readDir + "/format11_alpha.dds", marked);
    }
    // The same data announced as a cube map and as a volume of two slices.
    std::vector<uint8_t> cube = dds;
    StoreLE32(cube.data() + 4 + DdsCaps2, kDdsCaps2CubeMapAll | 0x200);
    test::WriteFile(readDir + "/format" + std::to_string(s.format) + "_cube.dds", cube);
    std::vector<uint8_t> volume = dds;
    StoreLE32(volume.data() + 4 + DdsFlags, LoadLE32(volume.data() + 4 + DdsFlags) | kDdsFlagDepth);
    StoreLE32(volume.data() + 4 + DdsDepth, 2);
    test::WriteFile(readDir + "/format" + std::to_string(s.format) + "_volume.dds", volume);
  }
  std::printf("%d DDS seeds written\n", written);
  return written > 0 ? 0 : 1;
}
