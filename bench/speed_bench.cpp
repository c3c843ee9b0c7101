// Speed of one texture beside plain references, each figure a ratio from
// one run of this program:
//   - one 4096x4096 DXT1 texture (whole chain) on 2 threads against 1,
//   - the pixel formats 8888 and 565 (whole chain, with and without dither)
//     against memcpy of the source into a buffer already in use, and their
//     cost per pixel from 256x256 to 4096x4096,
//   - Read_DDS of 2048x2048 DXT1, DXT5 and 8888 files against Pillow
//     (Debian's python3-pil, run as a black box) opening and loading the
//     same files.
//   quarn_speed_bench [repeats] [corpus dir]
// Every time is the fastest of `repeats` runs (default 3), and the runs of
// the two sides of a ratio alternate, so that other load on a shared machine
// falls on both alike.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quarn/codec.hpp"
#include "quarn/quarn.h"
#include "support/corpus_images.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& run) {
  const Clock::time_point start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest time of each side, the runs alternating.
void Alternate(int repeats, const std::function<void()>& first, const std::function<void()>& second, double& bestFirst,
               double& bestSecond) {
  bestFirst = bestSecond = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const double a = Seconds(first);
    const double b = Seconds(second);
    if (a < bestFirst) bestFirst = a;
    if (b < bestSecond) bestSecond = b;
  }
}

// A side x side picture of four bytes per pixel tiled from a 512x512 corpus
// image.
std::vector<uint8_t> Tiled(const quarn::RgbaImage& tile, int32_t side) {
  std::vector<uint8_t> out(static_cast<size_t>(side) * side * 4);
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const uint32_t p = tile.pixels()[static_cast<size_t>(y % tile.height) * tile.width + x % tile.width];
      std::memcpy(&out[(static_cast<size_t>(y) * side + x) * 4], &p, 4);
    }
  }
  return out;
}

quarn::ImageView ViewOf(const std::vector<uint8_t>& pixels, int32_t side) {
  quarn::ImageView view;
  view.pixels = pixels.data();
  view.width = side;
  view.height = side;
  return view;
}

void EncodeChain(const std::vector<uint8_t>& pixels, int32_t side, int32_t format, bool dither, int32_t threads) {
  quarn::EncodeOptions options;
  options.format = format;
  options.dither = dither;
  options.threads = threads;
  // A sink that only looks at the bytes, as a host that streams them would.
  volatile uint8_t seen = 0;
  const quarn::Status status = quarn::EncodeTexture(
      ViewOf(pixels, side), options, [&seen](const uint8_t* bytes, int32_t, int32_t count) { seen = bytes[count - 1]; });
  if (status != quarn::Status::Ok) std::fprintf(stderr, "encode failed: %s\n", quarn::StatusText(status));
}

void ThreadsTable(const quarn::RgbaImage& tile, int repeats) {
  const int32_t side = 4096;
  const std::vector<uint8_t> pixels = Tiled(tile, side);
  double one = 0.0;
  double two = 0.0;
  // Processor time of the whole process beside the wall time: with two
  // threads at work it runs at up to twice the wall time.
  double oneCpu = 0.0;
  double twoCpu = 0.0;
  Alternate(
      repeats,
      [&] {
        const std::clock_t start = std::clock();
        EncodeChain(pixels, side, quarn::FormatDXT1, false, 1);
        oneCpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      },
      [&] {
        const std::clock_t start = std::clock();
        EncodeChain(pixels, side, quarn::FormatDXT1, false, 2);
        twoCpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      },
      one, two);
  std::printf("\n| 4096x4096 DXT1, whole chain | 1 thread | 2 threads | 2 threads / 1 thread |\n|---|---|---|---|\n");
  std::printf("| wall time (s) | %.2f | %.2f | %.2f |\n", one, two, two / one);
  std::printf("| processor time of the last run (s) | %.2f | %.2f | |\n", oneCpu, twoCpu);
}

