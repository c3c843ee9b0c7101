// A group of output files that appear together or not at all (the level
// files of one texture, and any other result made of several files). Each
// member is written under a temporary name; only when every member is
// complete and on the disk are they moved into place. A file that a member
// replaces is first moved aside as a backup, and when a later move fails the
// backups are moved back, so that a failed run leaves the previous outputs
// exactly as they were.
#ifndef QUARN_CLI_OUTPUT_FILE_SET_H
#define QUARN_CLI_OUTPUT_FILE_SET_H

#include <memory>
#include <string>
#include <vector>

#include "atomic_file.h"

namespace quarn::cli {

class OutputFileSet {
 public:
  OutputFileSet() = default;
  ~OutputFileSet() = default;  // members not committed are removed
  OutputFileSet(const OutputFileSet&) = delete;
  OutputFileSet& operator=(const OutputFileSet&) = delete;

  // Starts the member that will become `target`; null with `error` set when
  // its temporary file cannot be created. The sink lives as long as the set.
  ByteSink* Add(const std::string& target, std::string& error);

  // Moves every member into place, all or none. False with `error` set when
  // a write or a move failed; the targets are then as they were before.
  bool Commit(std::string& error);

 private:
  std::vector<std::unique_ptr<AtomicFile>> members_;
};

}  // namespace quarn::cli

#endif
