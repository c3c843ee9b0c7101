// quarn compress: images to textures, many files at once on every core.
#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "alpha_report.h"
#include "command_line.h"
#include "declared_size.h"
#include "commands.h"
#include "format_names.h"
#include "image_file.h"
#include "path_names.h"
#include "picture_resize.h"
#include "picture_source.h"
#include "progress_line.h"
#include "texture_sides.h"
#include "texture_writer.h"
#include "usage_text.h"

namespace quarn::cli {

namespace {

struct CompressOptions {
  std::vector<std::string> inputs;
  TextureRequest request;
  bool formatGiven = false;
  std::string output;     // -o
  std::string outFolder;  // --out-dir
  std::string alphaPath;  // --alpha
  int jobs = 0;
  uint64_t maxPixels = kDefaultMaxPixels;  // --max-pixels
  bool force = false;
  bool forceName = false;  // --force-name: keep an -o whose extension is not the container's
  bool strict = false;     // --strict: alpha the format cannot keep fails the input
  int alphaThreshold = -1;  // --alpha-threshold; -1: the codec's own cut
  ResizeRequest resize;
};

// An -o must carry the container's extension, so that a DDS file is never
// named .png; --force-name keeps any name. The mip container's -o is a
// prefix: its files always end in <level>.bmp.
void CheckOutputName(const CompressOptions& options) {
  const Container container = options.request.container;
  if (options.output.empty() || options.forceName || container == Container::Mips) return;
  const std::string wanted = ContainerExtension(container);
  const std::string extension = LowerExtension(options.output);
  if (extension == wanted) return;
  throw UsageError("the " + std::string(ContainerName(container)) + " container writes " + wanted + " files, but " +
                   options.output + (extension.empty() ? " has no extension" : " ends in " + extension) +
                   "; name it *" + wanted + " or add --force-name");
}

void CheckAlphaOptions(const CompressOptions& options) {
  const int32_t format = options.request.format;
  if (!options.alphaPath.empty() && !FormatKeepsAlpha(format)) {
    throw UsageError("--alpha gives the image an alpha channel, but " + AlphaLossAdvice(format));
  }
  if (options.alphaThreshold >= 0 && !FormatCutsAlpha(format)) {
    throw UsageError("--alpha-threshold applies to the one-bit alpha of dxt1a and 1555 only");
  }
}

CompressOptions ParseCompressOptions(const std::vector<std::string>& arguments) {
  CompressOptions options;
  options.jobs = static_cast<int>(std::thread::hardware_concurrency());
  if (options.jobs < 1) options.jobs = 1;
  ArgumentList list(arguments);
  while (!list.Done()) {
    bool isOption = false;
    const std::string argument = list.Next(isOption);
    if (!isOption) {
      options.inputs.push_back(argument);
    } else if (argument == "-f" || argument == "--format") {
      const std::string name = list.ValueOf(argument);
      options.request.format = ParseFormat(name);
      if (options.request.format < 0) {
        throw UsageError("unknown format '" + name + "'; use one of " + FormatChoices());
      }
      options.formatGiven = true;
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
      options.resize.maxSide = ParseCount(argument, list.ValueOf(argument), 1, 32767);
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  if (options.inputs.empty()) throw UsageError("no input image given");
  if (!options.formatGiven) throw UsageError("no output format given; use -f FORMAT, one of " + FormatChoices());
  if (!options.output.empty() && !options.outFolder.empty()) throw UsageError("-o and --out-dir exclude each other");
  if (!options.output.empty() && options.inputs.size() > 1) {
    throw UsageError("-o names one output, but " + std::to_string(options.inputs.size()) +
                     " inputs were given; use --out-dir DIR");
  }
  if (!options.request.mipHeader && options.request.container != Container::Fs70) {
    throw UsageError("--no-mip-header applies to --container fs70 only");
  }
  if (options.resize.width > 0 && (options.resize.pow2 != PowerOfTwo::Off || options.resize.maxSide > 0)) {
    throw UsageError("--resize gives the sides; it does not go with --pow2 or --max-size");
  }
  std::string error;
  if (!ContainerTakesFormat(options.request.container, options.request.format, error)) throw UsageError(error);
  CheckOutputName(options);
  CheckAlphaOptions(options);
  if (!options.outFolder.empty() && !std::filesystem::is_directory(options.outFolder)) {
    throw UsageError("the output folder " + options.outFolder + " does not exist");
  }
  return options;
}

// Where one input's texture goes: -o as given, else beside the input or in
// --out-dir with the container's extension. The mip container takes a
// prefix; by default "<name>_" so that the level files read name_0.bmp,
// name_1.bmp, ...
std::string OutputFor(const CompressOptions& options, const std::string& input) {
  if (!options.output.empty()) return options.output;
  const bool mips = options.request.container == Container::Mips;
  const std::string extension = mips ? "" : ContainerExtension(options.request.container);
  const std::string base =
      options.outFolder.empty() ? ReplaceExtension(input, extension) : InFolder(options.outFolder, input, extension);
  return mips ? base + "_" : base;
}

struct Job {
  std::string input;
  std::string output;
  std::string conflict;  // set when another input already claims the same output
};

struct JobResult {
  bool finished = false;
  bool ok = false;
  std::string message;
  std::vector<std::string> warnings;  // shown as "<input>: <warning>"
  uint64_t pixels = 0;
};

bool MergeAlpha(const std::string& alphaPath, uint64_t maxPixels, Picture& picture, std::string& error) {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> grey;
  if (!CheckReadable(alphaPath, error) || !CheckDeclaredSize(alphaPath, maxPixels, error) ||
      !ReadGreyFile(alphaPath, width, height, grey, error)) {
    error = "alpha image " + alphaPath + ": " + error;
    return false;
  }
  if (width != picture.width || height != picture.height) {
    error = "the alpha image " + alphaPath + " is " + std::to_string(width) + "x" + std::to_string(height) +
            ", the image is " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
    return false;
  }
  for (size_t i = 0; i < grey.size(); ++i) picture.bgra[i * 4 + 3] = grey[i];
  picture.hasAlpha = true;
  return true;
}

bool CheckOutputs(const CompressOptions& options, const Job& job, const Picture& picture, std::string& error) {
  for (const std::string& file : OutputFiles(options.request.container, job.output, picture.width, picture.height)) {
    if (SameFile(file, job.input)) {
      error = "the output " + file + " would replace the input; choose another name with -o or --out-dir";
      return false;
    }
    if (!options.force && std::filesystem::exists(file)) {
      error = file + " exists; use --force to overwrite it";
      return false;
    }
  }
  return true;
}

// Brings the picture to the sides the resize options ask for; the sides
// it had before are kept in the result for the report.
bool ResizeAsAsked(const CompressOptions& options, Picture& picture, std::string& error) {
  if (!options.resize.Any()) return true;
  int32_t width = 0;
  int32_t height = 0;
  TargetSides(options.resize, picture.width, picture.height, width, height);
  if (width == picture.width && height == picture.height) return true;
  Picture resized;
  if (!ResizePicture(picture, width, height, resized, error)) return false;
  picture = std::move(resized);
  return true;
}

// Alpha that the format cannot keep is a warning, or with --strict a failure.
bool CheckAlphaKept(const CompressOptions& options, const Picture& picture, JobResult& result, std::string& error) {
  if (FormatKeepsAlpha(options.request.format) || !HasTransparentPixel(picture)) return true;
  const std::string message = "has alpha; " + AlphaLossAdvice(options.request.format);
  if (options.strict) {
    error = message + " (--strict)";
    return false;
  }
  result.warnings.push_back(message);
  return true;
}

JobResult RunJob(const CompressOptions& options, const Job& job) {
  JobResult result;
  std::string error;
  Picture picture;
  uint64_t bytes = 0;
  int32_t sourceWidth = 0;
  int32_t sourceHeight = 0;
  const auto readAndResize = [&]() {
    if (!ReadAnyPicture(job.input, picture, error, 0, options.maxPixels)) return false;
    sourceWidth = picture.width;
    sourceHeight = picture.height;
    return (options.alphaPath.empty() || MergeAlpha(options.alphaPath, options.maxPixels, picture, error)) &&
           ResizeAsAsked(options, picture, error);
  };
  result.ok = job.conflict.empty() && readAndResize() &&
              CheckTextureSides(options.request.format, options.request.container, picture.width, picture.height,
                                options.resize.Any(), error) &&
              CheckEncodable(options.request.format, picture.width, picture.height, error) &&
              CheckAlphaKept(options, picture, result, error) && CheckOutputs(options, job, picture, error);
  if (result.ok) {
    if (options.alphaThreshold >= 0) CutAlpha(picture, options.alphaThreshold);
    // BMP-based containers store the bottom row first, like every BMP.
    if (options.request.container == Container::Fs70 || options.request.container == Container::Mips) {
      FlipRows(picture);
    }
    result.ok = WriteTexture(picture, options.request, job.output, bytes, error);
  }
  if (!job.conflict.empty()) error = job.conflict;
  result.pixels = static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
  if (result.ok) {
    const std::string target = options.request.container == Container::Mips ? job.output + "<level>.bmp" : job.output;
    const std::string sides = std::to_string(picture.width) + "x" + std::to_string(picture.height);
    const std::string resized = (sourceWidth != picture.width || sourceHeight != picture.height)
                                    ? std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) + " resized to "
                                    : "";
    result.message = job.input + " -> " + target + " (" + FormatName(options.request.format) + ", " + resized +
                     sides + ", " + std::to_string(bytes) + " bytes)";
  } else {
    result.message = job.input + ": " + error;
  }
  return result;
}

std::vector<Job> PlanJobs(const CompressOptions& options) {
  std::vector<Job> jobs;
  std::map<std::string, std::string> claimed;  // normalised output -> input that claims it
  for (const std::string& input : options.inputs) {
    Job job{input, OutputFor(options, input), {}};
    const std::string key = std::filesystem::absolute(job.output).lexically_normal().string();
    const auto [it, inserted] = claimed.emplace(key, input);
    if (!inserted) job.conflict = "its output " + job.output + " is already the output of " + it->second;
    jobs.push_back(job);
  }
  return jobs;
}

}  // namespace

int RunCompress(const std::vector<std::string>& arguments) {
  if (AsksForHelp(arguments)) {
    std::fputs(CompressUsage(), stdout);
    return kExitDone;
  }
  CompressOptions options = ParseCompressOptions(arguments);
  const std::vector<Job> jobs = PlanJobs(options);
  // Fewer inputs than jobs: the spare threads share each image's block rows.
  if (!jobs.empty() && jobs.size() < static_cast<size_t>(options.jobs)) {
    options.request.threads = static_cast<int32_t>(static_cast<size_t>(options.jobs) / jobs.size());
  }

  std::vector<JobResult> results(jobs.size());
  std::mutex reportLock;
  size_t nextToReport = 0;
  ProgressLine progress(jobs.size());
  std::atomic<size_t> nextJob{0};

  // Results are printed in input order whatever order the threads finish in.
  const auto worker = [&]() {
    for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
      JobResult result;
      try {
        result = RunJob(options, jobs[i]);
      } catch (const std::bad_alloc&) {
        result.ok = false;
        result.message = jobs[i].input + ": not enough memory for this image";
      } catch (const std::exception& failure) {
        // Out of memory for one large input fails that input, not the batch.
        result.ok = false;
        result.message = jobs[i].input + ": " + failure.what();
      }
      std::lock_guard<std::mutex> lock(reportLock);
      results[i] = std::move(result);
      results[i].finished = true;
      progress.Clear();
      for (; nextToReport < results.size() && results[nextToReport].finished; ++nextToReport) {
        const JobResult& done = results[nextToReport];
        for (const std::string& warning : done.warnings) {
          std::fprintf(stderr, "%s: %s\n", jobs[nextToReport].input.c_str(), warning.c_str());
        }
        std::fprintf(done.ok ? stdout : stderr, "%s\n", done.message.c_str());
        std::fflush(done.ok ? stdout : stderr);
      }
      progress.FileDone(results[i].pixels);
    }
  };
  const size_t threadCount = std::min(jobs.size(), static_cast<size_t>(options.jobs));
  std::vector<std::thread> threads;
  for (size_t t = 1; t < threadCount; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
  progress.Clear();

  size_t failed = 0;
  for (const JobResult& result : results) failed += result.ok ? 0 : 1;
  if (failed == 0) return kExitDone;
  std::fprintf(stderr, "%zu of %zu inputs failed\n", failed, results.size());
  return kExitSomeFailed;
}

}  // namespace quarn::cli
