// Quarn texture codec: the C++ interface for hosts built with the codec.
//
// Two steps, usable apart or together:
//   - EncodeTexture turns a 24- or 32-bit image into every level of its mip
//     chain in one of the ten formats (EncodedTexture);
//   - WriteTexture writes such levels into a container (DDS, FS70 BMP
//     texture, ACE, one FS70 file per level) through a ByteSink.
// EncodeToContainer does both while the levels are made, without holding
// the whole chain. ReadTexture reads any of those containers back (and DDS
// files of other writers), every level of every face decoded to 8-bit
// pixels. The bytes are those the C exports (quarn/quarn.h) write
// for the same image, format and dither.
//
// Thread safety: every function keeps its state in the call, so any number of
// threads may call them at once (each with its own sinks). Unlike the C
// exports there is no process-wide state and no result kept between calls.
//
// Failures are reported as a Status; no exception leaves these functions
// except std::bad_alloc and whatever a caller's ByteSink, LevelCallback or
// LevelSinkOpener throws (passed through unchanged; the output is then
// incomplete). When one of the engine's large working images cannot be
// allocated, the process prints "Not enough memory" and ends with exit code
// 1, as it does under the C exports.
//
// The vocabulary types come from the codec's foundation layer (codec/core/),
// which depends on nothing: ByteSink, ByteSource, LevelCallback and
// LevelSinkOpener (byte_stream.h), the format codes (TextureFormat,
// IsBlockFormat, ...) and the level-size rules (LevelByteSize, NextLevelSide,
// MipLevelCount, kMaxImageSide).
#ifndef QUARN_CODEC_HPP
#define QUARN_CODEC_HPP

#include <cstdint>
#include <vector>

#include "codec/container/texture_reader.h"
#include "codec/core/byte_stream.h"
#include "codec/core/level_size.h"
#include "codec/core/texture_format.h"

