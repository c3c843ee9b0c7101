// One input of `quarn compress`: where its texture goes, and converting it.
#ifndef QUARN_CLI_COMPRESS_JOB_H
#define QUARN_CLI_COMPRESS_JOB_H

#include <cstdint>
#include <string>
#include <vector>

#include "compress_options.h"
#include "json_report.h"

namespace quarn::cli {

struct Job {
  std::string input;
  std::string output;    // the file, or for the mip container the prefix of the level files
  std::string conflict;  // set when another input already claims the same output
};

// The inputs in order, folders (-r) expanded to the images under them, each
// with its output. Notes about files a folder walk left out go to `notes`;
// an input folder that cannot be listed becomes a job that fails.
std::vector<Job> PlanJobs(const CompressOptions& options, std::vector<std::string>& notes);

struct JobOutcome {
  InputReport report;
  uint64_t pixels = 0;  // of the image as encoded, for the progress line
};

// Converts one input, or finds its outputs up to date (--skip-existing).
// Never throws: a bad input, or one too large for memory, fails in its
// report, which says why.
JobOutcome RunJob(const CompressOptions& options, const Job& job);

}  // namespace quarn::cli

#endif
