// Faces of font files through FreeType: hinted one-bit or grey glyphs, the
// device's height rules from the OS/2 Windows metrics, lfWidth and the
// escapement as a transform, synthetic bold and oblique.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/font/FontInstance.h"
#include "platform/font/FontMatcher.h"

namespace platform::font {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t TMPF_FIXED_PITCH = 0x01;  // set for variable pitch, as the device does
constexpr uint8_t TMPF_VECTOR = 0x02;
constexpr uint8_t TMPF_TRUETYPE = 0x04;

// FreeType objects are used under one lock; faces are kept for the process.
std::mutex& FreeTypeLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    FT_Init_FreeType(&made);
    return made;
  }();
  return library;
}

// The caller holds the FreeType lock. A file that fails to open is stored as null and not tried
// again, and fonts on the same path and index share one FT_Face.
FT_Face FaceOf(const FontFile& file) {
  static auto* faces = new std::map<std::pair<std::string, int32_t>, FT_Face>;
  auto key = std::make_pair(file.path, file.index);
  auto found = faces->find(key);
  if (found != faces->end()) return found->second;
  FT_Face face = nullptr;
  if (!Library() || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
  faces->emplace(key, face);
  return face;
}

bool IsEastAsian(uint8_t charSet) { return charSet == 128 || charSet == 129 || charSet == 134 || charSet == 136; }

// Faces are shared between fonts, so what differs is kept here, above all the FT_Size objects.
// Load activates the right size and sets the transform before it loads a glyph, under the FreeType
// lock.
class FreeTypeFont : public FontInstance {
 public:
  ~FreeTypeFont() override {
    std::lock_guard lock(FreeTypeLock());
    if (size_) FT_Done_Size(size_);
    if (fallbackSize_) FT_Done_Size(fallbackSize_);
  }

  bool Open(const gdi::LogFont& font) {
    std::u16string_view faceName(font.faceName, std::char_traits<char16_t>::length(font.faceName));
    bool italic = font.italic != 0;
    FontFile file = MatchFontFile(faceName, font.weight, italic);
    // Taken after MatchFontFile, but still held when EastAsianFallback takes the matcher's lock.
    // The order is FreeType first, matcher second; nesting them the other way round elsewhere
    // would risk a deadlock.
    std::lock_guard lock(FreeTypeLock());
    face_ = FaceOf(file);
    if (!face_) return false;
    path_ = file.path;
    symbol_ = font.charSet == gdi::SYMBOL_CHARSET;
    if (IsEastAsian(font.charSet)) {
      FontFile fallback = EastAsianFallback();
      if (!fallback.path.empty()) fallback_ = FaceOf(fallback);
    }
    grey_ = font.quality == gdi::ANTIALIASED_QUALITY || font.quality == gdi::CLEARTYPE_QUALITY;
    escapement_ = font.escapement;
    // Emboldening is for a file that is not bold itself. ComputeMetrics reads this flag for the
    // overhang, so it is set before that call.
    synthBold_ = font.weight >= 600 && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
    synthItalic_ = italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);
    ComputeMetrics(font);
    return true;
  }

  // Answers the advance along the baseline, whatever the escapement, by loading the glyph
  // untransformed. A failed load is cached as 0.
  int32_t Advance(char16_t c) override {
    std::lock_guard lock(FreeTypeLock());
    auto found = advances_.find(c);
    if (found != advances_.end()) return found->second;
    int32_t advance = 0;
    // FreeType counts in 1/64 pixel; adding 32 rounds to the nearest, so 480 (7.5 pixels) gives
    // 512 >> 6 = 8.
    if (FT_Face face = Load(c, false)) advance = static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
    if (synthBold_ && advance > 0) ++advance;
    advances_.emplace(c, advance);
    return advance;
  }

  GlyphImage Glyph(char16_t c) override {
    std::lock_guard lock(FreeTypeLock());
    GlyphImage image;
    FT_Face face = Load(c, true);
    if (!face) return image;
    FT_GlyphSlot slot = face->glyph;
    if (synthBold_) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, grey_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = static_cast<int32_t>(bitmap.width);
    image.height = static_cast<int32_t>(bitmap.rows);
    image.coverage.assign(static_cast<size_t>(image.width * image.height), 0);
    for (int32_t y = 0; y < image.height; ++y) {
      // Rows are pitch bytes apart, which may exceed the width because of padding. In one-bit
      // bitmaps the leftmost pixel is the highest bit: x = 10 reads byte 1, shifted by 5.
      const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
      for (int32_t x = 0; x < image.width; ++x) {
        uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0)
                                                                : row[x];
        image.coverage[static_cast<size_t>(y * image.width + x)] = value;
      }
    }
    return image;
  }

 private:
  void ComputeMetrics(const gdi::LogFont& font) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    double upem = face_->units_per_EM ? face_->units_per_EM : 2048;
    double winAscent = os2 ? os2->usWinAscent : face_->ascender;
    double winDescent = os2 ? os2->usWinDescent : -face_->descender;
    int32_t requested = font.height == 0 ? -DefaultFontHeight() : std::clamp(font.height, -kLargestFont, kLargestFont);
    // A negative height is the em itself, a positive one the whole cell. With 2048 units, ascent
    // 1920 and descent 480, a height of 24 gives an em of 24 * 2048 / 2400 = 20.48; ascent is then
    // 19, descent 5 and internal leading 24 - 20 = 4.
    double em = requested < 0 ? -static_cast<double>(requested) : requested * upem / (winAscent + winDescent);
    em = std::max(em, 1.0);
    double average = (os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : upem / 2) * em / upem;
    // Stretches the horizontal em until the average character has the requested width: an average
    // of 8 at em 16 and a width of 10 give 16 * 10 / 8 = 20.
    double xEm = font.width > 0 && average > 0 ? std::min(em * font.width / average, double{kLargestFont}) : em;
    // A size of its own keeps this font from changing others on the same face. It must be active
    // before FT_Set_Char_Size, which works on the active size. At 72 dpi a point is a pixel, hence
    // the em times 64.
    FT_New_Size(face_, &size_);
    FT_Activate_Size(size_);
    FT_Set_Char_Size(face_, static_cast<FT_F26Dot6>(std::lround(xEm * 64)), static_cast<FT_F26Dot6>(std::lround(em * 64)),
                     72, 72);
    gdi::TextMetric& m = metrics_;
    m.ascent = static_cast<int32_t>(std::lround(winAscent * em / upem));
    m.descent = static_cast<int32_t>(std::lround(winDescent * em / upem));
    // Rounded apart, 18.5 and 5.5 would make 19 and 6, a cell of 25 instead of the 24 asked for.
    if (requested > 0) m.descent = requested - m.ascent;
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - static_cast<int32_t>(std::lround(em)));
    m.externalLeading = os2 ? std::max(0, static_cast<int32_t>(std::lround(os2->sTypoLineGap * em / upem))) : 0;
    m.aveCharWidth = std::max(1, static_cast<int32_t>(std::lround(average * xEm / em)));
    m.maxCharWidth = static_cast<int32_t>(std::lround((face_->bbox.xMax - face_->bbox.xMin) * xEm / upem));
    m.weight = font.weight ? font.weight : gdi::FW_NORMAL;
    m.overhang = synthBold_ ? 1 : 0;
    m.digitizedAspectX = m.digitizedAspectY = 96;
    m.firstChar = 0x20;
    m.lastChar = 0xFFFC;
    m.defaultChar = 0x1F;
    m.breakChar = 0x20;
    m.italic = font.italic;
    m.underlined = font.underline;
    m.struckOut = font.strikeOut;
    m.pitchAndFamily = static_cast<uint8_t>((FT_IS_FIXED_WIDTH(face_) ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
    m.charSet = font.charSet;
    underlinePosition_ = std::max(1, m.descent / 2);
    lineThickness_ = std::max(1, static_cast<int32_t>(std::lround(em / 14)));
  }

  // Loads the glyph of a character (the fallback face's when the face lacks
  // it, .notdef when neither has it); null on failure.
  FT_Face Load(char16_t c, bool transformed) {
    FT_Face face = face_;
    FT_UInt index = symbol_ ? 0 : FT_Get_Char_Index(face_, c);
    if (index == 0 && !symbol_ && fallback_ && FT_Get_Char_Index(fallback_, c) != 0) {
      face = fallback_;
      index = FT_Get_Char_Index(fallback_, c);
    }
    if (face == fallback_) {
      if (!fallbackSize_) {
        FT_New_Size(fallback_, &fallbackSize_);
        FT_Activate_Size(fallbackSize_);
        FT_Set_Char_Size(fallback_, size_->metrics.x_ppem * 64, size_->metrics.y_ppem * 64, 72, 72);
      }
      FT_Activate_Size(fallbackSize_);
    } else {
      FT_Activate_Size(size_);
    }
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    if (transformed) {
      // The escapement is in tenths of a degree, counterclockwise: 900 without shear gives xx = 0,
      // xy = -1, yx = 1, yy = 0. The shear moves a point 10 pixels above the baseline 2 pixels to
      // the right.
      double angle = escapement_ * kPi / 1800.0, cs = std::cos(angle), sn = std::sin(angle);
      double shear = synthItalic_ ? 0.2 : 0.0;
      // rotation * shear, in 16.16.
      matrix.xx = static_cast<FT_Fixed>(std::lround(cs * 0x10000));
      matrix.xy = static_cast<FT_Fixed>(std::lround((cs * shear - sn) * 0x10000));
      matrix.yx = static_cast<FT_Fixed>(std::lround(sn * 0x10000));
      matrix.yy = static_cast<FT_Fixed>(std::lround((sn * shear + cs) * 0x10000));
    }
    FT_Set_Transform(face, &matrix, nullptr);
    FT_Int32 flags = FT_LOAD_DEFAULT | (grey_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    // Hinting fits outlines to the upright pixel grid, which does not suit a turned glyph; whole
    // turns such as 3600 keep it.
    if (transformed && escapement_ % 3600 != 0) flags |= FT_LOAD_NO_HINTING;
    FT_Error error = FT_Load_Glyph(face, index, flags);
    // The face is shared, so the transform is cleared before another font loads from it.
    FT_Set_Transform(face, nullptr, nullptr);
    // The glyph sits in the slot of the returned face until the next load there, so callers keep
    // the lock while reading it.
    return error == 0 ? face : nullptr;
  }

  FT_Face face_ = nullptr;
  FT_Face fallback_ = nullptr;
  FT_Size size_ = nullptr;
  FT_Size fallbackSize_ = nullptr;
  bool symbol_ = false;
  bool synthBold_ = false;
  bool synthItalic_ = false;
  std::map<char16_t, int32_t> advances_;
};

}  // namespace

std::shared_ptr<FontInstance> MakeFreeTypeFont(const gdi::LogFont& font) {
  auto made = std::make_shared<FreeTypeFont>();
  if (!made->Open(font)) return nullptr;
  return made;
}

}  // namespace platform::font
