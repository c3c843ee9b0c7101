// libFuzzer target: the C++ front door with whatever a host may pass: any
// format code, sides, planes, row distance, container and options, and any
// pixels. The image buffer is exactly as long as the rows the view describes,
// so a read past them is caught. Findings:
//  - a call accepted although CheckEncodable, the planes or the container
//    refuse it, or refused although all of them accept it;
//  - bytes written by a refused call;
//  - an accepted call whose bytes differ from encoding the levels first and
//    writing them afterwards (WriteTexture over EncodeTexture).
//
// Input: 8 bytes of parameters, then the pixels.
//   0 format (9 to 20)   1 width   2 height (below 200 as given; from 200 on,
//   a side the codec refuses)   3 planes (2 to 5)   4 row padding (0 to 7)
//   5 container   6 options (dither, one-bit alpha, FS70 mip header, any format)
//   7 unused
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "quarn/codec.hpp"

namespace {

class MemorySink final : public quarn::ByteSink {
 public:
  explicit MemorySink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Write(const void* data, size_t byteCount) override {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + byteCount);
  }

 private:
  std::vector<uint8_t>& bytes_;
};

// All level files one after another, each behind its level number.
quarn::LevelSinkOpener Concatenating(std::vector<uint8_t>& bytes) {
  return [&bytes](int32_t level) -> std::unique_ptr<quarn::ByteSink> {
    bytes.push_back(static_cast<uint8_t>(level));
    return std::make_unique<MemorySink>(bytes);
  };
}

int32_t SideOf(uint8_t byte) {
  static constexpr int32_t kRefused[] = {0, -1, quarn::kMaxImageSide + 1, std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min()};
  return byte < 200 ? byte : kRefused[(byte - 200) % 5];
}

quarn::Status Write(quarn::Container container, const quarn::EncodedTexture& texture, std::vector<uint8_t>& out,
                    const quarn::WriteOptions& options) {
  MemorySink sink(out);
  return container == quarn::Container::MipFiles ? quarn::WriteTexture(container, texture, Concatenating(out), options)
                                                 : quarn::WriteTexture(container, texture, sink, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  quarn::EncodeOptions options;
  options.format = 9 + data[0] % 12;
  options.dither = (data[6] & 1) != 0;
  options.oneBitAlpha = static_cast<quarn::OneBitAlpha>((data[6] >> 1) % 3);
  quarn::WriteOptions writeOptions;
  writeOptions.fs70MipHeader = (data[6] & 8) != 0;
  writeOptions.anyFormat = (data[6] & 16) != 0;
  const auto container = static_cast<quarn::Container>(data[5] % 4);

  quarn::ImageView view;
  view.width = SideOf(data[1]);
  view.height = SideOf(data[2]);
  view.planes = 2 + data[3] % 4;
  const int32_t padding = data[4] % 8;

  // The rows the view describes, filled from the input and then zeros.
  std::vector<uint8_t> pixels;
  const bool drawable = view.width > 0 && view.height > 0 && view.width < 200 && view.height < 200;
  if (drawable) {
    view.rowBytes = view.width * view.planes + padding;
    pixels.assign(static_cast<size_t>(view.rowBytes) * static_cast<size_t>(view.height - 1) +
                      static_cast<size_t>(view.width * view.planes),
                  0);
    std::memcpy(pixels.data(), data + 8, std::min(pixels.size(), size - 8));
    view.pixels = pixels.data();
  } else if (size > 8) {
    view.pixels = data + 8;  // refused before any pixel is read
  }

  const bool accepted = view.pixels != nullptr && (view.planes == 3 || view.planes == 4) &&
                        quarn::CheckEncodable(options.format, view.width, view.height) == quarn::Status::Ok &&
                        (writeOptions.anyFormat || quarn::ContainerTakesFormat(container, options.format));

  std::vector<uint8_t> streamed;
  MemorySink sink(streamed);
  const quarn::Status status =
      container == quarn::Container::MipFiles
          ? quarn::EncodeToContainer(view, options, container, Concatenating(streamed), writeOptions)
          : quarn::EncodeToContainer(view, options, container, sink, writeOptions);
  if ((status == quarn::Status::Ok) != accepted) std::abort();
  if (!accepted) {
    if (!streamed.empty()) std::abort();
    return 0;
  }

  quarn::EncodedTexture texture;
  if (quarn::EncodeTexture(view, options, texture) != quarn::Status::Ok) std::abort();
  std::vector<uint8_t> written;
  if (Write(container, texture, written, writeOptions) != quarn::Status::Ok || written != streamed) std::abort();
  return 0;
}
