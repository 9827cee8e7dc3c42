#pragma once
// A font as a device context uses it: a LOGFONTW resolved to a face at a
// pixel size, with its text metrics, advances and glyph images. Heights
// follow the device's rules: a negative lfHeight is the em height, a
// positive one the cell height (ascent + descent from the face's OS/2
// Windows metrics), 0 the default (12 pixels at 96 dpi). lfWidth scales the
// average character width; the escapement rotates glyphs (tenths of a
// degree, anticlockwise). Quality 4 and 5 give grey glyphs, others one-bit
// ones. No kerning.
//
// The face "Grid" is built in for layout tests: every printable character
// advances by the cell width W (lfWidth, else (H + 1) / 2 for a cell of H)
// and is a box over [x, x + W - 1) x [cell top + 1, baseline); space and
// control characters are blank; the descent is H / 4.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/gdi/Records.h"

namespace platform::font {

inline constexpr char16_t kGridFace[] = u"Grid";
inline constexpr int32_t kLargestFont = 1024;

// Coverage 0-255 of a glyph's pixels; pixel (i, j) lies at (pen x + left + i,
// baseline y - top + j).
struct GlyphImage {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
};

class KP_PLATFORM_API FontInstance {
 public:
  virtual ~FontInstance();
  // One instance per distinct LOGFONTW, shared while it is used.
  static std::shared_ptr<FontInstance> ForLogFont(const gdi::LogFont& font);

  const gdi::TextMetric& Metrics() const { return metrics_; }
  bool Grey() const { return grey_; }
  int32_t Escapement() const { return escapement_; }
  // The file the face came from (empty for the built-in grid face).
  const std::string& FilePath() const { return path_; }
  int32_t UnderlinePosition() const { return underlinePosition_; }
  int32_t LineThickness() const { return lineThickness_; }

  // The horizontal advance in pixels.
  virtual int32_t Advance(char16_t c) = 0;
  // The glyph, rotated by the escapement.
  virtual GlyphImage Glyph(char16_t c) = 0;

 protected:
  gdi::TextMetric metrics_{};
  bool grey_ = false;
  int32_t escapement_ = 0;
  std::string path_;
  int32_t underlinePosition_ = 1;
  int32_t lineThickness_ = 1;
};

std::shared_ptr<FontInstance> MakeGridFont(const gdi::LogFont& font);
std::shared_ptr<FontInstance> MakeFreeTypeFont(const gdi::LogFont& font);

// The default cell of lfHeight 0, in pixels.
int32_t DefaultFontHeight();

}  // namespace platform::font
