// Spreading the rows of one level over several threads.
#ifndef QUARN_CODEC_ENGINE_ROW_WORKERS_H
#define QUARN_CODEC_ENGINE_ROW_WORKERS_H

#include <cstdint>
#include <functional>

namespace quarn {

// Runs `task(firstRow, rowCount)` until rows 0 .. rows - 1 are all done, on
// up to `threads` threads (the caller's included; the others start and end
// within the call). Rows are handed out one at a time, in order, from a
// shared counter. Each thread works under the encoder's floating-point
// settings. The task must write only what its rows own.
void RunOverRows(uint32_t rows, int32_t threads, const std::function<void(uint32_t, uint32_t)>& task);

}  // namespace quarn

#endif
