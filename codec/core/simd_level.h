// The vector instruction set that the encoder's inner loops use. Every level
// gives the same bits: the lanes do the additions and products of the
// one-at-a-time code in the same order. SSE2 is the baseline of x86 builds;
// wider sets are picked at run time where the processor and system have them.
#ifndef QUARN_CODEC_CORE_SIMD_LEVEL_H
#define QUARN_CODEC_CORE_SIMD_LEVEL_H

namespace quarn {

enum class SimdLevel {
  Scalar,  // one value at a time
  Sse2,    // two doubles per register
  Avx,     // four doubles per register (x86-64 only)
};

// The widest level that this build and this processor support.
SimdLevel SupportedSimdLevel();

// The level in use: the supported one unless a test or the benchmark chose a
// narrower one.
SimdLevel ActiveSimdLevel();

// Chooses the level for the whole process (tests and the benchmark compare
// the levels); a level above SupportedSimdLevel() is lowered to it. Returns
// the level now in use. Not for use while another thread encodes.
SimdLevel ChooseSimdLevel(SimdLevel level);

}  // namespace quarn

#endif
