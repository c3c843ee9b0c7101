// The command line of `quarn compress`, read and checked.
#ifndef QUARN_CLI_COMPRESS_OPTIONS_H
#define QUARN_CLI_COMPRESS_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "declared_size.h"
#include "picture_resize.h"
#include "texture_writer.h"

namespace quarn::cli {

struct CompressOptions {
  std::vector<std::string> inputs;  // image files, and folders with -r
  TextureRequest request;
  std::string output;     // -o
  std::string outFolder;  // --out-dir
  std::string alphaPath;  // --alpha
  int jobs = 0;
  uint64_t maxPixels = kDefaultMaxPixels;  // --max-pixels
  bool force = false;
  bool forceName = false;     // --force-name: keep an -o whose extension is not the container's
  bool strict = false;        // --strict: alpha the format cannot keep fails the input
  int alphaThreshold = -1;    // --alpha-threshold; -1: the codec's own cut
  bool recursive = false;     // -r: walk input folders
  bool skipExisting = false;  // --skip-existing: leave inputs whose outputs are newer
  bool json = false;          // --json: the report as JSON on standard output
  ResizeRequest resize;
};

// Reads the arguments after "compress"; UsageError when they do not make a
// valid command.
CompressOptions ParseCompressOptions(const std::vector<std::string>& arguments);

}  // namespace quarn::cli

#endif
