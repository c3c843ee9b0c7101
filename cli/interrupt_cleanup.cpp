#include "interrupt_cleanup.h"

#include <atomic>
#include <cstring>

#include "platform/platform.h"

namespace quarn::cli {

namespace {

// A signal handler may neither lock nor allocate, so the registry is a fixed
// table of path buffers, each guarded by an atomic state. All atomics use
// sequentially consistent order: a thread that begins a step and then reads
// the interrupted flag, and the handler that sets the flag and then reads
// the step count, cannot both miss each other.
enum SlotState : int { SlotFree = 0, SlotFilling = 1, SlotReady = 2, SlotRemoving = 3 };
constexpr size_t kSlotCount = 4096;
constexpr size_t kPathCapacity = 1024;

struct Slot {
  std::atomic<int> state{SlotFree};
  char path[kPathCapacity];
};

Slot g_slots[kSlotCount];
std::atomic<bool> g_interrupted{false};
std::atomic<int> g_stepsInProgress{0};

void RemoveRegisteredFiles() {
  g_interrupted.store(true);
  // A step in progress belongs to another thread (the one running a step
  // holds interruptions back, so this handler never runs on it), and ends
  // after a few system calls.
  while (g_stepsInProgress.load() > 0) platform::PauseSignalSafe();
  for (Slot& slot : g_slots) {
    int expected = SlotReady;
    if (slot.state.compare_exchange_strong(expected, SlotRemoving)) platform::RemoveFileSignalSafe(slot.path);
  }
}

}  // namespace

void InstallInterruptCleanup() { platform::InstallInterruptHandler(RemoveRegisteredFiles); }

bool Interrupted() { return g_interrupted.load(); }

GuardedStep::GuardedStep() {
  platform::HoldInterruptsHere();
  g_stepsInProgress.fetch_add(1);
  ok_ = !g_interrupted.load();
  if (!ok_) {
    g_stepsInProgress.fetch_sub(1);
    platform::AllowInterruptsHere();
  }
}

GuardedStep::~GuardedStep() {
  if (!ok_) return;
  g_stepsInProgress.fetch_sub(1);
  platform::AllowInterruptsHere();
}

bool RegisterTemporaryFile(const std::string& path) {
  if (path.size() >= kPathCapacity) return false;
  for (Slot& slot : g_slots) {
    int expected = SlotFree;
    if (slot.state.compare_exchange_strong(expected, SlotFilling)) {
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.state.store(SlotReady);
      return true;
    }
  }
  return false;
}

void UnregisterTemporaryFile(const std::string& path) {
  for (Slot& slot : g_slots) {
    if (slot.state.load() == SlotReady && path == slot.path) {
      // Fails only when the handler is removing it: the process is ending.
      int expected = SlotReady;
      slot.state.compare_exchange_strong(expected, SlotFree);
      return;
    }
  }
}

}  // namespace quarn::cli
