// What `quarn compress` did with each input, as the --json report shows it.
#ifndef QUARN_CLI_JSON_REPORT_H
#define QUARN_CLI_JSON_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::cli {

enum class InputStatus { Converted, Skipped, Failed };

struct InputReport {
  std::string input;
  InputStatus status = InputStatus::Failed;
  std::string output;              // the output (for the mip container, the prefix of its files)
  std::vector<std::string> files;  // the files written or up to date; empty when the input failed
  std::string format;              // "DXT1", "565", ...
  std::string container;           // "dds", "fs70", "ace", "mips"
  int32_t sourceWidth = 0;         // the image as read; 0 when it was not read
  int32_t sourceHeight = 0;
  int32_t width = 0;  // the texture's first level (after resizing); 0 when unknown
  int32_t height = 0;
  int32_t levels = 0;  // mip levels from the first down to 1x1
  uint64_t bytes = 0;  // bytes written, all files together
  std::vector<std::string> warnings;
  std::string error;  // why it failed
};

struct BatchTotals {
  size_t converted = 0;
  size_t skipped = 0;
  size_t failed = 0;
  double seconds = 0.0;
};

BatchTotals CountTotals(const std::vector<InputReport>& reports, double seconds);

// The whole report: {"inputs": [...], "converted": n, "skipped": n,
// "failed": n, "seconds": s}, one input per line.
std::string JsonReport(const std::vector<InputReport>& reports, const BatchTotals& totals);

// "12 converted, 3 skipped, 1 failed in 4.2 s"
std::string SummaryLine(const BatchTotals& totals);

}  // namespace quarn::cli

#endif
