// DXTcompress and DXTcompressBMP: the image and its mip chain into a DDS
// file, to the host's callback, or into an FS70 BMP texture.
#include <cstdio>

#include "codec/api/export_state.h"
#include "codec/container/fs70_writer.h"
#include "quarn/quarn.h"

extern "C" QUARN_API int32_t QUARN_CALL DXTcompress(const uint8_t* image, int32_t width, int32_t height,
                                                    int32_t format, uint8_t /*spare*/, uint8_t dither,
                                                    int32_t planes, QuarnWriteCallback callback,
                                                    const char* outputPath) {
  using namespace quarn;
  ExportState& state = GetExportState();
  if (outputPath == nullptr) return 0;
  state.outputFile = std::fopen(outputPath, "wb");
  if (!state.outputFile) return 0;
  try {
    LevelCallback sink;
    if (callback) {
      sink = [callback](const uint8_t* bytes, int32_t level, int32_t byteCount) {
        callback(bytes, level, byteCount);
      };
    }
    EncodeToSink(image, width, height, format, dither, planes, sink);
  } catch (...) {
    // Whatever the engine or the host's callback threw: close the file and
    // report like any other run.
  }
  CloseOutputFile();
  return 0;
}

extern "C" QUARN_API int32_t QUARN_CALL DXTcompressBMP(const uint8_t* image, int32_t width, int32_t height,
                                                       int32_t format, uint8_t mipmap, uint8_t dither,
                                                       int32_t planes, const char* outputPath) {
  using namespace quarn;
  ExportState& state = GetExportState();
  if (outputPath == nullptr) return 0;
  state.outputFile = std::fopen(outputPath, "wb");
  if (!state.outputFile) return 0;
  // The header goes out even for an image the engine then refuses; the last
  // level number moves only with a level written.
  FileByteSink output(state.outputFile);
  Fs70TextureWriter writer(output, format, width, height, mipmap != 0);
  writer.Begin();
  EncodeToSink(image, width, height, format, dither, planes,
               [&writer, &state](const uint8_t* bytes, int32_t level, int32_t byteCount) {
                 if (writer.WriteLevel(bytes, level, byteCount)) state.lastLevel = level;
               });
  CloseOutputFile();
  return state.lastLevel;
}
