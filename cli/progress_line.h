// The one-line progress report of a batch, drawn on standard error when that
// is a terminal: files done of the total, megapixels per second, the time
// left and the file being converted.
#ifndef QUARN_CLI_PROGRESS_LINE_H
#define QUARN_CLI_PROGRESS_LINE_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn::cli {

class ProgressLine {
 public:
  // `shown`: whether to draw at all (standard error is a terminal).
  ProgressLine(size_t total, bool shown);

  // Names the file being converted and redraws the line.
  void FileStarted(const std::string& name);
  // Records one finished (or skipped, or failed) file of `pixels` pixels and
  // redraws the line.
  void FileDone(uint64_t pixels);
  // Removes the line, so that a message can be printed in its place; the
  // next FileStarted or FileDone draws it again.
  void Clear();
  // Seconds since the batch started.
  double Seconds() const;

  // The text of the line (without the terminal controls), for a batch at
  // `seconds` with `done` of `total` files and `pixels` pixels converted.
  static std::string Text(size_t done, size_t total, uint64_t pixels, double seconds, const std::string& current);

 private:
  void Draw();

  bool shown_;
  size_t total_;
  size_t done_ = 0;
  uint64_t pixels_ = 0;
  std::string current_;
  size_t drawnLength_ = 0;  // of the line on the terminal now; 0 when none
  std::chrono::steady_clock::time_point start_;
};

}  // namespace quarn::cli

#endif
