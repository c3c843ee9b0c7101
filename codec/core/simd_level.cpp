/*
 * Detects the widest vector set once and keeps the level in use in one process-wide atomic.
 * SupportedSimdLevel caches its detection in a function-local static. ActiveSlot starts from that
 * value on first use, and ChooseSimdLevel overwrites it.
 */
#include "codec/core/simd_level.h"

#include <atomic>

namespace quarn {
namespace {

SimdLevel Detect() {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  __builtin_cpu_init();
  // The check covers the system's saving of the wide registers too.
  if (__builtin_cpu_supports("avx")) return SimdLevel::Avx;
  return SimdLevel::Sse2;
#elif defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
  return SimdLevel::Sse2;
#else
  return SimdLevel::Scalar;
#endif
}

std::atomic<int>& ActiveSlot() {
  static std::atomic<int> active{static_cast<int>(SupportedSimdLevel())};
  return active;
}

}  // namespace

SimdLevel SupportedSimdLevel() {
  static const SimdLevel supported = Detect();
  return supported;
}

SimdLevel ActiveSimdLevel() { return static_cast<SimdLevel>(ActiveSlot().load(std::memory_order_relaxed)); }

SimdLevel ChooseSimdLevel(SimdLevel level) {
  const SimdLevel supported = SupportedSimdLevel();
  // Relies on the enumerators' order Scalar < Sse2 < Avx: asking for Avx where only SSE2 is
  // supported stores Sse2.
  const SimdLevel chosen = static_cast<int>(level) > static_cast<int>(supported) ? supported : level;
  // A relaxed store gives no ordering with other memory.
  ActiveSlot().store(static_cast<int>(chosen), std::memory_order_relaxed);
  return chosen;
}

}  // namespace quarn
