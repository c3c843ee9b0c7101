// DXTcompressACE: a DXT1 texture with its mip chain in an ACE texture file,
// and the sink that writes the levels down to the first 8-byte one.
#include <cstdio>

#include "codec/api/export_state.h"
#include "codec/container/ace_writer.h"
#include "quarn/quarn.h"

namespace quarn {

int32_t AceLevelSink(const uint8_t* bytes, int32_t level, int32_t byteCount) {
  ExportState& state = GetExportState();
  if (state.aceState < 0) return 0;
  if (!state.outputFile) return 1;
  const AceLevelState before = state.aceState == 0 ? AceLevelState::NextSwallowed : AceLevelState::Writing;
  AceLevelState after = before;
  FileByteSink output(state.outputFile);
  TakeAceLevel(after, output, bytes, byteCount);
  if (after != before) state.aceState = static_cast<int32_t>(after);
  state.lastLevel = level;
  return 0;
}

}  // namespace quarn

extern "C" QUARN_API int32_t QUARN_CALL DXTcompressACE(const uint8_t* image, int32_t width, int32_t height,
                                                       int32_t format, uint8_t /*spare*/, uint8_t dither,
                                                       int32_t planes, const char* outputPath) {
  using namespace quarn;
  // The filler repeats the first pixel, so there must be one before any file
  // is created.
  if (image == nullptr || outputPath == nullptr) return 0;
  const uint8_t firstPixel[3] = {image[0], image[1], image[2]};

  ExportState& state = GetExportState();
  state.outputFile = std::fopen(outputPath, "wb");
  if (!state.outputFile) return 0;
  state.aceState = 1;

  // The header, table and filler come from the container writer; the levels
  // go through AceLevelSink, whose state is the process-wide one.
  FileByteSink output(state.outputFile);
  AceWriter writer(output, format, width, height, firstPixel);
  writer.Begin();
  EncodeToSink(image, width, height, format, dither, planes,
               [](const uint8_t* bytes, int32_t level, int32_t byteCount) { AceLevelSink(bytes, level, byteCount); });
  writer.Finish();
  CloseOutputFile();
  return state.lastLevel;
}
