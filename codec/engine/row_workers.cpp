/*
 * Splits one level's rows across threads through a shared atomic counter: each thread, the
 * caller's included, takes the next row until none remain. The call returns only after every
 * helper thread has been joined.
 */
#include "codec/engine/row_workers.h"

#include <atomic>
#include <thread>
#include <vector>

#include "codec/engine/float_environment.h"

namespace quarn {

void RunOverRows(uint32_t rows, int32_t threads, const std::function<void(uint32_t, uint32_t)>& task) {
  // Runs the whole range in one call on the caller's thread, without the DefaultFloatEnvironment
  // that the threaded path sets up.
  if (threads <= 1 || rows <= 1) {
    task(0, rows);
    return;
  }
  std::atomic<uint32_t> next{0};
  const auto work = [&]() {
    const DefaultFloatEnvironment floatEnvironment;
    for (uint32_t row = next.fetch_add(1); row < rows; row = next.fetch_add(1)) task(row, 1);
  };
  // min(threads, rows) - 1 helpers, so 8 threads over 3 rows start 2 helpers besides the caller.
  const uint32_t helpers = (static_cast<uint32_t>(threads) < rows ? static_cast<uint32_t>(threads) : rows) - 1;
  std::vector<std::thread> started;
  started.reserve(helpers);
  for (uint32_t t = 0; t < helpers; ++t) started.emplace_back(work);
  work();
  for (std::thread& thread : started) thread.join();
}

}  // namespace quarn