namespace quarn {

// Why a call did nothing (or, for the level-file sinks, not everything).
enum class Status {
  Ok = 0,
  NullImage,               // no pixels
  BadPlanes,               // planes other than 3 or 4
  UnknownFormat,           // a format code outside 10 to 19
  SideOutOfRange,          // a side below 1 or above kMaxImageSide
  SidesNotPowerOfTwo,      // block formats (10 to 13) need power-of-two sides
  LevelTooLarge,           // the first level would exceed 2 GiB - 1 bytes
  ContainerRefusesFormat,  // the container cannot hold the format (see ContainerTakesFormat)
  WrongSinkKind,           // MipFiles needs a LevelSinkOpener, the others one ByteSink
  LevelSinkMissing,        // a LevelSinkOpener gave no sink for some level; the others were written
  NoLevels,                // EncodedTexture without levels
};

// A short English description, e.g. "block formats need power-of-two sides".
const char* StatusText(Status status);

// An image in memory: `height` rows of `width` pixels, each pixel blue,
// green, red (planes 3) or blue, green, red, alpha (planes 4). Rows start
// `rowBytes` apart (0: width x planes, no padding) and are encoded in the
// order they are stored.
struct ImageView {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t planes = 4;
  int32_t rowBytes = 0;
};

// Whether alpha is cut to one bit (0 below 127, else 255) on the base level
// and on the levels the encoder reduces in place.
enum class OneBitAlpha {
  ByFormat,  // as the C exports do: for DXT1 with one-bit alpha (11) and 1555 (15) only
  On,
  Off,
};

struct EncodeOptions {
  int32_t format = FormatDXT1;  // TextureFormat code, 10 to 19
  bool dither = false;          // ordered dither of the base level to the format's precision
  OneBitAlpha oneBitAlpha = OneBitAlpha::ByFormat;
  // Threads that share the block rows of each level of this one texture
  // (the caller's thread included; the others live only during the call).
  // The bytes are the same for every count. 1: the caller's thread alone;
  // 0: as many as the processor has.
  int32_t threads = 1;
};

// One encoded level: its sides and its bytes in the format's layout (4x4
// blocks row by row, or pixels row by row from the top; 16-bit words
// little-endian).
struct EncodedLevel {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;
};

// An encoded texture: every level from the image (level 0) down to 1 x 1,
// each side halved rounding up.
struct EncodedTexture {
  int32_t format = 0;
  int32_t width = 0;   // of level 0
  int32_t height = 0;
  // The image's first pixel (blue, green, red): the ACE container repeats it
  // in place of its two smallest levels.
  uint8_t firstPixel[3] = {0, 0, 0};
  std::vector<EncodedLevel> levels;
};

// Whether `format` can be encoded at `width` x `height`: Ok, or UnknownFormat,
// SideOutOfRange, SidesNotPowerOfTwo or LevelTooLarge.
Status CheckEncodable(int32_t format, int32_t width, int32_t height);

// Encodes `image` into `texture` (replaced whole on success, left as it was
// otherwise).
Status EncodeTexture(const ImageView& image, const EncodeOptions& options, EncodedTexture& texture);

// Encodes `image` and hands each level to `onLevel` (a LevelCallback: bytes
// valid only during the call, level number, byte count) as soon as it is
// made.
Status EncodeTexture(const ImageView& image, const EncodeOptions& options, const LevelCallback& onLevel);

// The containers.
enum class Container {
  Dds,       // "DDS " magic, 124-byte header, every level
  Fs70,      // a BMP header announcing the format and an "FS70" block, then every level
  Ace,       // 128-byte header, level table for widths 64 to 512, levels with length words, filler
  MipFiles,  // one FS70 texture per level, each header declaring its own level's sides
};

// Whether the container can hold the format: DDS any; FS70 and the level
// files DXT1, DXT1a, DXT3, 4444, 1555, 565 and 8888 (no header exists for the
// others); ACE DXT1 and DXT1a. The writers still write what the C exports
// write for the other formats when asked (see WriteOptions::anyFormat).
bool ContainerTakesFormat(Container container, int32_t format);

struct WriteOptions {
  // FS70: whether the header declares the smaller levels (the levels are
  // written either way).
  bool fs70MipHeader = true;
  // Write formats the container cannot name, as the C exports do (FS70
  // without a header, ACE with a DXT1 header), instead of refusing them with
  // ContainerRefusesFormat.
  bool anyFormat = false;
};

// Writes `texture` into a single-file container (Dds, Fs70, Ace).
Status WriteTexture(Container container, const EncodedTexture& texture, ByteSink& sink,
                    const WriteOptions& options = {});
// Writes `texture` as one file per level (MipFiles). The LevelSinkOpener is
// asked for each level's sink in level order and the sink is released as
// soon as its level is written; a null sink skips that level, and the call
// then reports LevelSinkMissing.
Status WriteTexture(Container container, const EncodedTexture& texture, const LevelSinkOpener& openLevel,
                    const WriteOptions& options = {});

// Encodes `image` straight into a container, level by level. Nothing is
// written when the image or the format is refused.
Status EncodeToContainer(const ImageView& image, const EncodeOptions& options, Container container, ByteSink& sink,
                         const WriteOptions& writeOptions = {});
Status EncodeToContainer(const ImageView& image, const EncodeOptions& options, Container container,
                         const LevelSinkOpener& openLevel, const WriteOptions& writeOptions = {});

// Reading textures back (types and functions of
// codec/container/texture_reader.h, all in this namespace):
//   - ReadTexture(data, size, texture, error) reads a DDS file, an FS70 BMP
//     texture, a plain 24- or 32-bit BMP or an ACE file (plain or
//     zlib-compressed) held in memory, chosen by its first bytes;
//     ReadDdsTexture, ReadBmpTexture and ReadAceTexture read one kind.
//   - ReadMipFileTexture(files, texture, error) reads per-level mip files,
//     given the bytes of each level's file in level order.
// The TextureImage holds every level of every face (faces[f][l], 6 faces
// for a cube map, depth slices within a volume level) as pixels of 4 bytes,
// blue, green, red, alpha (the codec's order), rows in the order the file
// stores them (TextureImage::bottomRowFirst for BMP-based containers); the
// stored format's name, the declared and the stored level counts, how the
// sides halve (rounding up as this codec writes, or down), whether any
// pixel is transparent (DXT1 blocks that use the transparent code count,
// whatever the header says), and warnings such as "file ends inside level
// 3". Every size and offset is checked against the bytes before anything is
// allocated; decoded pixels and inflated data stop at
// kMaxTextureDecodedBytes (1 GiB). A refused file gives false and a reason.
// Reading is re-entrant like the rest of this interface.

}  // namespace quarn

#endif
