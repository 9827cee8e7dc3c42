// The text entries of the drawing surface: fonts, text in a rectangle or
// from a point, and the measuring of text.
#include <new>
#include <string_view>
#include <vector>

#include "drawing/colour/ColourValues.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingFont.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"

using namespace platform::gdi;

namespace {

constexpr int32_t kAlignCentre = 1;
constexpr int32_t kAlignFar = 2;  // right, or bottom
constexpr int32_t kMeasureExtent = 10000;

// The fields of the format its recorded size reaches.
int32_t nNoPrefix(const TextFormatDesc& format) { return format.size >= 44 ? format.noPrefix : 1; }
// A description too short for the field yields -1, which DrawTextAt takes as no spacing since it
// asks for at least 1.
int32_t nSpacing(const TextFormatDesc& format) { return format.size > 64 ? format.spacing : -1; }
// A recorded size of 68 reaches the spacing but not the advances, so the pointer must not be read
// from such a description.
const int32_t* pAdvances(const TextFormatDesc& format) { return format.size > 68 ? format.advances : nullptr; }

uint32_t nDrawTextFlags(const TextFormatDesc& format) {
  uint32_t flags = format.horizontal == kAlignCentre ? DT_CENTER : format.horizontal == kAlignFar ? DT_RIGHT : DT_LEFT;
  if (format.vertical == kAlignCentre) flags |= DT_VCENTER;
  if (format.vertical == kAlignFar) flags |= DT_BOTTOM;
  if (format.clip == 0) flags |= DT_NOCLIP;
  // Single line wins over word break: wordBreak counts only when multiLine is set. DrawText
  // honours DT_VCENTER and DT_BOTTOM only with DT_SINGLELINE, so multi-line text stays at the top.
  if (format.multiLine == 0) flags |= DT_SINGLELINE;
  else if (format.wordBreak != 0) flags |= DT_WORDBREAK;
  if (nNoPrefix(format) != 0) flags |= DT_NOPREFIX;
  return flags;
}

// Text alignment flags have no vertical centring, so a centred format is placed like a top one.
uint32_t nTextAlign(const TextFormatDesc& format) {
  uint32_t align = format.horizontal == kAlignCentre ? TA_CENTER : format.horizontal == kAlignFar ? TA_RIGHT : TA_LEFT;
  return format.vertical == kAlignFar ? align | TA_BOTTOM : align;
}

// The handle of one of the component's fonts (0: none).
Hgdi hFontOf(IDrawingFont* font) noexcept { return font ? static_cast<CDrawingFont*>(font)->hFont() : 0; }

// The font's handle selected into the device context for one call.
class FontInDc {
 public:
  FontInDc(Hdc dc, IDrawingFont* font) noexcept {
    m_selection.SetDc(dc);
    // hFontOf casts without a check, so the font must be one of this component's CDrawingFont
    // objects. Without a handle the font already in the device context stays.
    if (const Hgdi handle = hFontOf(font)) m_selection.SelectFont(handle);
  }
  ~FontInDc() { m_selection.Release(); }

 private:
  GdiSelection m_selection;
};

}  // namespace

void CDrawingSurface::SetFont(IDrawingFont* font) noexcept {
  // A null font leaves the surface's current selection as it is.
  if (font) m_font.SelectFont(hFontOf(font));
}

CDrawingFont* CDrawingSurface::CreateFont() noexcept { return CDrawingFont::pCreate(); }

void CDrawingSurface::DrawTextInRect(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                                     const DrawRect& rect) noexcept {
  if (!text) return;
  const Hdc dc = Begin();
  if (!dc) return;
  {
    // The inner block ends this selection before End gives the device context back.
    const FontInDc selected(dc, font);
    // The sums are made in 64 bits, so x + width cannot overflow as a signed addition before it is
    // cut to 32 bits.
    Rect area{rect.x, rect.y, int32_t(int64_t(rect.x) + rect.width), int32_t(int64_t(rect.y) + rect.height)};
    uint32_t flags = nDrawTextFlags(format);
    LogFont logFont{};
    if (font) font->GetLogFont(&logFont);
    if (logFont.italic && format.horizontal == kAlignFar) {
      // The slant of the last character would run past the right edge.
      Size measured;
      MeasureText(font, text, &measured);
      // The right edge moves in by a quarter of the text height, 10 pixels for a height of 40.
      // DT_NOCLIP then lets the slant paint past the shortened rectangle, even when the format
      // asks for clipping.
      area.right -= measured.cy / 4;
      flags |= DT_NOCLIP;
    }
    SetBackMode(dc, TRANSPARENT);
    const ColourRef previous = SetTextColour(dc, nColourToRgb(format.colour));
    DrawText(dc, text, -1, &area, flags);
    SetTextColour(dc, previous);
  }
  End(dc);
}

