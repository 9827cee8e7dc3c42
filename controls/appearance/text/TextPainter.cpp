#include "controls/appearance/text/TextPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using platform::ui::Rect;

namespace {

constexpr int32_t kUpright = 900, kDownright = -900, kUpsideDown = 1800;
// Texts longer than these (in bytes of UTF-16) are cut before measuring or drawing.
constexpr size_t kLongSingleLineBytes = 2050, kLongSingleLineChars = 1024;
constexpr size_t kLongTextBytes = 40001, kLongTextChars = 20000, kShortCutChars = 1000;
constexpr int32_t kLineProbeWidth = 1000;

struct EffectStep {
  int8_t dx, dy;
};
constexpr EffectStep kEffectSteps[] = {{0, 0}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};

Rect Shifted(Rect rect, int32_t dx, int32_t dy) noexcept {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

Rect Clipped(Rect rect, const Rect& area) noexcept {
  rect = {std::max(rect.left, area.left), std::max(rect.top, area.top), std::min(rect.right, area.right),
          std::min(rect.bottom, area.bottom)};
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  return rect;
}

size_t nBytes(const std::u16string& text) noexcept { return text.size() * sizeof(char16_t); }

// The device context to measure on: the given one, or one borrowed from
// the window (the screen's for none), given back by the destructor.
class MeasuringDc {
 public:
  MeasuringDc(ui::Hdc dc, ui::Hwnd window) noexcept : window_(window), own_(dc == 0) {
    dc_ = own_ ? ui::ClientDc(window) : dc;
  }
  ~MeasuringDc() {
    if (own_ && dc_) ui::ReleaseDc(window_, dc_);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  ui::Hdc dc() const noexcept { return dc_; }

 private:
  ui::Hwnd window_;
  bool own_;
  ui::Hdc dc_;
};

}  // namespace

void FillRectWithBrush(const SPaintTarget& paint, const Rect& rect, gdi::Hgdi brush) noexcept {
  gdi::FillRect(paint.dc, Shifted(rect, paint.x, paint.y), brush);
}

CTextPainter::CTextPainter(CTextStyle& style) noexcept : style_(style) {
  gdi::LogFont font;
  static_assert(sizeof font == sizeof style.font);
  std::memcpy(&font, &style.font, sizeof font);
  font.faceName[CFieldFont::kFaceLength - 1] = 0;
  Font.SetLogFont(&font);
}

int32_t CTextPainter::nEscapement() noexcept {
  gdi::LogFont font;
  Font.GetLogFont(&font);
  return font.escapement;
}

bool CTextPainter::bArialW(const std::u16string& text) noexcept {
  if (text.empty() || text[0] != u'W') return false;
  gdi::LogFont font;
  Font.GetLogFont(&font);
  const char16_t* arial = u"ARIAL";
  for (int i = 0; arial[i]; ++i)
    if (std::toupper(font.faceName[i] < 128 ? int(font.faceName[i]) : 0) != arial[i]) return false;
  return true;
}

void CTextPainter::EffectOffset(uint32_t effect, int32_t* dx, int32_t* dy, bool* twice) noexcept {
  *twice = effect >= 5 && effect <= 8;
  const uint32_t base = *twice ? effect - 4 : effect;
  if (base >= 1 && base <= 4) {
    *dx = kEffectSteps[base].dx, *dy = kEffectSteps[base].dy;
    return;
  }
  switch (effect) {
    case 9: *dx = 0, *dy = 1; return;
    case 10: *dx = 0, *dy = -1; return;
    case 11: *dx = -1, *dy = 0; return;
    case 12: *dx = 1, *dy = 0; return;
    default: *dx = 0, *dy = 0;
  }
}

uint32_t CTextPainter::nDrawTextFormat() const noexcept {
  uint32_t format = gdi::DT_EXPANDTABS;
  if (!style_.bMultiLine) format |= gdi::DT_SINGLELINE;
  else if (style_.bWordBreak) format |= gdi::DT_WORDBREAK;
  if (!style_.bPrefix) format |= gdi::DT_NOPREFIX;
  if (style_.nHorizontalAlignment == 1) format |= gdi::DT_CENTER;
  if (style_.nHorizontalAlignment == 2 && style_.bMultiLine && !style_.bKeepLeft) format |= gdi::DT_RIGHT;
  if (!style_.bClip) format |= gdi::DT_NOCLIP;
  return format;
}

uint32_t CTextPainter::nGetCodePage() const noexcept {
  if (style_.nCodePage) return style_.nCodePage;
  const CApplication* application = pTheApplication();
  return application && application->nCodePage() == kUtf8CodePage ? kUtf8CodePage : 0;
}

bool CTextPainter::bNeedsDrawText(const std::u16string& text) const noexcept {
  return style_.bPrefix || style_.bMultiLine || nGetCodePage() == kUtf8CodePage ||
         text.find(u'\t') != std::u16string::npos;
}

void CTextPainter::CalcRect(ui::Hdc dc, const std::u16string& text, Rect* rect, uint32_t flags) noexcept {
  if (style_.bRichText || text.empty()) {
    *rect = {};
    return;
  }
  const gdi::Hgdi previous = gdi::SelectObject(dc, Font.hGetFont());
  size_t count = text.size();
  if (!style_.bMultiLine && nBytes(text) >= kLongSingleLineBytes) count = kLongSingleLineChars;
  if (nBytes(text) > kLongTextBytes) count = kLongTextChars;
  if (bNeedsDrawText(text)) {
    uint32_t format = nDrawTextFormat() | gdi::DT_CALCRECT | gdi::DT_NOCLIP;
    if (!((flags & kWrap) && style_.bMultiLine && style_.bWordBreak)) format &= ~gdi::DT_WORDBREAK;
    gdi::DrawText(dc, text.c_str(), int32_t(count), rect, format);
  } else {
    gdi::Size size{};
    gdi::TextExtent(dc, text.c_str(), int32_t(count), &size);
    *rect = {0, 0, size.cx, size.cy};
  }
  if (bArialW(text)) rect->right += 2;
  gdi::LogFont font;
  Font.GetLogFont(&font);
  if (font.italic && !(flags & kWrap)) rect->right += (rect->bottom - rect->top) / 4;
  gdi::SelectObject(dc, previous);
}

void CTextPainter::MeasureText(ui::Hdc dc, const std::u16string& text, uint32_t flags, int32_t maxWidth,
                               gdi::Size* size) noexcept {
  *size = {};
  if (text.empty()) return;
  const MeasuringDc measuring(dc, 0);
  Rect rect{};
  CalcRect(measuring.dc(), text, &rect, 0);
  if ((flags & kWrap) && rect.right - rect.left > maxWidth) {
    rect = {0, 0, maxWidth, 0};
    CalcRect(measuring.dc(), text, &rect, kWrap);
  }
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int32_t escapement = nEscapement();
  if (escapement == 0) {
    *size = {w, h};
    return;
  }
  const double angle = escapement * 0.1 * std::numbers::pi / 180.0;
  size->cx = int32_t(std::fabs(h * std::sin(angle)) + std::fabs(w * std::cos(angle)));
  size->cy = int32_t(std::fabs(w * std::sin(angle)) + std::fabs(h * std::cos(angle)));
}

void CTextPainter::CalcTextRect(ui::Hdc dc, const std::u16string& text, int32_t* width, int32_t* height,
                                bool fit) noexcept {
  *width = 0, *height = 0;
  if (text.empty()) return;
  const MeasuringDc measuring(dc, 0);
  Rect rect{};
  CalcRect(measuring.dc(), text, &rect, 0);
  int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int32_t escapement = nEscapement();
  const Rect& area = style_.rcArea;
  const int32_t available = area.right - style_.nMargin - area.left;
  if (style_.bMultiLine && style_.bWordBreak && escapement == 0 && available < w) {
    const int32_t areaHeight = area.bottom - area.top;
    if (fit && 2 * nGetLineHeight(measuring.dc()) >= areaHeight) {
      *width = available, *height = areaHeight;
      return;
    }
    if (!(w <= available + 2 && text.back() == u'.')) {
      rect = {0, 0, available, 0};
      CalcRect(measuring.dc(), text, &rect, kWrap);
      w = rect.right - rect.left, h = rect.bottom - rect.top;
    }
  }
  if (escapement != 0) {
    const double angle = escapement * 0.1 * std::numbers::pi / 180.0;
    const int32_t rotatedWidth = int32_t(std::fabs(h * std::sin(angle)) + std::fabs(w * std::cos(angle)));
    h = int32_t(std::fabs(w * std::sin(angle)) + std::fabs(h * std::cos(angle)));
    w = rotatedWidth;
  }
  *width = w, *height = h;
}

int32_t CTextPainter::nGetLineHeight(ui::Hdc dc) noexcept {
  if (int32_t(style_.nCachedMeasure) >= 1) return int32_t(style_.nCachedMeasure);
  const MeasuringDc measuring(dc, ui::DesktopWindow());
  const uint32_t richText = style_.bRichText;
  style_.bRichText = 0;
  Rect rect{0, 0, kLineProbeWidth, 0};
  CalcRect(measuring.dc(), u"A", &rect, 0);
  style_.bRichText = richText;
  style_.nCachedMeasure = uint32_t(std::max(0, rect.bottom - rect.top));
  return int32_t(style_.nCachedMeasure);
}

int32_t CTextPainter::nLineCount(ui::Hdc dc, const std::u16string& text, int32_t width) noexcept {
  if (text.empty()) return 0;
  if (width == 0 || !style_.bMultiLine) return 1;
  const MeasuringDc measuring(dc, 0);
  Rect rect{0, 0, width, 0};
  CalcRect(measuring.dc(), text, &rect, kWrap);
  const int32_t line = nGetLineHeight(measuring.dc());
  return line == 0 ? 1 : (rect.bottom - rect.top) / line;
}

void CTextPainter::AlignTextRect(Rect* rect, int32_t width, int32_t height) const noexcept {
  Rect area = style_.rcArea;
  area.left += style_.nMargin;
  if (style_.nHorizontalAlignment == 2) {
    area.left = style_.rcArea.left;
    area.right -= style_.nMargin + 1;
    width += 1;
  }
  int32_t left = area.left, top = area.top;
  if (style_.nHorizontalAlignment == 1) left = area.left + (area.right - area.left - width) / 2;
  else if (style_.nHorizontalAlignment == 2) left = area.right - width;
  if (style_.nVerticalAlignment == 1) top = area.top + (area.bottom - area.top - height) / 2;
  else if (style_.nVerticalAlignment == 2) top = area.bottom - height;
  *rect = {left, top, left + width, top + height};
}

void CTextPainter::PlaceText(ui::Hdc dc, const std::u16string& text, Rect* rect, bool unmeasured) noexcept {
  const Rect& area = style_.rcArea;
  if (style_.bRichText) {
    *rect = area;
    return;
  }
  int32_t width = area.right - style_.nMargin - area.left, height = area.bottom - area.top;
  if (style_.nHorizontalAlignment != 0 || style_.nVerticalAlignment != 0 || !unmeasured)
    CalcTextRect(dc, text, &width, &height, false);
  AlignTextRect(rect, width, height);
}

void CTextPainter::DrawSingleLine(const SPaintTarget& paint, const std::u16string& text, Rect rect) noexcept {
  size_t count = text.size();
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
      count = i;
      break;
    }
  if (count == text.size() && nBytes(text) >= kLongSingleLineBytes) count = kLongSingleLineChars;
  rect = Shifted(rect, paint.x, paint.y);
  if (bNeedsDrawText(text)) {
    const int32_t escapement = nEscapement();
    uint32_t format = gdi::DT_SINGLELINE | gdi::DT_EXPANDTABS;
    if (escapement != 0 || !style_.bClip) format |= gdi::DT_NOCLIP;
    if (escapement == kUpsideDown) rect.left = rect.right, rect.top = rect.bottom;
    gdi::DrawText(paint.dc, text.c_str(), int32_t(count), &rect, format);
    return;
  }
  gdi::ExtTextOut(paint.dc, rect.left, rect.top, style_.bClip ? gdi::ETO_CLIPPED : 0, style_.bClip ? &rect : nullptr,
                  text.data(), int32_t(count), nullptr);
}

void CTextPainter::DrawTextInColour(const SPaintTarget& paint, const std::u16string& text, Rect rect,
                                    uint32_t colour) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  if (rgb == kNothingToPaint || text.empty()) return;
  gdi::SetTextColour(paint.dc, rgb);
  const uint32_t back = nColourToRgb(style_.nBackColour);
  gdi::SetBackMode(paint.dc, back == kNothingToPaint ? gdi::TRANSPARENT : gdi::OPAQUE);
  if (back != kNothingToPaint) gdi::SetBackColour(paint.dc, back);
  const int32_t escapement = nEscapement();
  if (escapement == 0 && style_.bMultiLine) {
    size_t count = text.size();
    if (nBytes(text) > kLongTextBytes) {
      const size_t probe = text.find_first_of(u"\t\n\r ");
      count = probe < kShortCutChars ? kLongTextChars : kShortCutChars;
    }
    Rect shifted = Shifted(rect, paint.x, paint.y);
    gdi::DrawText(paint.dc, text.c_str(), int32_t(count), &shifted, nDrawTextFormat());
    return;
  }
  if (escapement == kUpright || escapement == kDownright) {
    int32_t width = 0, height = 0;
    CalcTextRect(paint.dc, text, &width, &height, false);
    if (escapement == kUpright) rect.top += height;
    else rect.left += width;
  }
  DrawSingleLine(paint, text, rect);
}

