// quarn compress: images to textures, many files at once on every core.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "command_line.h"
#include "commands.h"
#include "compress_job.h"
#include "compress_options.h"
#include "json_report.h"
#include "platform/platform.h"
#include "progress_line.h"
#include "usage_text.h"

namespace quarn::cli {

namespace {

std::string SidesText(int32_t width, int32_t height) { return std::to_string(width) + "x" + std::to_string(height); }

// The line a person reads for one input: "a.png -> a.dds (DXT1, 300x200
// resized to 256x256, 43832 bytes)", "a.png: skipped, a.dds is up to date",
// or "a.png: <why it failed>".
std::string ReportLine(const InputReport& report, bool mips) {
  const std::string target = mips ? report.output + "<level>.bmp" : report.output;
  switch (report.status) {
    case InputStatus::Converted: {
      const bool resized = report.sourceWidth != report.width || report.sourceHeight != report.height;
      return report.input + " -> " + target + " (" + report.format + ", " +
             (resized ? SidesText(report.sourceWidth, report.sourceHeight) + " resized to " : "") +
             SidesText(report.width, report.height) + ", " + std::to_string(report.bytes) + " bytes)";
    }
    case InputStatus::Skipped:
      return report.input + ": skipped, " + target + " is up to date";
    case InputStatus::Failed:
      break;
  }
  return report.input + ": " + report.error;
}

}  // namespace

int RunCompress(const std::vector<std::string>& arguments) {
  if (AsksForHelp(arguments)) {
    std::fputs(CompressUsage(), stdout);
    return kExitDone;
  }
  CompressOptions options = ParseCompressOptions(arguments);
  std::vector<std::string> notes;
  const std::vector<Job> jobs = PlanJobs(options, notes);
  for (const std::string& note : notes) std::fprintf(stderr, "%s\n", note.c_str());
  const bool mips = options.request.container == Container::Mips;
  // Fewer inputs than jobs: the spare threads share each image's block rows.
  if (!jobs.empty() && jobs.size() < static_cast<size_t>(options.jobs)) {
    options.request.threads = static_cast<int32_t>(static_cast<size_t>(options.jobs) / jobs.size());
  }

  std::vector<InputReport> reports(jobs.size());
  std::vector<bool> finished(jobs.size(), false);
  std::mutex reportLock;
  size_t nextToReport = 0;
  ProgressLine progress(jobs.size(), platform::IsTerminal(stderr));
  std::atomic<size_t> nextJob{0};

  // Results are printed in input order whatever order the threads finish in.
  const auto worker = [&]() {
    for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
      {
        std::lock_guard<std::mutex> lock(reportLock);
        progress.FileStarted(jobs[i].input);
      }
      JobOutcome outcome = RunJob(options, jobs[i]);
      std::lock_guard<std::mutex> lock(reportLock);
      reports[i] = std::move(outcome.report);
      finished[i] = true;
      progress.Clear();
      for (; nextToReport < reports.size() && finished[nextToReport]; ++nextToReport) {
        const InputReport& done = reports[nextToReport];
        for (const std::string& warning : done.warnings) {
          std::fprintf(stderr, "%s: %s\n", done.input.c_str(), warning.c_str());
        }
        const bool failed = done.status == InputStatus::Failed;
        // With --json standard output carries the report alone.
        if (failed || !options.json) std::fprintf(failed ? stderr : stdout, "%s\n", ReportLine(done, mips).c_str());
      }
      std::fflush(stdout);
      std::fflush(stderr);
      progress.FileDone(outcome.pixels);
    }
  };
  const size_t threadCount = std::max<size_t>(1, std::min(jobs.size(), static_cast<size_t>(options.jobs)));
  std::vector<std::thread> threads;
  for (size_t t = 1; t < threadCount; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
  progress.Clear();

  const BatchTotals totals = CountTotals(reports, progress.Seconds());
  if (options.json) std::fputs(JsonReport(reports, totals).c_str(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", SummaryLine(totals).c_str());
  return totals.failed == 0 ? kExitDone : kExitSomeFailed;
}

}  // namespace quarn::cli
