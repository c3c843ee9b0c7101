// quarn preview: a contact sheet of textures, every level of every face.
#include <cstdio>
#include <filesystem>

#include "atomic_file.h"
#include "command_line.h"
#include "commands.h"
#include "contact_sheet.h"
#include "path_names.h"
#include "platform/platform.h"
#include "texture_source.h"
#include "usage_text.h"

namespace quarn::cli {

namespace {

// The sheet holds every level once plus the gaps: refuse inputs whose levels
// alone pass this many pixels.
constexpr uint64_t kMaxSheetPixels = uint64_t{1} << 27;

}  // namespace

// Argument errors throw UsageError, while file errors print a message and return kExitSomeFailed
// at the first failing input. Every input is read and the pixel limit checked before the sheet is
// built, so the output is written only when all inputs are good.
int RunPreview(const std::vector<std::string>& arguments) {
  if (AsksForHelp(arguments)) {
    std::fputs(PreviewUsage(), stdout);
    return kExitDone;
  }
  bool force = false;
  std::string output;
  std::vector<std::string> inputs;
  ArgumentList list(arguments);
  while (!list.Done()) {
    bool isOption = false;
    const std::string argument = list.Next(isOption);
    if (!isOption) inputs.push_back(argument);
    else if (argument == "-o" || argument == "--output") output = list.ValueOf(argument);
    else if (argument == "--force") force = true;
    else throw UsageError("unknown option '" + argument + "'");
  }
  if (inputs.empty()) throw UsageError("no texture given");
  if (output.empty()) throw UsageError("give the sheet's file with -o SHEET.png");
  if (LowerExtension(output) != ".png") throw UsageError("the sheet is a PNG file; end " + output + " in .png");
  // This check comes before any input is read, so a run without --force fails fast and the
  // existing sheet stays as it is.
  if (!force && std::filesystem::exists(platform::FilesystemPath(output))) {
    std::fprintf(stderr, "%s exists; use --force to overwrite it\n", output.c_str());
    return kExitSomeFailed;
  }

  std::vector<TextureImage> textures(inputs.size());
  uint64_t pixels = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::string error;
    // Setting `error` here makes the chain below stop at `error.empty()`, so an input that is the
    // output file itself is never read.
    if (SameFile(inputs[i], output)) error = "the sheet would replace this input";
    // The comma expression sets the message and gives false in one step, so plain BMP images and
    // other non-textures stop the chain before ReadTextureFile.
    const bool ok = error.empty() && CheckReadable(inputs[i], error) &&
                    (IsTextureFile(inputs[i]) || (error = "not a texture (DDS, FS70 BMP texture or ACE file)", false)) &&
                    ReadTextureFile(inputs[i], textures[i], error);
    if (!ok) {
      std::fprintf(stderr, "%s: %s\n", inputs[i].c_str(), error.c_str());
      return kExitSomeFailed;
    }
    for (const std::string& warning : textures[i].warnings) {
      std::fprintf(stderr, "%s: warning: %s\n", inputs[i].c_str(), warning.c_str());
    }
    for (const auto& face : textures[i].faces) {
      // Summed in 64 bits over every face, level and slice. For example, one 8192x8192 texture
      // with a full chain has about 89.5 million level pixels, under the limit of 134,217,728, but
      // two such inputs pass it.
      for (const TextureLevel& level : face) pixels += uint64_t{level.width} * level.height * level.depth;
    }
  }
  if (pixels > kMaxSheetPixels) {
    std::fprintf(stderr, "%s: the sheet would show %llu pixels of levels, above the limit of %llu\n", output.c_str(),
                 static_cast<unsigned long long>(pixels), static_cast<unsigned long long>(kMaxSheetPixels));
    return kExitSomeFailed;
  }
  std::vector<const TextureImage*> shown;
  // These pointers stay valid because `textures` is not resized after this point.
  for (const TextureImage& texture : textures) shown.push_back(&texture);
  const Picture sheet = BuildContactSheet(shown);

  std::string error;
  std::vector<uint8_t> bytes;
  AtomicFile file;
  // Encoding runs first, so the file is opened only for bytes that are already complete. The write
  // counts only when Commit returns true.
  bool ok = EncodePictureFile(output, sheet, bytes, error) && file.Open(output, error);
  if (ok) {
    file.Write(bytes.data(), bytes.size());
    ok = file.Commit(error);
  }
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", output.c_str(), error.c_str());
    return kExitSomeFailed;
  }
  std::printf("%s (%dx%d)\n", output.c_str(), sheet.width, sheet.height);
  return kExitDone;
}

}  // namespace quarn::cli
