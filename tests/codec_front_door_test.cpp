// The C++ front door (quarn/codec.hpp): the same bytes as the C exports for
// every container, its refusals, and calls from several threads at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "quarn/codec.hpp"
#include "quarn/quarn.h"
#include "support/test_images.h"

namespace quarn {
namespace {

// Appends each Write to a vector the caller owns; it never clears, so a reused vector must be
// cleared between encodes, and the vector must outlive the sink.
class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Write(const void* data, size_t byteCount) override {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + byteCount);
  }

 private:
  // A reference, not a copy, so the test reads the written bytes straight from its own vector.
  std::vector<uint8_t>& bytes_;
};

// One memory buffer per level file.
struct LevelFiles {
  // Indexed by level number; a level that was never opened stays an empty buffer.
  std::vector<std::vector<uint8_t>> files;
  // The opener captures this, so the LevelFiles must outlive every call; each call grows files to
  // level + 1 if needed and returns a sink appending to that level's buffer.
  LevelSinkOpener Opener() {
    return [this](int32_t level) -> std::unique_ptr<ByteSink> {
      if (files.size() <= static_cast<size_t>(level)) files.resize(static_cast<size_t>(level) + 1);
      return std::make_unique<MemorySink>(files[static_cast<size_t>(level)]);
    };
  }
};

// The view borrows pixels, so the vector must outlive it; fields not set here, such as rowBytes,
// keep their defaults.
ImageView ViewOf(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t planes) {
  ImageView view;
  view.pixels = pixels.data();
  view.width = width;
  view.height = height;
  view.planes = planes;
  return view;
}

struct ExportCase {
  int32_t format;
  int32_t width, height, planes;
  bool dither;
};

// Gives a label such as "format N 64x64 planes 4 dither" for the per-case trace.
std::string Describe(const ExportCase& c) {
  return "format " + std::to_string(c.format) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
         " planes " + std::to_string(c.planes) + (c.dither ? " dither" : "");
}

// Block formats at power-of-two sides (ACE's table widths among them), pixel
// formats at odd sides, with and without alpha and dither.
const ExportCase kExportCases[] = {
    {FormatDXT1, 64, 64, 4, false},  {FormatDXT1a, 128, 32, 4, true}, {FormatDXT3, 16, 64, 3, false},
    {FormatDXT5, 32, 32, 4, true},   {Format4444, 13, 7, 4, true},    {Format1555, 9, 5, 4, false},
    {Format565, 7, 12, 3, true},     {Format8888, 5, 3, 4, false},    {Format888, 6, 1, 3, false},
    {Format555, 1, 9, 4, true},
};

// Gives each test a TempFolder for the files the C exports write.
class FrontDoorTest : public testing::Test {
 protected:
  TempFolder folder_;
};

