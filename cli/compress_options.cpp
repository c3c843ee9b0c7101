/*
 * Turns the compress subcommand's arguments into a CompressOptions, throwing UsageError for
 * anything wrong before any conversion starts. ParseCompressOptions reads every option first and
 * only then applies the rules that join options, so those rules hold whatever order the options
 * came in. They run in a fixed order and end with the container and format fit and the three
 * helper checks, which only read the finished options. The folder check also asks the filesystem
 * what each input is.
 */
#include "compress_options.h"

#include <thread>

#include "alpha_report.h"
#include "command_line.h"
#include "format_names.h"
#include "path_names.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

// An -o must carry the container's extension, so that a DDS file is never
// named .png; --force-name keeps any name. The mip container's -o is a
// prefix: its files always end in <level>.bmp.
void CheckOutputName(const CompressOptions& options) {
  const Container container = options.request.container;
  // Without -o there is nothing to check, and the mip container's -o is a prefix, not a file name.
  if (options.output.empty() || options.forceName || container == Container::Mips) return;
  const std::string wanted = ContainerExtension(container);
  // The extension of -o, lowered, must equal the container's extension exactly.
  const std::string extension = LowerExtension(options.output);
  if (extension == wanted) return;
  throw UsageError("the " + std::string(ContainerName(container)) + " container writes " + wanted + " files, but " +
                   options.output + (extension.empty() ? " has no extension" : " ends in " + extension) +
                   "; name it *" + wanted + " or add --force-name");
}

void CheckAlphaOptions(const CompressOptions& options) {
  const int32_t format = options.request.format;
  // An --alpha file for a format that drops alpha fails the whole command here, while alpha found
  // in an image is only a warning unless --strict is given.
  if (!options.alphaPath.empty() && !FormatKeepsAlpha(format)) {
    throw UsageError("--alpha gives the image an alpha channel, but " + AlphaLossAdvice(format));
  }
  // A threshold, 0 to 255 once given, is refused unless the format cuts alpha to one bit.
  if (options.alphaThreshold >= 0 && !FormatCutsAlpha(format)) {
    throw UsageError("--alpha-threshold applies to the one-bit alpha of dxt1a and 1555 only");
  }
}

// A folder input needs -r, and its converted tree needs a folder of its own.
void CheckFolderInputs(const CompressOptions& options) {
  for (const std::string& input : options.inputs) {
    // Missing paths and plain files pass here and fail, if they do, when their input is read.
    if (platform::QueryPath(input).kind != platform::PathKind::Folder) continue;
    if (!options.recursive) throw UsageError(input + " is a folder; add -r to convert the images in it");
    if (options.outFolder.empty()) {
      throw UsageError(input + " is a folder; give --out-dir DIR for the tree of converted textures");
    }
  }
  if (!options.outFolder.empty()) {
    const platform::PathKind kind = platform::QueryPath(options.outFolder).kind;
    // A missing output folder is allowed; it is made when an output is written.
    if (kind != platform::PathKind::Missing && kind != platform::PathKind::Folder) {
      throw UsageError("the output folder " + options.outFolder + " is not a folder");
    }
  }
}

}  // namespace