void CTextPainter::DrawEffectText(const SPaintTarget& paint, const std::u16string& text, Rect rect) noexcept {
  int32_t dx, dy;
  bool twice;
  EffectOffset(style_.nEffect, &dx, &dy, &twice);
  const gdi::Hgdi previous = gdi::SelectObject(paint.dc, Font.hGetFont());
  if (twice) DrawTextInColour(paint, text, Shifted(rect, -dx, -dy), style_.nEffectColour2);
  DrawTextInColour(paint, text, Shifted(rect, dx, dy), style_.nEffectColour);
  const uint32_t background = style_.nBackColour;
  style_.nBackColour = kColourTransparent;
  DrawTextInColour(paint, text, rect, style_.nFontColour);
  style_.nBackColour = background;
  gdi::SelectObject(paint.dc, previous);
}

void CTextPainter::DrawDisabledText(const SPaintTarget& paint, const std::u16string& text, Rect rect) noexcept {
  const uint32_t background = style_.nBackColour;
  style_.nBackColour = kColourTransparent;
  DrawTextInColour(paint, text, Shifted(rect, 1, 1), kColourHighlight3D);
  DrawTextInColour(paint, text, rect, kColourButtonShadow);
  style_.nBackColour = background;
}

void CTextPainter::DrawTextInRect(const SPaintTarget& paint, const std::u16string& text, Rect rect,
                                  bool disabled) noexcept {
  // Rich texts need the hidden edit field, which this library does not make.
  if (text.empty() || style_.bRichText) return;
  const gdi::Hgdi previous = gdi::SelectObject(paint.dc, Font.hGetFont());
  if (disabled) DrawDisabledText(paint, text, rect);
  else DrawTextInColour(paint, text, rect, style_.nFontColour);
  gdi::SelectObject(paint.dc, previous);
}