// For each case the C exports write files and the front door writes into memory; each container's
// bytes must match exactly.
TEST_F(FrontDoorTest, EveryContainerHoldsTheBytesOfItsExport) {
  for (const ExportCase& c : kExportCases) {
    SCOPED_TRACE(Describe(c));
    // The seed differs by format, so each case encodes different noise.
    const std::vector<uint8_t> image = NoiseImage(c.width, c.height, c.planes, 17u + static_cast<uint32_t>(c.format));
    const ImageView view = ViewOf(image, c.width, c.height, c.planes);
    EncodeOptions options;
    options.format = c.format;
    options.dither = c.dither;
    // Passed to the FS70, level-file and ACE writes; the DDS write uses the default write options.
    WriteOptions anyFormat;
    anyFormat.anyFormat = true;
    // The C exports take dither as 0 or 1.
    const uint8_t dither = c.dither ? 1 : 0;

    const std::string dds = folder_.File("t.dds");
    DXTcompress(image.data(), c.width, c.height, c.format, 0, dither, c.planes, nullptr, dds.c_str());
    std::vector<uint8_t> bytes;
    MemorySink sink(bytes);
    // The same sink serves every container; bytes is cleared before each reuse because the sink
    // only appends.
    ASSERT_EQ(EncodeToContainer(view, options, Container::Dds, sink), Status::Ok);
    EXPECT_EQ(bytes, ReadFileBytes(dds));

    // Both settings of the FS70 mip header, passed to the C export as 1 or 0 and to the front door
    // as fs70MipHeader.
    for (const bool mipHeader : {false, true}) {
      const std::string bmp = folder_.File("t.bmp");
      DXTcompressBMP(image.data(), c.width, c.height, c.format, mipHeader ? 1 : 0, dither, c.planes, bmp.c_str());
      WriteOptions fs70 = anyFormat;
      fs70.fs70MipHeader = mipHeader;
      bytes.clear();
      ASSERT_EQ(EncodeToContainer(view, options, Container::Fs70, sink, fs70), Status::Ok);
      EXPECT_EQ(bytes, ReadFileBytes(bmp)) << "FS70, mip header " << mipHeader;
    }

    const std::string prefix = folder_.File("level");
    // The return value is the last level's index; its files are named prefix, level number,
    // ".bmp", such as level0.bmp.
    const int32_t last = DXTcreateMIPS(image.data(), c.width, c.height, c.format, dither, c.planes, prefix.c_str());
    LevelFiles levels;
    ASSERT_EQ(EncodeToContainer(view, options, Container::MipFiles, levels.Opener(), anyFormat), Status::Ok);
    // The front door must open exactly last + 1 level files, no more and no fewer.
    ASSERT_EQ(levels.files.size(), static_cast<size_t>(last) + 1);
    for (int32_t level = 0; level <= last; ++level) {
      EXPECT_EQ(levels.files[static_cast<size_t>(level)],
                ReadFileBytes(prefix + std::to_string(level) + ".bmp"))
          << "level file " << level;
    }

    const std::string ace = folder_.File("t.ace");
    DXTcompressACE(image.data(), c.width, c.height, c.format, 0, dither, c.planes, ace.c_str());
    bytes.clear();
    ASSERT_EQ(EncodeToContainer(view, options, Container::Ace, sink, anyFormat), Status::Ok);
    EXPECT_EQ(bytes, ReadFileBytes(ace));
  }
}

// Encoding once and writing afterwards must give the same bytes as encoding straight into each
// container.
TEST_F(FrontDoorTest, WritingEncodedLevelsMatchesEncodingStraightIntoTheContainer) {
  const ExportCase c{FormatDXT1a, 64, 64, 4, true};
  const std::vector<uint8_t> image = GradientImage(c.width, c.height, c.planes);
  const ImageView view = ViewOf(image, c.width, c.height, c.planes);
  EncodeOptions options;
  options.format = c.format;
  options.dither = c.dither;

  EncodedTexture texture;
  ASSERT_EQ(EncodeTexture(view, options, texture), Status::Ok);
  EXPECT_EQ(texture.format, c.format);
  // Sides 64, 32, 16, 8, 4, 2, 1 give 7 levels.
  ASSERT_EQ(texture.levels.size(), 7u);  // 64 down to 1
  EXPECT_EQ(texture.levels[6].width, 1);
  // Level 2 is 16 x 16, so its byte count must equal LevelByteSize for those sides.
  EXPECT_EQ(texture.levels[2].bytes.size(), LevelByteSize(c.format, 16, 16));
  EXPECT_EQ(texture.firstPixel[0], image[0]);

  for (const Container container : {Container::Dds, Container::Fs70, Container::Ace}) {
    std::vector<uint8_t> written, streamed;
    MemorySink writtenSink(written), streamedSink(streamed);
    ASSERT_EQ(WriteTexture(container, texture, writtenSink), Status::Ok);
    ASSERT_EQ(EncodeToContainer(view, options, container, streamedSink), Status::Ok);
    EXPECT_EQ(written, streamed) << "container " << static_cast<int>(container);
  }
  // Level files need an opener rather than one sink, so they are compared separately, buffer by
  // buffer.
  LevelFiles written, streamed;
  ASSERT_EQ(WriteTexture(Container::MipFiles, texture, written.Opener()), Status::Ok);
  ASSERT_EQ(EncodeToContainer(view, options, Container::MipFiles, streamed.Opener()), Status::Ok);
  EXPECT_EQ(written.files, streamed.files);
}

