/*
 * Renders the levels of some textures into one opaque BGRA picture: BuildContactSheet asks
 * TextureLevelPicture for each level of each face, then measures every row before allocating the
 * sheet, and draws in a second pass. Each level is blended over an 8-pixel grey checkerboard by
 * DrawLevel, and DrawLabel writes its "WxH" label below it in a 3 x 5 bitmap font scaled by
 * kGlyphScale. The measuring and drawing loops must compute each column's width the same way, or
 * drawing would run past the allocated sheet.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <string>

#include "texture_source.h"

namespace quarn::cli {
namespace {

constexpr int32_t kGap = 8;         // around and between pictures
constexpr int32_t kGlyphScale = 2;  // the 3 x 5 glyphs drawn at twice their size
// Each glyph is 6 x 10 pixels, so a label band is 10 + 8 = 18 pixels tall.
constexpr int32_t kGlyphWidth = 3 * kGlyphScale, kGlyphHeight = 5 * kGlyphScale;
constexpr int32_t kLabelHeight = kGlyphHeight + kGap;
constexpr int32_t kChecker = 8;
constexpr uint8_t kBackground = 0xFF, kCheckerLight = 0xE0, kCheckerDark = 0xA0, kInk = 0x20;

// Rows of 3 bits, top row first, for the characters of a size label.
uint16_t GlyphRows(char c, int row) {
  // Each string holds 15 bits, row r in characters 3r to 3r + 2; only digits and 'x' have entries,
  // which is all a size label holds.
  static const char* const kDigits[] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                        "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                        "111101111101111", "111101111001111"};
  static const char kTimes[] = "000101010101000";
  const char* bits = c == 'x' ? kTimes : kDigits[c - '0'];
  // The leftmost column becomes bit 2, so DrawLabel tests bit 2 - column.
  return uint16_t((bits[3 * row] - '0') << 2 | (bits[3 * row + 1] - '0') << 1 | (bits[3 * row + 2] - '0'));
}

void Fill(Picture& sheet, int32_t x, int32_t y, uint8_t grey) {
  uint8_t* p = sheet.bgra.data() + (size_t(y) * size_t(sheet.width) + size_t(x)) * 4;
  p[0] = p[1] = p[2] = grey;
  p[3] = 255;
}

void DrawLabel(Picture& sheet, const std::string& text, int32_t left, int32_t top) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Each character advances 6 + 2 = 8 pixels, leaving a 2-pixel gap; LabelWidth uses the same
    // step, so "64x32" is 40 wide.
    const int32_t x0 = left + int32_t(i) * (kGlyphWidth + kGlyphScale);
    for (int row = 0; row < 5; ++row) {
      const uint16_t bits = GlyphRows(text[i], row);
      for (int column = 0; column < 3; ++column) {
        if (!(bits >> (2 - column) & 1)) continue;
        for (int dy = 0; dy < kGlyphScale; ++dy) {
          for (int dx = 0; dx < kGlyphScale; ++dx) {
            const int32_t x = x0 + column * kGlyphScale + dx, y = top + row * kGlyphScale + dy;
            // Ink past the right or bottom edge is clipped.
            if (x < sheet.width && y < sheet.height) Fill(sheet, x, y, kInk);
          }
        }
      }
    }
  }
}

int32_t LabelWidth(const std::string& text) { return int32_t(text.size()) * (kGlyphWidth + kGlyphScale); }

// The level over a checkerboard: each colour weighted by its alpha.
void DrawLevel(Picture& sheet, const Picture& level, int32_t left, int32_t top) {
  for (int32_t y = 0; y < level.height; ++y) {
    for (int32_t x = 0; x < level.width; ++x) {
      const uint8_t* in = level.bgra.data() + (size_t(y) * size_t(level.width) + size_t(x)) * 4;
      // The checker is laid from the level's own corner, so every picture starts with a light
      // square.
      const uint32_t back = ((x / kChecker + y / kChecker) % 2) ? kCheckerDark : kCheckerLight;
      uint8_t* out = sheet.bgra.data() + (size_t(top + y) * size_t(sheet.width) + size_t(left + x)) * 4;
      // A rounded alpha blend: colour 255 at alpha 128 over the light grey 224 gives (32640 +
      // 28448 + 127) / 255 = 240.
      for (int c = 0; c < 3; ++c) out[c] = uint8_t((in[c] * in[3] + back * (255u - in[3]) + 127) / 255);
      out[3] = 255;
    }
  }
}

std::string SizeLabel(const Picture& level) { return std::to_string(level.width) + "x" + std::to_string(level.height); }

}  // namespace

Picture BuildContactSheet(const std::vector<const TextureImage*>& textures) {
  // Every row: the pictures of one face's levels.
  std::vector<std::vector<Picture>> rows;
  for (const TextureImage* texture : textures) {
    for (uint32_t face = 0; face < texture->faces.size(); ++face) {
      // A face with no levels still gets a row, which takes a label band and a gap.
      std::vector<Picture>& row = rows.emplace_back();
      // Errors are dropped: a level that fails still takes its slot with whatever
      // TextureLevelPicture left in it.
      std::string ignored;
      for (uint32_t level = 0; level < texture->faces[face].size(); ++level) {
        TextureLevelPicture(*texture, face, level, row.emplace_back(), ignored);
      }
    }
  }
  Picture sheet;
  sheet.width = kGap;
  sheet.height = kGap;
  for (const std::vector<Picture>& row : rows) {
    int32_t width = kGap, height = 0;
    for (const Picture& level : row) {
      // A column is as wide as its level or its label, whichever is wider: a 4x4 level takes 24
      // pixels, the width of "4x4".
      width += std::max(level.width, LabelWidth(SizeLabel(level))) + kGap;
      height = std::max(height, level.height);
    }
    sheet.width = std::max(sheet.width, width);
    // For one row of 64x32 and 32x16, width is 8 + 72 + 48 = 128 and height 8 + 32 + 18 + 8 = 66.
    sheet.height += height + kLabelHeight + kGap;
  }
  // Every byte starts at 0xFF, so the background is white and fully opaque.
  sheet.bgra.assign(size_t(sheet.width) * size_t(sheet.height) * 4, kBackground);
  int32_t top = kGap;
  for (const std::vector<Picture>& row : rows) {
    int32_t left = kGap, height = 0;
    for (const Picture& level : row) {
      DrawLevel(sheet, level, left, top);
      height = std::max(height, level.height);
      left += std::max(level.width, LabelWidth(SizeLabel(level))) + kGap;
    }
    // Labels come in a second pass because they sit below the row's tallest level, known only
    // after the first.
    left = kGap;
    for (const Picture& level : row) {
      // The label starts 4 pixels below the tallest level, centring the 10-pixel glyphs in the
      // 18-pixel band.
      DrawLabel(sheet, SizeLabel(level), left, top + height + kGap / 2);
      left += std::max(level.width, LabelWidth(SizeLabel(level))) + kGap;
    }
    top += height + kLabelHeight + kGap;
  }
  return sheet;
}

}  // namespace quarn::cli