void CTextPainter::DrawMarkupText(const SPaintTarget& paint, const std::u16string& text, int32_t resolution, Rect rect,
                                  bool disabled, CField* window) noexcept {
  if (text.find(kMarkupEscape) == std::u16string::npos) return DrawTextInRect(paint, text, rect, disabled);
  CCaptionRenderer renderer(&style_, text);
  if (window) renderer.pImages = window->pMarkupImages(), renderer.pImageLoader = window;
  renderer.Style.rcArea = rect;
  renderer.bLayoutBox = true, renderer.rcLayout = rect;
  renderer.Draw(paint, resolution, 0);
}

void CTextPainter::DrawText(const SPaintTarget& paint, const std::u16string& text, bool disabled) noexcept {
  Rect rect{};
  PlaceText(paint.dc, text, &rect, true);
  if (disabled) rect.right += 1, rect.bottom += 1;
  rect = Clipped(rect, style_.rcArea);
  if (!gdi::RectVisible(paint.dc, Shifted(rect, paint.x, paint.y))) return;
  if (style_.nEffect && !disabled) DrawEffectText(paint, text, rect);
  else DrawTextInRect(paint, text, rect, disabled);
}

void CTextPainter::FillBackground(const SPaintTarget& paint, const Rect& rect) const noexcept {
  const uint32_t rgb = nColourToRgb(style_.nBackColour);
  if (rgb == kNothingToPaint || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const gdi::Hgdi brush = gdi::CreateSolidBrush(rgb);
  FillRectWithBrush(paint, rect, brush);
  gdi::DeleteObject(brush);
}

void CTextPainter::DrawTextWithBackground(const SPaintTarget& paint, const std::u16string& text, bool disabled,
                                          int32_t extraLeft, int32_t extraRight) noexcept {
  const Rect& area = style_.rcArea;
  const Rect background{area.left - extraLeft, area.top, area.right + extraRight, area.bottom};
  if (text.empty()) {
    FillBackground(paint, background);
    return;
  }
  Rect rect{};
  PlaceText(paint.dc, text, &rect, true);
  const bool arialW = bArialW(text);
  if (arialW) rect.right -= 2;
  if (disabled) rect.right += 1, rect.bottom += 1;
  rect = Clipped(rect, area);
  if (!gdi::RectVisible(paint.dc, Shifted(background, paint.x, paint.y))) return;
  if (style_.nEffect && !disabled) {
    DrawEffectText(paint, text, rect);
    return;
  }
  gdi::LogFont font;
  Font.GetLogFont(&font);
  if (font.italic || nGetCodePage() == kUtf8CodePage) FillBackground(paint, background);
  if (style_.bMultiLine || text.find(u'\t') != std::u16string::npos) {
    FillBackground(paint, background);
    rect.right = area.right;
    if (style_.nHorizontalAlignment == 1) rect.left = area.left;
  } else {
    FillBackground(paint, {background.left, background.top, background.right, rect.top});
    FillBackground(paint, {background.left, rect.bottom, background.right, background.bottom});
    FillBackground(paint, {background.left, rect.top, rect.left, rect.bottom});
    FillBackground(paint, {rect.right - 1, rect.top, background.right, rect.bottom});
  }
  if (arialW) rect.right += 2;
  DrawTextInRect(paint, text, rect, disabled);
}
