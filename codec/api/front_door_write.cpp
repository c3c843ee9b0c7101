// The front door's writing half (include/quarn/codec.hpp): encoded levels
// into any container through the per-call container writers.
#include "codec/api/front_door_parts.h"
#include "codec/container/ace_writer.h"
#include "codec/container/dds_writer.h"
#include "codec/container/fs70_header_table.h"
#include "codec/container/fs70_writer.h"
#include "quarn/codec.hpp"

namespace quarn {

namespace {

// Levels are fed in vector order, numbered from 0, between Begin and Finish. WriteLevel's result
// is ignored, and a writer left incomplete gives LevelSinkMissing.
Status WriteLevels(ContainerWriter& writer, const EncodedTexture& texture) {
  writer.Begin();
  for (size_t i = 0; i < texture.levels.size(); ++i) {
    const std::vector<uint8_t>& bytes = texture.levels[i].bytes;
    writer.WriteLevel(bytes.data(), static_cast<int32_t>(i), static_cast<int32_t>(bytes.size()));
  }
  writer.Finish();
  return writer.complete() ? Status::Ok : Status::LevelSinkMissing;
}

Status WriteAny(Container container, const EncodedTexture& texture, ByteSink* sink, const LevelSinkOpener* openLevel,
                const WriteOptions& options) {
  // An empty texture is refused before any writer is built, so nothing reaches the sink.
  if (texture.levels.empty()) return Status::NoLevels;
  const TextureShape shape{texture.format, texture.width, texture.height, texture.firstPixel};
  std::unique_ptr<ContainerWriter> writer;
  const Status status = MakeContainerWriter(container, shape, sink, openLevel, options, writer);
  if (status != Status::Ok) return status;
  return WriteLevels(*writer, texture);
}

}  // namespace

// Ace holds only DXT1 and DXT1a. FS70 and the per-level files take any format with a row in the
// FS70 header table.
bool ContainerTakesFormat(Container container, int32_t format) {
  switch (container) {
    case Container::Dds:
      return IsKnownFormat(format);
    case Container::Fs70:
    case Container::MipFiles:
      return Fs70RowForFormat(format) != nullptr;
    case Container::Ace:
      return format == FormatDXT1 || format == FormatDXT1a;
  }
  // Reached only by a Container value outside the enumerators.
  return false;
}

Status MakeContainerWriter(Container container, const TextureShape& shape, ByteSink* sink,
                           const LevelSinkOpener* openLevel, const WriteOptions& options,
                           std::unique_ptr<ContainerWriter>& writer) {
  // anyFormat skips only the format check; the sink check below still applies.
  if (!options.anyFormat && !ContainerTakesFormat(container, shape.format)) return Status::ContainerRefusesFormat;
  // MipFiles needs an opener and every other container a byte sink. The unused one may be null, so
  // the switch dereferences only the pointer this check has confirmed.
  if (container == Container::MipFiles ? openLevel == nullptr : sink == nullptr) return Status::WrongSinkKind;
  switch (container) {
    case Container::Dds:
      writer = std::make_unique<DdsWriter>(*sink, shape.format, shape.width, shape.height);
      break;
    case Container::Fs70:
      writer = std::make_unique<Fs70TextureWriter>(*sink, shape.format, shape.width, shape.height,
                                                   options.fs70MipHeader);
      break;
    case Container::Ace:
      writer = std::make_unique<AceWriter>(*sink, shape.format, shape.width, shape.height, shape.firstPixel);
      break;
    case Container::MipFiles:
      writer = std::make_unique<MipFilesWriter>(*openLevel, shape.format, shape.width, shape.height);
      break;
  }
  return Status::Ok;
}

// Like the encoding front door, this overload cannot serve MipFiles, and the opener overload below
// can serve only MipFiles.
Status WriteTexture(Container container, const EncodedTexture& texture, ByteSink& sink, const WriteOptions& options) {
  return WriteAny(container, texture, &sink, nullptr, options);
}

Status WriteTexture(Container container, const EncodedTexture& texture, const LevelSinkOpener& openLevel,
                    const WriteOptions& options) {
  return WriteAny(container, texture, nullptr, &openLevel, options);
}

}  // namespace quarn
