// quarn compare: how far apart two pictures are, per channel and overall.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "commands.h"
#include "file_info.h"
#include "picture_difference.h"
#include "picture_source.h"
#include "usage_text.h"

namespace quarn::cli {

namespace {

// Identical channels give an infinite PSNR, printed as "inf"; any other value gets two decimals,
// so 38.4567 prints as "38.46".
std::string PsnrText(double psnr) {
  if (std::isinf(psnr)) return "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", psnr);
  return text;
}

// RMSE always gets four decimals, so 1.5 prints as "1.5000".
std::string RmseText(double rmse) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", rmse);
  return text;
}

double ParseDecibels(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Any finite number strtod reads is taken, negatives and forms like "3e1" included; trailing
  // text, "inf", "nan" and an overflow to infinity fail.
  if (text.empty() || *end != '\0' || !std::isfinite(value)) {
    throw UsageError("--min-psnr takes a number of decibels, not '" + text + "'");
  }
  return value;
}

}  // namespace

int RunCompare(const std::vector<std::string>& arguments) {
  // Help is checked before parsing, so "--help" wins over an unknown option or a wrong count of
  // files.
  if (AsksForHelp(arguments)) {
    std::fputs(CompareUsage(), stdout);
    return kExitDone;
  }
  bool json = false;
  bool hasFloor = false;
  double floor = 0;
  int level = 0;
  std::vector<std::string> files;
  ArgumentList list(arguments);
  while (!list.Done()) {
    bool isOption = false;
    const std::string argument = list.Next(isOption);
    if (!isOption) {
      files.push_back(argument);
    } else if (argument == "--json") {
      json = true;
    } else if (argument == "--level") {
      // The level, 0 to 31, is handed unchanged to ReadAnyPicture for both files.
      level = ParseCount(argument, list.ValueOf(argument), 0, 31);
    } else if (argument == "--min-psnr") {
      floor = ParseDecibels(list.ValueOf(argument));
      hasFloor = true;
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  // Counted after the loop, so files and options may come in any order.
  if (files.size() != 2) throw UsageError("compare takes two files, " + std::to_string(files.size()) + " given");

  Picture pictures[2];
  for (int i = 0; i < 2; ++i) {
    std::string error;
    // Stops at the first unreadable file; the second is then not read.
    if (!ReadAnyPicture(files[i], pictures[i], error, uint32_t(level))) {
      std::fprintf(stderr, "%s: %s\n", files[i].c_str(), error.c_str());
      return kExitSomeFailed;
    }
  }
  // The sides must match before PictureDifference is called; a mismatch is an input failure with
  // exit code 1, not a usage error.
  if (pictures[0].width != pictures[1].width || pictures[0].height != pictures[1].height) {
    std::fprintf(stderr, "%s is %dx%d but %s is %dx%d; only pictures of the same sides can be compared\n",
                 files[0].c_str(), pictures[0].width, pictures[0].height, files[1].c_str(), pictures[1].width,
                 pictures[1].height);
    return kExitSomeFailed;
  }

  const std::vector<ChannelDifference> differences = PictureDifference(pictures[0], pictures[1]);
  if (json) {
    std::string out = "{\"a\": " + JsonString(files[0]) + ", \"b\": " + JsonString(files[1]) +
                      ", \"width\": " + std::to_string(pictures[0].width) +
                      ", \"height\": " + std::to_string(pictures[0].height);
    for (const ChannelDifference& d : differences) {
      // JSON has no infinity: identical channels get a PSNR of null.
      out += ", " + JsonString(d.name) + ": {\"rmse\": " + RmseText(d.rmse) +
             ", \"psnr\": " + (std::isinf(d.psnr) ? std::string("null") : PsnrText(d.psnr)) + "}";
    }
    std::printf("%s}\n", out.c_str());
  } else {
    std::printf("%s vs %s (%dx%d)\n", files[0].c_str(), files[1].c_str(), pictures[0].width, pictures[0].height);
    // The header uses the same column widths as each row below it.
    std::printf("  %-8s %10s %9s\n", "channel", "RMSE", "PSNR dB");
    for (const ChannelDifference& d : differences) {
      std::printf("  %-8s %10s %9s\n", d.name.c_str(), RmseText(d.rmse).c_str(), PsnrText(d.psnr).c_str());
    }
  }
  // The last difference is read as the overall one. The report is printed before the floor is
  // checked, and an infinite PSNR is never below a finite floor.
  const double overall = differences.back().psnr;
  if (hasFloor && overall < floor) {
    std::fprintf(stderr, "overall PSNR %s dB is below the floor of %s dB\n", PsnrText(overall).c_str(),
                 PsnrText(floor).c_str());
    return kExitSomeFailed;
  }
  return kExitDone;
}

}  // namespace quarn::cli