// What the writers write, ReadTexture reads back: every format each
// container takes, every level the container holds, in the layout the
// reader names.
TEST_F(FrontDoorTest, EveryContainerReadsBackWhatItsWriterWrote) {
  struct Expected {
    int32_t format;
    const char* layout;
  };
  // DXT1a reads back under the DXT1 layout name; every other format has a layout name of its own.
  const Expected formats[] = {{FormatDXT1, "DXT1"},     {FormatDXT1a, "DXT1"},     {FormatDXT3, "DXT3"},
                              {FormatDXT5, "DXT5"},     {Format4444, "A4R4G4B4"}, {Format1555, "A1R5G5B5"},
                              {Format565, "R5G6B5"},    {Format8888, "A8R8G8B8"}, {Format888, "R8G8B8"},
                              {Format555, "X1R5G5B5"}};
  const std::vector<uint8_t> image = GradientImage(16, 16, 4);
  for (const Expected& f : formats) {
    EncodeOptions options;
    options.format = f.format;
    EncodedTexture encoded;
    ASSERT_EQ(EncodeTexture(ViewOf(image, 16, 16, 4), options, encoded), Status::Ok);
    for (const Container container : {Container::Dds, Container::Fs70, Container::Ace, Container::MipFiles}) {
      // Skips pairs the container refuses, such as DXT5 in FS70.
      if (!ContainerTakesFormat(container, f.format)) continue;
      SCOPED_TRACE("format " + std::to_string(f.format) + " container " + std::to_string(int(container)));
      TextureImage texture;
      std::string error;
      if (container == Container::MipFiles) {
        LevelFiles levels;
        ASSERT_EQ(WriteTexture(container, encoded, levels.Opener()), Status::Ok);
        // Level files are read back from the list of per-level buffers, not from one byte run.
        ASSERT_TRUE(ReadMipFileTexture(levels.files, texture, error)) << error;
      } else {
        std::vector<uint8_t> bytes;
        MemorySink sink(bytes);
        ASSERT_EQ(WriteTexture(container, encoded, sink), Status::Ok);
        ASSERT_TRUE(ReadTexture(bytes.data(), bytes.size(), texture, error)) << error;
      }
      EXPECT_STREQ(texture.format.name, f.layout);
      // gtest evaluates the streamed message only on failure, so warnings[0] is read only when a
      // warning exists.
      EXPECT_TRUE(texture.warnings.empty()) << texture.warnings[0];
      // ACE keeps the levels down to 4 x 4 (filler stands for the rest).
      const size_t levels = container == Container::Ace ? 3 : encoded.levels.size();
      // at(0) stops the test with an exception if no face was read, instead of indexing past the
      // end.
      ASSERT_EQ(texture.faces.at(0).size(), levels);
      EXPECT_EQ(texture.storedLevels, levels);
      for (size_t l = 0; l < levels; ++l) {
        const EncodedLevel& written = encoded.levels[l];
        const TextureLevel& read = texture.faces[0][l];
        ASSERT_EQ(read.width, uint32_t(written.width));
        ASSERT_EQ(read.height, uint32_t(written.height));
        std::vector<uint8_t> expected(read.bgra.size());
        // Expected pixels come from decoding the written level bytes, so lossy formats compare
        // read-back against written data, not against the source image.
        DecodeStoredLevel(texture.format, written.bytes.data(), read.width, read.height, expected.data());
        EXPECT_EQ(read.bgra, expected) << "level " << l;
      }
    }
  }
}

