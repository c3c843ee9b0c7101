#include "progress_line.h"

#include <cstdio>

namespace quarn::cli {

namespace {

// The line stays within 79 columns so that it never wraps on a common
// terminal; a long file name keeps its end, which tells the most.
constexpr size_t kLineColumns = 79;

std::string Duration(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

ProgressLine::ProgressLine(size_t total, bool shown)
    : shown_(shown), total_(total), start_(std::chrono::steady_clock::now()) {}

double ProgressLine::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string ProgressLine::Text(size_t done, size_t total, uint64_t pixels, double seconds,
                               const std::string& current) {
  const double megapixelsPerSecond = seconds > 0 ? static_cast<double>(pixels) / 1e6 / seconds : 0.0;
  // Time left from the pace so far, once there is a pace to go by.
  const std::string left =
      done > 0 ? Duration(seconds / static_cast<double>(done) * static_cast<double>(total - done)) : "-:--";
  char head[96];
  std::snprintf(head, sizeof head, "%zu/%zu files, %.1f MP/s, %s left", done, total, megapixelsPerSecond,
                left.c_str());
  std::string line = head;
  if (current.empty() || line.size() + 10 >= kLineColumns) return line;
  const size_t room = kLineColumns - line.size() - 2;
  line += ", ";
  line += current.size() <= room ? current : "..." + current.substr(current.size() - (room - 3));
  return line;
}

void ProgressLine::FileStarted(const std::string& name) {
  current_ = name;
  Draw();
}

void ProgressLine::FileDone(uint64_t pixels) {
  ++done_;
  pixels_ += pixels;
  if (done_ == total_) current_.clear();
  Draw();
}

// Spaces rather than terminal control codes wipe what is left of a longer
// line, so that every console shows it right.
void ProgressLine::Draw() {
  if (!shown_) return;
  const std::string line = Text(done_, total_, pixels_, Seconds(), current_);
  const size_t wipe = drawnLength_ > line.size() ? drawnLength_ - line.size() : 0;
  std::fprintf(stderr, "\r%s%*s", line.c_str(), static_cast<int>(wipe), "");
  std::fflush(stderr);
  drawnLength_ = line.size();
}

void ProgressLine::Clear() {
  if (drawnLength_ == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnLength_), "");
  std::fflush(stderr);
  drawnLength_ = 0;
}

}  // namespace quarn::cli
