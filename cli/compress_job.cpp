#include "compress_job.h"

#include <exception>
#include <filesystem>
#include <map>
#include <new>

#include "alpha_report.h"
#include "codec/core/level_size.h"
#include "declared_size.h"
#include "folder_walk.h"
#include "format_names.h"
#include "image_file.h"
#include "path_names.h"
#include "picture_resize.h"
#include "picture_source.h"
#include "platform/platform.h"
#include "texture_sides.h"
#include "texture_writer.h"

namespace quarn::cli {

namespace {

namespace fs = std::filesystem;

// Where one input's texture goes: -o as given, else beside the input or in
// --out-dir with the container's extension; an image found in an input
// folder goes to the same place under --out-dir. The mip container takes a
// prefix; by default "<name>_" so that the level files read name_0.bmp,
// name_1.bmp, ...
std::string OutputFor(const CompressOptions& options, const std::string& input, const std::string& relative) {
  if (!options.output.empty()) return options.output;
  const bool mips = options.request.container == Container::Mips;
  const std::string extension = mips ? "" : ContainerExtension(options.request.container);
  std::string base;
  if (!relative.empty()) {
    base = platform::PathText((platform::FilesystemPath(options.outFolder) / platform::FilesystemPath(relative))
                                  .replace_extension(platform::FilesystemPath(extension)));
  } else if (options.outFolder.empty()) {
    base = ReplaceExtension(input, extension);
  } else {
    base = InFolder(options.outFolder, input, extension);
  }
  return mips ? base + "_" : base;
}

bool MergeAlpha(const std::string& alphaPath, uint64_t maxPixels, Picture& picture, std::string& error) {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> grey;
  if (!CheckReadable(alphaPath, error) || !CheckDeclaredSize(alphaPath, maxPixels, error) ||
      !ReadGreyFile(alphaPath, width, height, grey, error, maxPixels)) {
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

// Whether every output file exists and was written after the input last
// changed: what --skip-existing leaves alone.
bool OutputsUpToDate(const std::vector<std::string>& files, const std::string& input) {
  const platform::PathStatus source = platform::QueryPath(input);
  for (const std::string& file : files) {
    const platform::PathStatus output = platform::QueryPath(file);
    if (output.kind != platform::PathKind::File || output.modified <= source.modified) return false;
  }
  return true;
}

// An output may not replace its input, nor, without --force, a file that
// exists; with --skip-existing an existing output is out of date by now and
// is replaced.
bool CheckOutputs(const CompressOptions& options, const Job& job, const std::vector<std::string>& files,
                  std::string& error) {
  for (const std::string& file : files) {
    if (SameFile(file, job.input)) {
      error = "the output " + file + " would replace the input; choose another name with -o or --out-dir";
      return false;
    }
    if (!options.force && !options.skipExisting && platform::PathExists(file)) {
      error = file + " exists; use --force to overwrite it, or --skip-existing";
      return false;
    }
  }
  return true;
}

// The output's folder under --out-dir, made when missing (the folder itself
// and the mirrored tree of an input folder). An -o into a folder that does
// not exist fails instead: a typing error there should not create folders.
bool MakeOutputFolder(const std::string& output, std::string& error) {
  const fs::path folder = platform::FilesystemPath(output).parent_path();
  if (folder.empty() || platform::CreateFolders(platform::PathText(folder))) return true;
  error = "cannot create the folder " + platform::PathText(folder);
  return false;
}

// Brings the picture to `width` x `height` unless it has those sides.
bool ResizeTo(Picture& picture, int32_t width, int32_t height, std::string& error) {
  if (width == picture.width && height == picture.height) return true;
  Picture resized;
  if (!ResizePicture(picture, width, height, resized, error)) return false;
  picture = std::move(resized);
  return true;
}

// Alpha that the format cannot keep is a warning, or with --strict a failure.
bool CheckAlphaKept(const CompressOptions& options, const Picture& picture, InputReport& report,
                    std::string& error) {
  if (FormatKeepsAlpha(options.request.format) || !HasTransparentPixel(picture)) return true;
  const std::string message = "has alpha; " + AlphaLossAdvice(options.request.format);
  if (options.strict) {
    error = message + " (--strict)";
    return false;
  }
  report.warnings.push_back(message);
  return true;
}

// Everything after the planning: read, resize, check, write. False with
// `error` set when the input fails; `report.status` tells a skip.
bool Convert(const CompressOptions& options, const Job& job, JobOutcome& outcome, std::string& error) {
  InputReport& report = outcome.report;
  const Container container = options.request.container;
  // Outputs whose names do not depend on the image are checked before it is read.
  if (options.skipExisting && container != Container::Mips && OutputsUpToDate({job.output}, job.input)) {
    report.status = InputStatus::Skipped;
    report.files = {job.output};
    return true;
  }
  Picture picture;
  if (!ReadAnyPicture(job.input, picture, error, 0, options.maxPixels)) return false;
  report.sourceWidth = picture.width;
  report.sourceHeight = picture.height;
  if (!options.alphaPath.empty() && !MergeAlpha(options.alphaPath, options.maxPixels, picture, error)) return false;
  int32_t width = picture.width;
  int32_t height = picture.height;
  if (options.resize.Any()) TargetSides(options.resize, picture.width, picture.height, width, height);
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > options.maxPixels) {
    error = "resizing to " + std::to_string(width) + "x" + std::to_string(height) + " would make more pixels than " +
            "--max-pixels allows (" + std::to_string(options.maxPixels) + ")";
    return false;
  }
  report.width = width;
  report.height = height;
  report.levels = MipLevelCount(width, height);
  const std::vector<std::string> files = OutputFiles(container, job.output, width, height);
  if (options.skipExisting && container == Container::Mips && OutputsUpToDate(files, job.input)) {
    report.status = InputStatus::Skipped;
    report.files = files;
    return true;
  }
  if (!CheckTextureSides(options.request.format, container, width, height, options.resize.Any(), error) ||
      !CheckEncodable(options.request.format, width, height, error) || !CheckOutputs(options, job, files, error) ||
      !ResizeTo(picture, width, height, error) || !CheckAlphaKept(options, picture, report, error)) {
    return false;
  }
  if (options.alphaThreshold >= 0) CutAlpha(picture, options.alphaThreshold);
  // BMP-based containers store the bottom row first, like every BMP.
  if (container == Container::Fs70 || container == Container::Mips) FlipRows(picture);
  outcome.pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if ((!options.outFolder.empty() && !MakeOutputFolder(job.output, error)) ||
      !WriteTexture(picture, options.request, job.output, report.bytes, error)) {
    return false;
  }
  report.status = InputStatus::Converted;
  report.files = files;
  return true;
}

}  // namespace

std::vector<Job> PlanJobs(const CompressOptions& options, std::vector<std::string>& notes) {
  // The output folder is left out of a walk of an input folder that holds it.
  const std::string outFolder = options.outFolder.empty() ? "" : platform::ResolvedPath(options.outFolder);
  std::vector<Job> jobs;
  std::map<std::string, std::string> claimed;  // normalised output -> input that claims it
  const auto add = [&](const std::string& input, const std::string& relative) {
    Job job{input, OutputFor(options, input, relative), {}};
    const std::string key = platform::PathText(fs::absolute(platform::FilesystemPath(job.output)).lexically_normal());
    const auto [it, inserted] = claimed.emplace(key, input);
    if (!inserted) job.conflict = "its output " + job.output + " is already the output of " + it->second;
    jobs.push_back(job);
  };
  for (const std::string& input : options.inputs) {
    if (!options.recursive || platform::QueryPath(input).kind != platform::PathKind::Folder) {
      add(input, "");
      continue;
    }
    FolderWalk walk;
    if (!WalkImageFolder(input, outFolder, walk)) {
      jobs.push_back({input, "", "the folder cannot be listed"});
      continue;
    }
    for (const FoundImage& image : walk.images) add(image.path, image.relative);
    notes.insert(notes.end(), walk.notes.begin(), walk.notes.end());
  }
  return jobs;
}

JobOutcome RunJob(const CompressOptions& options, const Job& job) {
  JobOutcome outcome;
  InputReport& report = outcome.report;
  report.input = job.input;
  report.output = job.output;
  report.format = FormatName(options.request.format);
  report.container = ContainerName(options.request.container);
  std::string error;
  try {
    if (!job.conflict.empty()) {
      error = job.conflict;
    } else if (Convert(options, job, outcome, error)) {
      return outcome;
    }
  } catch (const std::bad_alloc&) {
    // Out of memory for one large input fails that input, not the batch.
    error = "not enough memory for this image";
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  report.status = InputStatus::Failed;
  report.error = error;
  report.files.clear();
  report.bytes = 0;
  return outcome;
}

}  // namespace quarn::cli