TEST_F(FrontDoorTest, RowDistanceAndOneBitAlphaAreTheCallersChoice) {
  const int32_t width = 5, height = 4;
  const std::vector<uint8_t> image = GradientImage(width, height, 4);
  // The same rows 3 bytes apart further.
  std::vector<uint8_t> padded;
  // Each 20-byte row is followed by 3 bytes of 0xEE, giving a 23-byte row distance.
  for (int32_t y = 0; y < height; ++y) {
    padded.insert(padded.end(), image.begin() + y * width * 4, image.begin() + (y + 1) * width * 4);
    padded.insert(padded.end(), {0xEE, 0xEE, 0xEE});
  }
  EncodeOptions options;
  options.format = Format8888;
  EncodedTexture plain, fromPadded;
  ASSERT_EQ(EncodeTexture(ViewOf(image, width, height, 4), options, plain), Status::Ok);
  ImageView paddedView = ViewOf(padded, width, height, 4);
  // With 23 set, the 0xEE filler must not reach the output, so every level must match the tightly
  // packed encode.
  paddedView.rowBytes = width * 4 + 3;
  ASSERT_EQ(EncodeTexture(paddedView, options, fromPadded), Status::Ok);
  ASSERT_EQ(plain.levels.size(), fromPadded.levels.size());
  for (size_t i = 0; i < plain.levels.size(); ++i) EXPECT_EQ(plain.levels[i].bytes, fromPadded.levels[i].bytes);

  // 8888 keeps the gradient's alpha by default and cuts it to one bit when asked.
  const auto alphaValues = [](const EncodedTexture& texture) {
    std::vector<uint8_t> alpha;
    for (size_t i = 3; i < texture.levels[0].bytes.size(); i += 4) alpha.push_back(texture.levels[0].bytes[i]);
    return alpha;
  };
  options.oneBitAlpha = OneBitAlpha::On;
  EncodedTexture cut;
  ASSERT_EQ(EncodeTexture(ViewOf(image, width, height, 4), options, cut), Status::Ok);
  // At least one alpha value strictly between 0 and 255 must appear uncut, or the one-bit check
  // below would prove nothing.
  bool partial = false;
  for (const uint8_t a : alphaValues(plain)) partial = partial || (a != 0 && a != 255);
  EXPECT_TRUE(partial);
  for (const uint8_t a : alphaValues(cut)) EXPECT_TRUE(a == 0 || a == 255) << int(a);

  // 1555 cuts by default, as if asked to.
  options.format = Format1555;
  // ByFormat and On must give identical levels for 1555.
  options.oneBitAlpha = OneBitAlpha::ByFormat;
  EncodedTexture byFormat, on;
  ASSERT_EQ(EncodeTexture(ViewOf(image, width, height, 4), options, byFormat), Status::Ok);
  options.oneBitAlpha = OneBitAlpha::On;
  ASSERT_EQ(EncodeTexture(ViewOf(image, width, height, 4), options, on), Status::Ok);
  for (size_t i = 0; i < on.levels.size(); ++i) EXPECT_EQ(byFormat.levels[i].bytes, on.levels[i].bytes);
}