CompressOptions ParseCompressOptions(const std::vector<std::string>& arguments) {
  CompressOptions options;
  bool formatGiven = false;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one; -j
  // replaces this default.
  options.jobs = static_cast<int>(std::thread::hardware_concurrency());
  if (options.jobs < 1) options.jobs = 1;
  ArgumentList list(arguments);
  // A repeated option overwrites its earlier value; only operands accumulate.
  while (!list.Done()) {
    bool isOption = false;
    const std::string argument = list.Next(isOption);
    if (!isOption) {
      options.inputs.push_back(argument);
    } else if (argument == "-f" || argument == "--format") {
      const std::string name = list.ValueOf(argument);
      options.request.format = ParseFormat(name);
      // A negative format from ParseFormat means the name is unknown.
      if (options.request.format < 0) {
        throw UsageError("unknown format '" + name + "'; use one of " + FormatChoices());
      }
      formatGiven = true;
    } else if (argument == "-o" || argument == "--output") {
      options.output = list.ValueOf(argument);
    } else if (argument == "--out-dir") {
      options.outFolder = list.ValueOf(argument);
    } else if (argument == "--container") {
      const std::string name = list.ValueOf(argument);
      if (!ParseContainer(name, options.request.container)) {
        throw UsageError("unknown container '" + name + "'; use dds, fs70, ace or mips");
      }
    } else if (argument == "--dither") {
      options.request.dither = true;
    } else if (argument == "--alpha") {
      options.alphaPath = list.ValueOf(argument);
    } else if (argument == "--no-mip-header") {
      // Whether the container takes this is checked after the loop, since --container may come
      // later.
      options.request.mipHeader = false;
    } else if (argument == "--max-pixels") {
      options.maxPixels = ParsePixelCount(argument, list.ValueOf(argument));
    } else if (argument == "-j" || argument == "--jobs") {
      options.jobs = ParseCount(argument, list.ValueOf(argument), 1, 1024);
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "--force-name") {
      options.forceName = true;
    } else if (argument == "--strict") {
      options.strict = true;
    } else if (argument == "--alpha-threshold") {
      options.alphaThreshold = ParseCount(argument, list.ValueOf(argument), 0, 255);
    } else if (argument == "--resize") {
      const std::string sides = list.ValueOf(argument);
      if (!ParseSides(sides, options.resize.width, options.resize.height)) {
        throw UsageError("--resize takes WxH with sides from 1 to 32767, not '" + sides + "'");
      }
    } else if (argument == "--pow2") {
      const std::string mode = list.ValueOf(argument);
      if (!ParsePowerOfTwo(mode, options.resize.pow2)) {
        throw UsageError("--pow2 takes nearest, up or down, not '" + mode + "'");
      }
    } else if (argument == "--max-size") {
      // --max-size and --pow2 may be combined; only --resize excludes them, and that is checked
      // below.
      options.resize.maxSide = ParseCount(argument, list.ValueOf(argument), 1, 32767);
    } else if (argument == "-r" || argument == "--recursive") {
      options.recursive = true;
    } else if (argument == "--skip-existing") {
      options.skipExisting = true;
    } else if (argument == "--json") {
      options.json = true;
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  if (options.inputs.empty()) throw UsageError("no input image given");
  if (!formatGiven) throw UsageError("no output format given; use -f FORMAT, one of " + FormatChoices());
  if (!options.output.empty() && !options.outFolder.empty()) throw UsageError("-o and --out-dir exclude each other");
  // Inputs are counted as given, before folders are expanded. A lone folder with -o still fails
  // later, since CheckFolderInputs needs --out-dir, which -o excludes.
  if (!options.output.empty() && options.inputs.size() > 1) {
    throw UsageError("-o names one output, but " + std::to_string(options.inputs.size()) +
                     " inputs were given; use --out-dir DIR");
  }
  if (!options.request.mipHeader && options.request.container != Container::Fs70) {
    throw UsageError("--no-mip-header applies to --container fs70 only");
  }
  // A positive width comes from --resize, whose fixed sides leave nothing for --pow2 or --max-size
  // to decide.
  if (options.resize.width > 0 && (options.resize.pow2 != PowerOfTwo::Off || options.resize.maxSide > 0)) {
    throw UsageError("--resize gives the sides; it does not go with --pow2 or --max-size");
  }
  if (options.force && options.skipExisting) {
    throw UsageError("--force replaces every output, --skip-existing keeps those that are up to date; choose one");
  }
  std::string error;
  // The message comes from ContainerTakesFormat, so it names the clash itself.
  if (!ContainerTakesFormat(options.request.container, options.request.format, error)) throw UsageError(error);
  // The helpers run last, after every single-option and pairwise rule above has passed.
  CheckOutputName(options);
  CheckAlphaOptions(options);
  CheckFolderInputs(options);
  return options;
}

}  // namespace quarn::cli
