// quarn decode: a texture back into PNG, TGA or BMP pictures: one level, or
// every level into numbered files.
#include <cstdio>
#include <filesystem>

#include "declared_size.h"
#include "output_file_set.h"
#include "command_line.h"
#include "commands.h"
#include "image_file.h"
#include "path_names.h"
#include "platform/platform.h"
#include "texture_source.h"
#include "usage_text.h"

namespace quarn::cli {

namespace {

// OUTPUT with "_N" before its extension: out.png gives out_0.png, out_1.png.
std::string NumberedOutput(const std::string& output, size_t level) {
  // The extension's length is cut from the end: "out.png" gives dot 3 and "out_0.png"; RunDecode
  // has already required one of three extensions.
  const size_t dot = output.size() - LowerExtension(output).size();
  return output.substr(0, dot) + "_" + std::to_string(level) + output.substr(dot);
}

}  // namespace

// Throws UsageError for a malformed command; otherwise returns kExitDone, or kExitSomeFailed after
// printing a single error line for the input.
int RunDecode(const std::vector<std::string>& arguments) {
  if (AsksForHelp(arguments)) {
    std::fputs(DecodeUsage(), stdout);
    return kExitDone;
  }
  bool force = false;
  bool allLevels = false;
  int level = 0;
  int face = 0;
  std::vector<std::string> files;
  ArgumentList list(arguments);
  while (!list.Done()) {
    bool isOption = false;
    const std::string argument = list.Next(isOption);
    if (!isOption) files.push_back(argument);
    else if (argument == "--force") force = true;
    else if (argument == "--all-levels") allLevels = true;
    else if (argument == "--level") level = ParseCount(argument, list.ValueOf(argument), 0, 31);
    else if (argument == "--face") face = ParseCount(argument, list.ValueOf(argument), 0, 65535);
    else throw UsageError("unknown option '" + argument + "'");
  }
  // Options may sit anywhere; the positional arguments must be exactly TEXTURE and OUTPUT, in that
  // order.
  if (files.size() != 2) throw UsageError("decode takes TEXTURE and OUTPUT, " + std::to_string(files.size()) + " given");
  const std::string& input = files[0];
  const std::string& output = files[1];
  const std::string extension = LowerExtension(output);
  if (extension != ".png" && extension != ".tga" && extension != ".bmp") {
    throw UsageError("cannot tell the image kind of " + output + "; end it in .png, .tga or .bmp");
  }

  std::string error;
  TextureImage texture;
  // The header is probed against the default pixel ceiling before any decoder runs; decode has no
  // --max-pixels.
  bool ok = CheckReadable(input, error) && CheckDeclaredSize(input, kDefaultMaxPixels, error);
  if (ok && !IsTextureFile(input)) {
    error = "not a texture (DDS, FS70 BMP texture or ACE file)";
    ok = false;
  }
  ok = ok && ReadTextureFile(input, texture, error);
  // Face numbers count from 0, so a texture with 6 faces accepts 0..5.
  if (ok && size_t(face) >= texture.faces.size()) {
    error = "there is no face " + std::to_string(face) + " (the texture has " + std::to_string(texture.faces.size()) + ")";
    ok = false;
  }
  std::vector<std::pair<std::string, uint32_t>> outputs;  // file, level
  if (ok) {
    if (allLevels) {
      for (size_t l = 0; l < texture.faces[size_t(face)].size(); ++l) outputs.push_back({NumberedOutput(output, l), uint32_t(l)});
    } else {
      outputs.push_back({output, uint32_t(level)});
    }
  }
  // All destinations are checked before any picture is encoded, so a clash on the last level stops
  // the run before work is done.
  for (size_t i = 0; ok && i < outputs.size(); ++i) {
    if (SameFile(input, outputs[i].first)) {
      error = "the output would replace the input";
      ok = false;
    } else if (!force && std::filesystem::exists(platform::FilesystemPath(outputs[i].first))) {
      error = outputs[i].first + " exists; use --force to overwrite it";
      ok = false;
    }
  }
  // Warnings are printed even when an earlier step failed; a texture that was never read has none.
  for (const std::string& warning : texture.warnings) std::fprintf(stderr, "%s: warning: %s\n", input.c_str(), warning.c_str());
  // The levels appear together or not at all, and a failed run leaves the
  // files of an earlier one as they were.
  std::vector<std::string> lines;
  OutputFileSet written;
  for (size_t i = 0; ok && i < outputs.size(); ++i) {
    Picture picture;
    std::vector<uint8_t> bytes;
    ByteSink* file = nullptr;
    // Each level is fully encoded in memory before its file is opened, so a failed encoding opens
    // no file.
    ok = TextureLevelPicture(texture, uint32_t(face), outputs[i].second, picture, error) &&
         EncodePictureFile(outputs[i].first, picture, bytes, error) &&
         (file = written.Add(outputs[i].first, error)) != nullptr;
    if (ok) {
      file->Write(bytes.data(), bytes.size());
      lines.push_back(input + " -> " + outputs[i].first + " (" + std::to_string(picture.width) + "x" +
                      std::to_string(picture.height) + (picture.hasAlpha ? ", with alpha)" : ")"));
    }
  }
  ok = ok && written.Commit(error);
  if (ok) {
    // Success lines are printed only after Commit, so they name files that exist.
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
    return kExitSomeFailed;
  }
  return kExitDone;
}

}  // namespace quarn::cli
