#include "output_file_set.h"

#include <cerrno>
#include <cstring>

#include "interrupt_cleanup.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

// One member's progress through the moves, for taking them back.
struct Placement {
  std::string target;
  std::string backup;  // where the replaced file went; empty when none was replaced
  bool placed = false;  // the new file is under the target's name
};

// Moves the file at `target` aside under a fresh name beside it.
bool MoveAside(Placement& placement, std::string& error) {
  if (!platform::IsFileOrLink(placement.target)) return true;  // nothing to keep (or a folder, which the move refuses)
  std::string name;
  std::FILE* reserved = CreateBesideExclusively(placement.target, "bak", name, false);
  if (!reserved) {
    error = "cannot keep a backup of " + placement.target + " (" + std::strerror(errno) + ")";
    return false;
  }
  std::fclose(reserved);
  if (!platform::RenameReplacing(placement.target, name)) {
    error = "cannot keep a backup of " + placement.target + " (" + std::strerror(errno) + ")";
    platform::RemoveFile(name);
    return false;
  }
  placement.backup = name;
  return true;
}

// Puts back what the moves changed, last first.
void TakeBack(std::vector<Placement>& placements) {
  for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
    if (!it->backup.empty()) {
      // Replaces the new file, when it was placed.
      if (platform::RenameReplacing(it->backup, it->target)) it->backup.clear();
    } else if (it->placed) {
      platform::RemoveFile(it->target);
    }
  }
}

}  // namespace

ByteSink* OutputFileSet::Add(const std::string& target, std::string& error) {
  auto member = std::make_unique<AtomicFile>();
  if (!member->Open(target, error)) return nullptr;
  members_.push_back(std::move(member));
  return members_.back().get();
}

bool OutputFileSet::Commit(std::string& error) {
  // Everything written and on the disk before the first move.
  for (const auto& member : members_) {
    if (!member->Finish(error)) return false;
  }
  // The moves run as one guarded step: an interruption waits until the set
  // is either all in place or all taken back.
  const GuardedStep step;
  if (!step.ok()) {
    error = "cannot write " + (members_.empty() ? std::string("the files") : members_.front()->target()) +
            " (the run was interrupted)";
    return false;
  }
  std::vector<Placement> placements;
  placements.reserve(members_.size());
  for (const auto& member : members_) {
    placements.push_back(Placement{member->target(), {}, false});
    Placement& placement = placements.back();
    if (!MoveAside(placement, error) || !member->MoveIntoPlace(error)) {
      TakeBack(placements);
      return false;
    }
    placement.placed = true;
  }
  for (const Placement& placement : placements) {
    if (!placement.backup.empty()) platform::RemoveFile(placement.backup);
  }
  return true;
}

}  // namespace quarn::cli
