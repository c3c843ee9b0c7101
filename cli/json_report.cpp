/*
 * Turns the per-input reports of a compress run into the --json document and a one-line summary.
 * CountTotals tallies the statuses into BatchTotals together with the run's time. JsonReport
 * writes each input as one object per line, followed by the totals, and SummaryLine gives the same
 * totals as text. Every text value passes through JsonString, and sides or counts that are not
 * positive become null.
 */
#include "json_report.h"

#include <cstdio>

#include "file_info.h"

namespace quarn::cli {

namespace {

const char* StatusName(InputStatus status) {
  switch (status) {
    case InputStatus::Converted:
      return "converted";
    case InputStatus::Skipped:
      return "skipped";
    case InputStatus::Failed:
      return "failed";
  }
  // A status outside the three enum values is named failed, so the function never hands a null
  // pointer to the concatenation.
  return "failed";
}

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  // A separator goes before every element but the first: two texts give ["a", "b"], none give [].
  for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + JsonString(texts[i]);
  return out + "]";
}

// A side or count that is known, or null.
std::string JsonNumberOrNull(int64_t value) { return value > 0 ? std::to_string(value) : "null"; }

std::string Seconds(double seconds) {
  char text[32];
  // Three decimals, so 4.2 seconds is written 4.200; snprintf truncates rather than overrun the
  // 32-byte buffer.
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string InputJson(const InputReport& report) {
  // The error text is written only for a failed input; a converted or skipped input gets null even
  // when report.error holds text.
  const bool failed = report.status == InputStatus::Failed;
  return "{\"input\": " + JsonString(report.input) + ", \"status\": \"" + StatusName(report.status) +
         "\", \"output\": " + JsonString(report.output) + ", \"files\": " + JsonStrings(report.files) +
         ", \"format\": " + JsonString(report.format) + ", \"container\": " + JsonString(report.container) +
         ", \"sourceWidth\": " + JsonNumberOrNull(report.sourceWidth) +
         ", \"sourceHeight\": " + JsonNumberOrNull(report.sourceHeight) +
         ", \"width\": " + JsonNumberOrNull(report.width) + ", \"height\": " + JsonNumberOrNull(report.height) +
         ", \"levels\": " + JsonNumberOrNull(report.levels) + ", \"bytes\": " + std::to_string(report.bytes) +
         ", \"warnings\": " + JsonStrings(report.warnings) +
         ", \"error\": " + (failed ? JsonString(report.error) : std::string("null")) + "}";
}

}  // namespace

BatchTotals CountTotals(const std::vector<InputReport>& reports, double seconds) {
  BatchTotals totals;
  for (const InputReport& report : reports) {
    switch (report.status) {
      case InputStatus::Converted:
        ++totals.converted;
        break;
      case InputStatus::Skipped:
        ++totals.skipped;
        break;
      case InputStatus::Failed:
        ++totals.failed;
        break;
    }
  }
  totals.seconds = seconds;
  return totals;
}

std::string JsonReport(const std::vector<InputReport>& reports, const BatchTotals& totals) {
  std::string out = "{\"inputs\": [";
  // Each object starts on its own line, indented by two spaces, with the comma ending the line
  // before; an empty list stays [] on one line.
  for (size_t i = 0; i < reports.size(); ++i) out += std::string(i ? ",\n  " : "\n  ") + InputJson(reports[i]);
  out += reports.empty() ? "]" : "\n]";
  out += ", \"converted\": " + std::to_string(totals.converted) + ", \"skipped\": " +
         std::to_string(totals.skipped) + ", \"failed\": " + std::to_string(totals.failed) +
         ", \"seconds\": " + Seconds(totals.seconds) + "}\n";
  return out;
}

std::string SummaryLine(const BatchTotals& totals) {
  char seconds[32];
  // One decimal here against three in the JSON: 4.213 seconds shows as 4.2 here and as 4.213 in
  // the report.
  std::snprintf(seconds, sizeof seconds, "%.1f", totals.seconds);
  return std::to_string(totals.converted) + " converted, " + std::to_string(totals.skipped) + " skipped, " +
         std::to_string(totals.failed) + " failed in " + seconds + " s";
}

}  // namespace quarn::cli