void CDrawingSurface::DrawTextAt(IDrawingFont* font, const TextFormatDesc& format, const char16_t* text,
                                 DrawPoint point, const DrawRect* rect) noexcept {
  if (!text) return;
  const Hdc dc = Begin();
  if (!dc) return;
  {
    const FontInDc selected(dc, font);
    const std::u16string_view view(text);
    const uint32_t options = format.clip != 0 ? ETO_CLIPPED : 0;
    const uint32_t previousAlign = SetTextAlign(dc, nTextAlign(format));
    SetBackMode(dc, TRANSPARENT);
    // A transparent colour or 0xFFFFFFFF means that the device context keeps its own text colour,
    // and nothing is restored afterwards.
    const bool coloured = !bIsTransparent(format.colour) && format.colour != 0xFFFFFFFF;
    const ColourRef previousColour = coloured ? SetTextColour(dc, nColourToRgb(format.colour)) : 0;
    std::vector<int32_t> spaced;
    const int32_t* advances = pAdvances(format);
    // The caller's own advances take precedence over even spacing.
    if (!advances && nSpacing(format) >= 1) {
      try {
        // ExtTextOut takes these as distances from one character origin to the next, so the
        // spacing replaces the character widths instead of adding to them. "abc" with a spacing of
        // 12 gets four entries of 12, of which three are used. When memory is short, the text is
        // drawn with the font's own widths.
        spaced.assign(view.size() + 1, nSpacing(format));
        advances = spaced.data();
      } catch (const std::bad_alloc&) {
      }
    }
    Rect clip{};
    if (rect)
      clip = {rect->x, rect->y, int32_t(int64_t(rect->x) + rect->width), int32_t(int64_t(rect->y) + rect->height)};
    ExtTextOut(dc, point.x, point.y, options, rect ? &clip : nullptr, text, int32_t(view.size()), advances);
    SetTextAlign(dc, previousAlign);
    if (coloured) SetTextColour(dc, previousColour);
  }
  End(dc);
}

// Measures on the screen with a temporary font, so no surface needs to be open. The result is
// zeroed first and stays 0 by 0 for a null text or when there is no screen device context.
void CDrawingSurface::MeasureText(IDrawingFont* font, const char16_t* text, Size* out) noexcept {
  if (!out) return;
  *out = {};
  if (!text) return;
  LogFont logFont{};
  if (font) {
    font->GetLogFont(&logFont);
    // GetLogFont gives the height without zoom, so the zoom is applied here: -20 at 1.5 becomes
    // -30.
    logFont.height = int32_t(logFont.height * font->dGetZoom());
  }
  const Hgdi made = platform::gdi::CreateFont(logFont);
  const Hdc screen = platform::ui::ClientDc(0);
  if (screen) {
    const Hgdi previous = made ? SelectObject(screen, made) : 0;
    const std::u16string_view view(text);
    // Only a CR LF pair switches to DrawText, which can measure several lines; other text is
    // measured as one line. DT_CALCRECT draws nothing and shrinks or extends the area to the text.
    if (view.find(u"\r\n") != std::u16string_view::npos) {
      Rect area{0, 0, kMeasureExtent, kMeasureExtent};
      DrawText(screen, text, -1, &area, DT_CALCRECT);
      *out = {area.right - area.left, area.bottom - area.top};
    } else {
      TextExtentFit(screen, text, int32_t(view.size()), 0, nullptr, nullptr, out);
    }
    // The temporary font must leave the device context before it is deleted below.
    if (made) SelectObject(screen, previous);
    platform::ui::ReleaseDc(0, screen);
  }
  if (made) DeleteObject(made);
}
