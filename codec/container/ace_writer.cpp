/*
 * Writes an ACE texture through a ByteSink, with calls in the order Begin, WriteLevel once per
 * level, then Finish. Begin writes the fixed header and, for widths that have one, the level
 * table. Each WriteLevel call goes through TakeAceLevel with the writer's own state, which starts
 * at Writing. Finish adds the filler built from the first pixel in place of the two smallest
 * levels.
 */
#include "codec/container/ace_writer.h"

#include <vector>

#include "codec/container/ace_header.h"
#include "codec/core/little_endian.h"

namespace quarn {

bool TakeAceLevel(AceLevelState& state, ByteSink& sink, const uint8_t* bytes, int32_t byteCount) {
  switch (state) {
    case AceLevelState::Finished:
      return false;
    case AceLevelState::NextSwallowed:
      state = AceLevelState::Finished;
      return true;
    case AceLevelState::Writing:
      break;
  }
  uint8_t length[4];
  StoreLE32(length, static_cast<uint32_t>(byteCount));
  sink.Write(length, sizeof length);
  // A zero-byte level still gets its length word of 0.
  if (byteCount > 0) sink.Write(bytes, static_cast<size_t>(byteCount));
  // The first 8-byte level is DXT1's 4 x 4: the filler replaces the rest.
  if (byteCount == 8) state = AceLevelState::NextSwallowed;
  return true;
}

AceWriter::AceWriter(ByteSink& sink, int32_t format, int32_t width, int32_t height, const uint8_t firstPixel[3])
    : sink_(sink), width_(width), height_(height), channels_(AceChannelCount(format)),
      firstPixel_{firstPixel[0], firstPixel[1], firstPixel[2]} {}

void AceWriter::Begin() {
  const auto header = BuildAceHeader(width_, height_, channels_);
  sink_.Write(header.data(), header.size());
  const std::vector<uint8_t> table = BuildAceLevelTable(width_, channels_);
  if (!table.empty()) sink_.Write(table.data(), table.size());
}

// The level number is ignored, so the order of the calls alone decides which levels are stored.
bool AceWriter::WriteLevel(const uint8_t* bytes, int32_t, int32_t byteCount) {
  return TakeAceLevel(state_, sink_, bytes, byteCount);
}

void AceWriter::Finish() {
  const std::vector<uint8_t> filler = BuildAceFiller(firstPixel_, channels_);
  sink_.Write(filler.data(), filler.size());
}

}  // namespace quarn
