/*
 * Maps the tool's containers to the codec's, checks whether a format and sides can be encoded, and
 * writes the result as one file or as one file per level. WriteTexture resets the byte count and
 * picks WriteSingleFile or WriteMipFiles. Both wrap each sink in CountingSink, so `bytesWritten`
 * sums every byte the codec emits. The single file is committed only after the codec returns Ok,
 * and the level files only together through OutputFileSet.
 */
#include "texture_writer.h"

#include <memory>

#include "atomic_file.h"
#include "output_file_set.h"
#include "quarn/codec.hpp"

namespace quarn::cli {

namespace {

// Passes bytes on and counts them, for the summary line.
class CountingSink final : public ByteSink {
 public:
  // Holds references only, so the target sink and the counter must outlive this object.
  CountingSink(ByteSink& target, uint64_t& count) : target_(target), count_(count) {}
  void Write(const void* data, size_t byteCount) override {
    target_.Write(data, byteCount);
    count_ += byteCount;
  }

 private:
  ByteSink& target_;
  uint64_t& count_;
};

std::string LevelFileName(const std::string& prefix, int32_t level) {
  // For example, the prefix "tree_" and level 2 give "tree_2.bmp", the same naming that
  // MipFileNames reads back.
  return prefix + std::to_string(level) + ".bmp";
}

quarn::Container CodecContainer(Container container) {
  switch (container) {
    case Container::Dds:
      return quarn::Container::Dds;
    case Container::Fs70:
      return quarn::Container::Fs70;
    case Container::Ace:
      return quarn::Container::Ace;
    case Container::Mips:
      return quarn::Container::MipFiles;
  }
  // Reached only for a value outside the enum.
  return quarn::Container::Dds;
}

ImageView ViewOf(const Picture& picture) {
  ImageView view;
  view.pixels = picture.bgra.data();
  view.width = picture.width;
  view.height = picture.height;
  // Four planes of BGRA bytes, with the row stride taken from the picture.
  view.planes = 4;
  view.rowBytes = static_cast<int32_t>(picture.RowBytes());
  return view;
}

EncodeOptions OptionsFor(const TextureRequest& request) {
  EncodeOptions options;
  options.format = request.format;
  options.dither = request.dither;
  options.threads = request.threads;
  return options;
}

WriteOptions WriteOptionsFor(const TextureRequest& request) {
  WriteOptions options;
  options.fs70MipHeader = request.mipHeader;
  return options;
}

bool ReportStatus(Status status, std::string& error) {
  if (status == Status::Ok) return true;
  error = std::string("the codec refused the image (") + StatusText(status) + ")";
  return false;
}

// DDS, FS70 and ACE: one file.
bool WriteSingleFile(const Picture& picture, const TextureRequest& request, const std::string& output,
                     uint64_t& bytesWritten, std::string& error) {
  AtomicFile file;
  // The file is opened before encoding so that the codec streams straight into it. Commit is
  // skipped whenever the codec refuses.
  if (!file.Open(output, error)) return false;
  CountingSink counted(file, bytesWritten);
  const Status status = EncodeToContainer(ViewOf(picture), OptionsFor(request), CodecContainer(request.container),
                                          counted, WriteOptionsFor(request));
  if (!ReportStatus(status, error)) return false;
  return file.Commit(error);
}

// One FS70 file per level; each header declares its own level's sides. The
// levels appear together or not at all, and a failed run leaves the level
// files of an earlier run as they were.
bool WriteMipFiles(const Picture& picture, const TextureRequest& request, const std::string& prefix,
                   uint64_t& bytesWritten, std::string& error) {
  OutputFileSet files;
  bool opened = true;
  // After the first failed Add, every later level also gets nullptr, and `error` keeps the name of
  // the file that failed. The lambda captures locals by reference and is used only within the
  // EncodeToContainer call below.
  const LevelSinkOpener openLevel = [&](int32_t level) -> std::unique_ptr<ByteSink> {
    if (!opened) return nullptr;
    ByteSink* file = files.Add(LevelFileName(prefix, level), error);
    if (!file) {
      opened = false;
      return nullptr;
    }
    return std::make_unique<CountingSink>(*file, bytesWritten);
  };
  const Status status = EncodeToContainer(ViewOf(picture), OptionsFor(request), quarn::Container::MipFiles, openLevel);
  // This is tested before the status so that ReportStatus cannot replace the file message with the
  // codec's wording.
  if (!opened) return false;  // `error` names the file that could not be created
  if (!ReportStatus(status, error)) return false;
  return files.Commit(error);
}

}  // namespace

bool ContainerTakesFormat(Container container, int32_t format, std::string& error) {
  // The codec alone decides; the switch below only chooses the message.
  if (quarn::ContainerTakesFormat(CodecContainer(container), format)) return true;
  switch (container) {
    case Container::Dds:
      break;
    case Container::Fs70:
    case Container::Mips:
      error = std::string("the ") + ContainerName(container) + " container has no header for " + FormatName(format) +
              " (it takes dxt1, dxt1a, dxt3, 4444, 1555, 565 and 8888); use --container dds";
      break;
    case Container::Ace:
      error = "the ace container holds dxt1 or dxt1a only, not " + FormatName(format);
      break;
  }
  return false;
}

bool CheckEncodable(int32_t format, int32_t width, int32_t height, std::string& error) {
  const std::string sides = std::to_string(width) + "x" + std::to_string(height);
  switch (quarn::CheckEncodable(format, width, height)) {
    case Status::Ok:
      return true;
    case Status::SideOutOfRange:
      error = "sides of at most " + std::to_string(kMaxImageSide) + " pixels are supported, the image is " + sides;
      return false;
    case Status::SidesNotPowerOfTwo:
      error = FormatName(format) + " needs power-of-two sides, the image is " + sides;
      return false;
    case Status::LevelTooLarge:
      error = "the image is too large for " + FormatName(format) + " (" + sides + ", first level above 2 GiB)";
      return false;
    // Covers every other status, including a format code the codec does not know.
    default:
      error = "unknown format code " + std::to_string(format);
      return false;
  }
}

std::vector<std::string> OutputFiles(Container container, const std::string& output, int32_t width,
                                     int32_t height) {
  // Only the mip container has several outputs: `output` then serves as the prefix, with one name
  // per level as MipLevelCount counts them.
  if (container != Container::Mips) return {output};
  std::vector<std::string> files;
  const int32_t levels = MipLevelCount(width, height);
  for (int32_t level = 0; level < levels; ++level) files.push_back(LevelFileName(output, level));
  return files;
}

bool WriteTexture(const Picture& picture, const TextureRequest& request, const std::string& output,
                  uint64_t& bytesWritten, std::string& error) {
  // Reset here so that the count covers only this call.
  bytesWritten = 0;
  if (request.container == Container::Mips) return WriteMipFiles(picture, request, output, bytesWritten, error);
  return WriteSingleFile(picture, request, output, bytesWritten, error);
}

}  // namespace quarn::cli
