#include "codec/engine/dither.h"

#include "codec/core/texture_format.h"

namespace quarn {

namespace {

// Which of the two round-up patterns a 4x4 tile uses, by tile row and column
// ((y / 4) mod 4, (x / 4) mod 4).
constexpr uint8_t kPhase[4][4] = {
    {1, 0, 0, 1},
    {1, 1, 0, 1},
    {1, 1, 0, 0},
    {0, 0, 0, 0},
};

// Round-up patterns for phase p and remainder r (1 to 7): four rows of four
// positions, y mod 4 = 0 to 3, each x mod 4 = 0 to 3. Exactly 2r positions of
// each pattern round up, so a constant remainder keeps its mean.
constexpr const char* kRoundUpRows[2][8] = {
    {nullptr, "1000000000100000", "1010000010100000", "1010010010100001", "1010010110100101",
     "1110010110110101", "1111010111110101", "1111110111110111"},
    {nullptr, "0010000010000000", "0000010100000101", "1010000110100100", "1010010110100101",
     "1011010111100101", "1010111110101111", "1111011111111101"},
};

constexpr uint32_t RoundsUp(int phase, uint32_t remainder, int32_t x, int32_t y) {
  return kRoundUpRows[phase][remainder][(y & 3) * 4 + (x & 3)] == '1' ? 1u : 0u;
}

enum class Step { Keep, Bits4, Bits5, Bits6 };

uint32_t Quantise(uint32_t c, Step step, int phase, int32_t x, int32_t y) {
  switch (step) {
    case Step::Bits5: {
      const uint32_t r = c & 7;
      uint32_t result = c & ~7u;
      if (r != 0 && c < 248) result += 8 * RoundsUp(phase, r, x, y);
      return result;
    }
    case Step::Bits6: {
      const uint32_t r = 2 * (c & 3);
      uint32_t result = c & ~3u;
      if (r != 0 && c < 252) result += 4 * RoundsUp(phase, r, x, y);
      return result;
    }
    case Step::Bits4: {
      const uint32_t r = (c / 2) % 8;
      uint32_t result = c & ~15u;
      if (r != 0 && c < 240) result += 16 * RoundsUp(phase, r, x, y);
      return result;
    }
    case Step::Keep:
      break;
  }
  return c;
}

// Every result of Quantise, worked out once: for each step, phase and
// position in the 4x4 pattern, the output byte of each input byte. A pixel
// then costs four table reads instead of four pattern decisions.
struct DitherTables {
  uint8_t value[3][2][16][256];  // [Bits4, Bits5, Bits6][phase][(y & 3) * 4 + (x & 3)][byte]
};

const DitherTables& Tables() {
  static const DitherTables* const tables = [] {
    auto* built = new DitherTables;
    const Step steps[3] = {Step::Bits4, Step::Bits5, Step::Bits6};
    for (int s = 0; s < 3; ++s) {
      for (int phase = 0; phase < 2; ++phase) {
        for (int32_t position = 0; position < 16; ++position) {
          for (uint32_t c = 0; c < 256; ++c) {
            built->value[s][phase][position][c] =
                static_cast<uint8_t>(Quantise(c, steps[s], phase, position & 3, position >> 2));
          }
        }
      }
    }
    return built;
  }();
  return *tables;
}

// How a format dithers each channel: the step index into the tables (-1
// keeps the channel) and whether it takes the tile's phase or the other one.
struct ChannelRule {
  int8_t step = -1;
  bool otherPhase = false;
};

struct FormatRule {
  bool dithers = false;
  ChannelRule blue, green, red, alpha;
  bool alphaTopBitOnly = false;
};

FormatRule RuleFor(int32_t format) {
  FormatRule rule;
  rule.dithers = true;
  if (IsBlockFormat(format) || format == Format565) {
    rule.blue = {1, false};
    rule.green = {2, true};
    rule.red = {1, false};
    rule.alpha = {1, false};
  } else if (format == Format4444) {
    rule.blue = {0, true};
    rule.green = {0, true};
    rule.red = {0, true};
  } else if (format == Format1555) {
    rule.blue = {1, false};
    rule.green = {1, false};
    rule.red = {1, false};
    rule.alphaTopBitOnly = true;
  } else if (format == Format555) {
    rule.blue = {1, false};
    rule.green = {1, true};
    rule.red = {1, false};
  } else {
    rule.dithers = false;
  }
  return rule;
}

uint32_t Apply(const ChannelRule& rule, uint32_t c, int tilePhase, int32_t position) {
  if (rule.step < 0) return c;
  const int phase = rule.otherPhase ? 1 - tilePhase : tilePhase;
  return Tables().value[rule.step][phase][position][c];
}

// The four channel tables of one pixel position (a kept channel maps to
// itself through `identity`).
struct PixelTables {
  const uint8_t* blue;
  const uint8_t* green;
  const uint8_t* red;
  const uint8_t* alpha;
};

const uint8_t* TableOf(const ChannelRule& rule, int tilePhase, int32_t position, const uint8_t* identity) {
  if (rule.step < 0) return identity;
  const int phase = rule.otherPhase ? 1 - tilePhase : tilePhase;
  return Tables().value[rule.step][phase][position];
}

}  // namespace

uint32_t DitherPixel(uint32_t pixel, int32_t format, int32_t x, int32_t y) {
  const FormatRule rule = RuleFor(format);
  if (!rule.dithers) return pixel;
  const int tilePhase = kPhase[(y / 4) & 3][(x / 4) & 3];
  const int32_t position = (y & 3) * 4 + (x & 3);
  const uint32_t blue = Apply(rule.blue, pixel & 0xFF, tilePhase, position);
  const uint32_t green = Apply(rule.green, (pixel >> 8) & 0xFF, tilePhase, position);
  const uint32_t red = Apply(rule.red, (pixel >> 16) & 0xFF, tilePhase, position);
  uint32_t alpha = Apply(rule.alpha, pixel >> 24, tilePhase, position);
  if (rule.alphaTopBitOnly) alpha &= 0x80;
  return blue | (green << 8) | (red << 16) | (alpha << 24);
}

void DitherRow(uint32_t* row, int32_t width, int32_t y, int32_t format) {
  const FormatRule rule = RuleFor(format);
  if (!rule.dithers) return;
  static const uint8_t* const identity = [] {
    auto* bytes = new uint8_t[256];
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<uint8_t>(c);
    return bytes;
  }();
  // The pattern repeats every 16 columns: one set of tables per column class.
  PixelTables column[16];
  for (int32_t x = 0; x < 16; ++x) {
    const int tilePhase = kPhase[(y / 4) & 3][(x / 4) & 3];
    const int32_t position = (y & 3) * 4 + (x & 3);
    column[x] = {TableOf(rule.blue, tilePhase, position, identity), TableOf(rule.green, tilePhase, position, identity),
                 TableOf(rule.red, tilePhase, position, identity), TableOf(rule.alpha, tilePhase, position, identity)};
  }
  const uint32_t alphaMask = rule.alphaTopBitOnly ? 0x80u : 0xFFu;
  for (int32_t x = 0; x < width; ++x) {
    const PixelTables& t = column[x & 15];
    const uint32_t p = row[x];
    row[x] = t.blue[p & 0xFF] | (static_cast<uint32_t>(t.green[(p >> 8) & 0xFF]) << 8) |
             (static_cast<uint32_t>(t.red[(p >> 16) & 0xFF]) << 16) |
             (static_cast<uint32_t>(t.alpha[p >> 24] & alphaMask) << 24);
  }
}

}  // namespace quarn
