// The front door's encoding half (include/quarn/codec.hpp): checks, then the
// engine with per-call state.
#include <thread>
#include <utility>

#include "codec/api/front_door_parts.h"
#include "codec/engine/compress_image.h"
#include "quarn/codec.hpp"

namespace quarn {

namespace {

// Zero and negatives fail the first test. For a positive side, clearing the lowest set bit leaves
// zero only when a single bit was set: 8 & 7 is 0, but 12 & 11 is 8.
constexpr bool IsPowerOfTwo(int32_t side) { return side > 0 && (side & (side - 1)) == 0; }

EncodeSettings SettingsFor(const EncodeOptions& options) {
  EncodeSettings settings = SettingsForFormat(options.format, options.dither);
  // Any OneBitAlpha value other than On or Off keeps the setting that SettingsForFormat gives the
  // format.
  if (options.oneBitAlpha == OneBitAlpha::On) settings.oneBitAlpha = 1;
  if (options.oneBitAlpha == OneBitAlpha::Off) settings.oneBitAlpha = 0;
  settings.threads = options.threads;
  // A non-positive request takes the hardware's thread count, and since hardware_concurrency may
  // report 0, the next line falls back to one thread.
  if (settings.threads <= 0) settings.threads = static_cast<int32_t>(std::thread::hardware_concurrency());
  if (settings.threads <= 0) settings.threads = 1;
  return settings;
}

}  // namespace

const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok:
      return "done";
    case Status::NullImage:
      return "no image";
    case Status::BadPlanes:
      return "images have 3 or 4 bytes per pixel";
    case Status::UnknownFormat:
      return "unknown format code (10 to 19 are known)";
    case Status::SideOutOfRange:
      return "sides are 1 to 32767 pixels";
    case Status::SidesNotPowerOfTwo:
      return "block formats need power-of-two sides";
    case Status::LevelTooLarge:
      return "the first level would exceed 2 GiB";
    case Status::ContainerRefusesFormat:
      return "the container cannot hold the format";
    case Status::WrongSinkKind:
      return "the per-level mip files need one sink per level, the other containers one sink";
    case Status::LevelSinkMissing:
      return "no sink for some level file";
    case Status::NoLevels:
      return "the texture has no levels";
  }
  // Reached only by a Status value outside the enumerators, such as one made by a cast.
  return "unknown status";
}

// Tests run in this order, so an image failing several reports the first: format, side range,
// power-of-two sides for block formats, then the first level's byte size. The range test comes
// before the size, so the casts to uint32_t only ever see positive sides.
Status CheckEncodable(int32_t format, int32_t width, int32_t height) {
  if (!IsKnownFormat(format)) return Status::UnknownFormat;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return Status::SideOutOfRange;
  if (IsBlockFormat(format) && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) return Status::SidesNotPowerOfTwo;
  if (LevelByteSize(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height)) > INT32_MAX) {
    return Status::LevelTooLarge;
  }
  return Status::Ok;
}

Status CheckImage(const ImageView& image, const EncodeOptions& options) {
  if (image.pixels == nullptr) return Status::NullImage;
  if (image.planes != 3 && image.planes != 4) return Status::BadPlanes;
  return CheckEncodable(options.format, image.width, image.height);
}

// An empty onLevel is replaced by a callback that drops every level, so the engine always gets a
// callable sink and the call still returns Ok.
Status EncodeTexture(const ImageView& image, const EncodeOptions& options, const LevelCallback& onLevel) {
  const Status status = CheckImage(image, options);
  if (status != Status::Ok) return status;
  // A rowBytes of zero means tightly packed rows: 64 pixels of 4 planes give 256 bytes per row.
  const int32_t rowBytes = image.rowBytes != 0 ? image.rowBytes : image.width * image.planes;
  // Every refusal of the engine is caught by the checks above, and without
  // a DDS output the engine writes nowhere but to the callback.
  static_cast<void>(CompressImage(image.pixels, image.width, image.height, rowBytes, SettingsFor(options),
                                  image.planes, onLevel ? onLevel : LevelCallback([](const uint8_t*, int32_t, int32_t) {}),
                                  nullptr));
  return Status::Ok;
}

// Levels are gathered into a local result, and the caller's texture is assigned only on success,
// so a refused image leaves it unchanged.
Status EncodeTexture(const ImageView& image, const EncodeOptions& options, EncodedTexture& texture) {
  EncodedTexture result;
  result.format = options.format;
  result.width = image.width;
  result.height = image.height;
  int32_t width = image.width;
  int32_t height = image.height;
  // Each level is labelled with the running width and height, which then step with NextLevelSide.
  // Sizes follow the order of the calls, and the level argument is ignored.
  const Status status = EncodeTexture(image, options, [&](const uint8_t* bytes, int32_t, int32_t byteCount) {
    EncodedLevel level;
    level.width = width;
    level.height = height;
    level.bytes.assign(bytes, bytes + byteCount);
    result.levels.push_back(std::move(level));
    width = NextLevelSide(width);
    height = NextLevelSide(height);
  });
  if (status != Status::Ok) return status;
  // Runs after the status check, because pixels is known to be non-null only once CheckImage has
  // passed. It keeps the first three source bytes.
  for (int i = 0; i < 3; ++i) result.firstPixel[i] = image.pixels[i];
  texture = std::move(result);
  return Status::Ok;
}

namespace {

// The writer is built before encoding, so a refused format or a wrong sink kind is reported
// without running the engine. Begin comes before every level and Finish after them.
Status EncodeToContainerThrough(const ImageView& image, const EncodeOptions& options, Container container,
                                ByteSink* sink, const LevelSinkOpener* openLevel, const WriteOptions& writeOptions) {
  Status status = CheckImage(image, options);
  if (status != Status::Ok) return status;
  const TextureShape shape{options.format, image.width, image.height, image.pixels};
  std::unique_ptr<ContainerWriter> writer;
  status = MakeContainerWriter(container, shape, sink, openLevel, writeOptions, writer);
  if (status != Status::Ok) return status;
  writer->Begin();
  status = EncodeTexture(image, options, [&writer](const uint8_t* bytes, int32_t level, int32_t byteCount) {
    writer->WriteLevel(bytes, level, byteCount);
  });
  if (status != Status::Ok) return status;
  writer->Finish();
  // A writer that is not complete after Finish is reported as a missing level sink.
  return writer->complete() ? Status::Ok : Status::LevelSinkMissing;
}

}  // namespace

// No level opener is passed, so MakeContainerWriter answers MipFiles with WrongSinkKind.
Status EncodeToContainer(const ImageView& image, const EncodeOptions& options, Container container, ByteSink& sink,
                         const WriteOptions& writeOptions) {
  return EncodeToContainerThrough(image, options, container, &sink, nullptr, writeOptions);
}

// No byte sink is passed, so only MipFiles gets past MakeContainerWriter's sink check.
Status EncodeToContainer(const ImageView& image, const EncodeOptions& options, Container container,
                         const LevelSinkOpener& openLevel, const WriteOptions& writeOptions) {
  return EncodeToContainerThrough(image, options, container, nullptr, &openLevel, writeOptions);
}

}  // namespace quarn
