// Writes an ACE texture: the 128-byte header, the level table (widths 64 to
// 512), each level behind its length word down to the first 8-byte level
// (DXT1's 4 x 4), then the filler that stands for the two smallest levels.
#ifndef QUARN_CODEC_CONTAINER_ACE_WRITER_H
#define QUARN_CODEC_CONTAINER_ACE_WRITER_H

#include <cstdint>

#include "codec/container/container_writer.h"
#include "codec/core/byte_stream.h"

namespace quarn {

// Where an ACE texture is in its chain of levels.
enum class AceLevelState : int32_t {
  Finished = -1,      // past the swallowed level: the rest are ignored
  NextSwallowed = 0,  // the first 8-byte level is stored: the next one is taken but not stored
  Writing = 1,        // storing levels
};

// The level rule of the container, one level at a time: while Writing, the
// level goes to `sink` behind its length word, and an 8-byte level (DXT1's
// 4 x 4) moves on to NextSwallowed; NextSwallowed takes the level without
// storing it and moves on to Finished. Returns whether the level was taken
// (false once Finished).
bool TakeAceLevel(AceLevelState& state, ByteSink& sink, const uint8_t* bytes, int32_t byteCount);

class AceWriter final : public ContainerWriter {
 public:
  // `firstPixel`: the image's first blue, green and red bytes, repeated by
  // the filler.
  AceWriter(ByteSink& sink, int32_t format, int32_t width, int32_t height, const uint8_t firstPixel[3]);

  void Begin() override;
  // TakeAceLevel with the writer's own state.
  bool WriteLevel(const uint8_t* bytes, int32_t level, int32_t byteCount) override;
  void Finish() override;

  AceLevelState state() const { return state_; }

 private:
  ByteSink& sink_;
  int32_t width_;
  int32_t height_;
  int32_t channels_;
  uint8_t firstPixel_[3];
  AceLevelState state_ = AceLevelState::Writing;
};

}  // namespace quarn

#endif