TEST_F(FrontDoorTest, RefusalsWriteNothingAndSayWhy) {
  const std::vector<uint8_t> image = GradientImage(8, 8, 4);
  struct Case {
    const char* what;
    const uint8_t* pixels;
    int32_t width, height, planes, format;
    Container container;
    Status expected;
  };
  // 32767 x 32767 x 4 bytes is about 4 GiB; every view points at an 8 x 8 image, so the statuses
  // for sides and formats rest on those values alone.
  const Case cases[] = {
      {"no pixels", nullptr, 8, 8, 4, FormatDXT1, Container::Dds, Status::NullImage},
      {"two planes", image.data(), 8, 8, 2, FormatDXT1, Container::Dds, Status::BadPlanes},
      {"format 9", image.data(), 8, 8, 4, 9, Container::Dds, Status::UnknownFormat},
      {"format 20", image.data(), 8, 8, 4, 20, Container::Dds, Status::UnknownFormat},
      {"zero width", image.data(), 0, 8, 4, Format565, Container::Dds, Status::SideOutOfRange},
      {"side above the limit", image.data(), 8, kMaxImageSide + 1, 4, Format565, Container::Dds,
       Status::SideOutOfRange},
      {"DXT at 8x6", image.data(), 8, 6, 4, FormatDXT1, Container::Dds, Status::SidesNotPowerOfTwo},
      {"8888 above 2 GiB", image.data(), 32767, 32767, 4, Format8888, Container::Dds, Status::LevelTooLarge},
      {"DXT5 in FS70", image.data(), 8, 8, 4, FormatDXT5, Container::Fs70, Status::ContainerRefusesFormat},
      {"565 in ACE", image.data(), 8, 8, 4, Format565, Container::Ace, Status::ContainerRefusesFormat},
      {"level files through one sink", image.data(), 8, 8, 4, Format565, Container::MipFiles,
       Status::WrongSinkKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageView view;
    view.pixels = c.pixels;
    view.width = c.width;
    view.height = c.height;
    view.planes = c.planes;
    EncodeOptions options;
    options.format = c.format;
    std::vector<uint8_t> bytes;
    MemorySink sink(bytes);
    // Each refusal must leave the sink untouched and come with a non-empty explanation.
    EXPECT_EQ(EncodeToContainer(view, options, c.container, sink), c.expected);
    EXPECT_TRUE(bytes.empty());
    EXPECT_STRNE(StatusText(c.expected), "");
  }

  LevelFiles files;
  EncodedTexture empty;
  // An encoded texture with no levels is refused before anything is opened.
  EXPECT_EQ(WriteTexture(Container::MipFiles, empty, files.Opener()), Status::NoLevels);
  EncodedTexture texture;
  EncodeOptions options;
  options.format = Format565;
  ASSERT_EQ(EncodeTexture(ViewOf(image, 8, 8, 4), options, texture), Status::Ok);
  // DDS writes through one sink, so an opener is refused and files stays empty, proving no level
  // was opened.
  EXPECT_EQ(WriteTexture(Container::Dds, texture, files.Opener()), Status::WrongSinkKind);
  EXPECT_TRUE(files.files.empty());
  // 4 x 2 has both sides powers of two, so DXT3 accepts it, unlike 8 x 6 above.
  EXPECT_EQ(CheckEncodable(FormatDXT3, 4, 2), Status::Ok);
}

TEST_F(FrontDoorTest, AMissingLevelSinkSkipsThatLevelOnly) {
  // 8 x 4 gives levels 8 x 4, 4 x 2, 2 x 1 and 1 x 1, one buffer each.
  const std::vector<uint8_t> image = GradientImage(8, 4, 4);
  EncodeOptions options;
  options.format = Format565;
  std::vector<std::vector<uint8_t>> files(4);
  const LevelSinkOpener opener = [&files](int32_t level) -> std::unique_ptr<ByteSink> {
    // Level 1 gets no sink, and its buffer must stay empty.
    if (level == 1) return nullptr;
    return std::make_unique<MemorySink>(files[static_cast<size_t>(level)]);
  };
  // The missing sink is reported, yet the other levels are still written.
  EXPECT_EQ(EncodeToContainer(ViewOf(image, 8, 4, 4), options, Container::MipFiles, opener),
            Status::LevelSinkMissing);
  EXPECT_TRUE(files[1].empty());
  // The levels after it still declare their own sides: 2 x 1 at level 2.
  ASSERT_FALSE(files[2].empty());
  // In a BMP, width starts at byte 18 and height at byte 22, after the 14-byte file header and the
  // 4-byte header size.
  EXPECT_EQ(files[2][18], 2);
  EXPECT_EQ(files[2][22], 1);
  EXPECT_EQ(files[3].size(), files[2].size() - 2);  // 1 x 1 after 2 x 1, 2 bytes per pixel
}

TEST_F(FrontDoorTest, ManyThreadsAtOnceGetTheBytesOfOneThread) {
  const std::vector<uint8_t> image = NoiseImage(64, 64, 4, 99);
  const int32_t formats[] = {FormatDXT1, FormatDXT1a, FormatDXT3, FormatDXT5, Format4444, Format565};
  // One encode per format on this thread alone, as the reference bytes.
  std::vector<std::vector<uint8_t>> alone;
  for (const int32_t format : formats) {
    EncodeOptions options;
    options.format = format;
    options.dither = true;
    alone.emplace_back();
    MemorySink sink(alone.back());
    ASSERT_EQ(EncodeToContainer(ViewOf(image, 64, 64, 4), options, Container::Dds, sink), Status::Ok);
  }
  // 3 rounds of 6 formats give 18 threads, each format encoded three times at once.
  constexpr size_t kRounds = 3;
  std::vector<std::vector<uint8_t>> together(kRounds * std::size(formats));
  // Preset to a failing status, so a thread that never stored its result fails the check.
  std::vector<Status> statuses(together.size(), Status::NullImage);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < together.size(); ++i) {
    // Everything is captured by reference except i; each thread writes only its own slots of
    // together and statuses.
    threads.emplace_back([&, i] {
      EncodeOptions options;
      options.format = formats[i % std::size(formats)];
      options.dither = true;
      MemorySink sink(together[i]);
      statuses[i] = EncodeToContainer(ViewOf(image, 64, 64, 4), options, Container::Dds, sink);
    });
  }
  // Every thread is joined before any result is read.
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < together.size(); ++i) {
    EXPECT_EQ(statuses[i], Status::Ok);
    EXPECT_EQ(together[i], alone[i % std::size(formats)]) << "thread " << i;
  }
}

}  // namespace
}  // namespace quarn