void PixelFormatTable(const quarn::RgbaImage& tile, int repeats) {
  std::printf("\n| pixel format, whole chain | side | call (ms) | memcpy of the source (ms) | call / memcpy | ns per source pixel |\n"
              "|---|---|---|---|---|---|\n");
  for (int32_t side : {256, 1024, 4096}) {
    const std::vector<uint8_t> pixels = Tiled(tile, side);
    std::vector<uint8_t> copy(pixels.size(), 1);  // touched before the timing
    for (int32_t format : {quarn::Format8888, quarn::Format565}) {  // 8888, 565
      for (bool dither : {false, true}) {
        // Small sides run many times per timing so that the clock resolves them.
        const int inner = side <= 256 ? 50 : side <= 1024 ? 4 : 1;
        double call = 0.0;
        double copyTime = 0.0;
        Alternate(repeats, [&] { for (int i = 0; i < inner; ++i) EncodeChain(pixels, side, format, dither, 1); },
                  [&] { for (int i = 0; i < inner; ++i) std::memcpy(copy.data(), pixels.data(), pixels.size()); },
                  call, copyTime);
        call /= inner;
        copyTime /= inner;
        std::printf("| %s%s | %d | %.2f | %.2f | %.1f | %.2f |\n", format == quarn::Format8888 ? "8888" : "565",
                    dither ? " dithered" : "", side, call * 1e3, copyTime * 1e3, call / copyTime,
                    call * 1e9 / (static_cast<double>(side) * side));
      }
    }
  }
}

// Pillow's time to open and load `path`, fastest of `repeats`, from a
// Python process of its own (only the loading is timed); Debian's own
// python3, where python3-pil installs, whatever a PATH puts first.
double PillowSeconds(const std::string& path, int repeats) {
  const std::string command =
      "/usr/bin/python3 -c \"import sys,time\nfrom PIL import Image\nbest=1e300\nfor _ in range(" + std::to_string(repeats) +
      "):\n t=time.perf_counter(); im=Image.open(sys.argv[1]); im.load(); best=min(best,time.perf_counter()-t)\n"
      "print(best)\" '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1.0;
  double seconds = -1.0;
  if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
  pclose(pipe);
  return seconds;
}

void ReadTable(const quarn::RgbaImage& tile, int repeats) {
  const int32_t side = 2048;
  const std::vector<uint8_t> pixels = Tiled(tile, side);
  std::printf("\n| Read_DDS, 2048x2048 | Read_DDS (ms) | Pillow open + load (ms) | Read_DDS / Pillow |\n|---|---|---|---|\n");
  const struct {
    const char* name;
    int32_t format;
  } kinds[] = {{"DXT1", quarn::FormatDXT1}, {"DXT5", quarn::FormatDXT5}, {"8888", quarn::Format8888}};
  for (const auto& kind : kinds) {
    const std::string path = std::string("quarn_speed_bench_") + kind.name + ".dds";
    DXTcompress(pixels.data(), side, side, kind.format, 0, 0, 4, nullptr, path.c_str());
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
      ReadDdsResult result{};
      const double t = Seconds([&] { Read_DDS(path.c_str(), &result); });
      std::free(result.rgbPixels);
      if (t < best) best = t;
    }
    const double pillow = PillowSeconds(path, repeats);
    if (pillow > 0.0) {
      std::printf("| %s | %.2f | %.2f | %.2f |\n", kind.name, best * 1e3, pillow * 1e3, best / pillow);
    } else {
      std::printf("| %s | %.2f | (python3-pil missing) | |\n", kind.name, best * 1e3);
    }
    std::remove(path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::string corpus = argc > 2 ? argv[2] : QUARN_CORPUS_DIR;
  const std::unique_ptr<quarn::RgbaImage> tile = quarn::test::LoadCorpusImage(corpus, "astronaut_512");
  if (!tile) {
    std::fprintf(stderr, "astronaut_512 not found in %s\n", corpus.c_str());
    return 1;
  }
  ThreadsTable(*tile, repeats);
  PixelFormatTable(*tile, repeats);
  ReadTable(*tile, repeats);
  return 0;
}
