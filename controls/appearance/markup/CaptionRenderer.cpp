/*
 * Renders a marked-up text by cutting it at each ESC: the stretches between elements go to
 * DrawTextRun, the elements to ApplyElement, and both move the shared position nX, nY and change
 * Style as they go. The same walk serves measuring and drawing; a flag holds back the output, so
 * both passes break lines alike. The device context in paint_ has to be set before either pass,
 * which Draw, ScanColours and MeasureCaption do. Draw may measure first to align the whole block,
 * then renders from the aligned corner.
 */
#include "controls/appearance/markup/CaptionRenderer.h"

#include <algorithm>
#include <cstring>

#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/appearance/markup/MarkupParsing.h"
#include "controls/appearance/text/TextPainter.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using platform::ui::Rect;
using markup::nReadColour;
using markup::nReadNumber;
using markup::SkipClosing;

namespace {

// Offsets of the font record's fields.
constexpr size_t kHeightAt = 0, kWeightAt = 16, kItalicAt = 20, kUnderlineAt = 21, kCharsetAt = 23;
constexpr int32_t kBold = 700, kNormal = 400;
constexpr size_t kLongestFace = 63;
// At most four digits belong to a position, so a text starting with a digit can follow: X00105 is
// position 10 and the text "5".
constexpr int32_t kXDigits = 4;

// The offset counts bytes into the record, hence memcpy and not an int32_t pointer.
void PutInt(LogFontRecord& font, size_t at, int32_t value) noexcept { std::memcpy(font.metrics + at, &value, 4); }

// The position is not advanced here; a caller that gets true has to step over the sign itself.
// Without a sign `plus` stays unwritten.
bool bSign(const std::u16string& text, size_t at, bool* plus) noexcept {
  if (at >= text.size() || (text[at] != u'+' && text[at] != u'-')) return false;
  *plus = text[at] == u'+';
  return true;
}

}  // namespace

void CCaptionRenderer::Seen::Note(uint32_t colour) noexcept {
  if (!any) first = colour;
  any = true, last = colour;
}

// The text is held by reference and the base style by pointer, so both must outlive the renderer.
// Style is a copy that elements may change, while base_ keeps giving the original colours.
CCaptionRenderer::CCaptionRenderer(const CTextStyle* base, const std::u16string& text) noexcept
    : text_(text), base_(base) {
  if (base) Style = *base;
}

// Rounds to the nearest pixel, with the product in 64 bits so that it cannot overflow: 5 at 144
// dpi is (720 + 48) / 96 = 8.
int32_t CCaptionRenderer::nScaled(int32_t value) const noexcept {
  return int32_t((int64_t(value) * resolution_ + kDesignResolution / 2) / kDesignResolution);
}

// Uses the font as the elements before this point have left it.
int32_t CCaptionRenderer::nLineHeight() noexcept { return CTextPainter(Style).nGetLineHeight(paint_.dc); }

// Call it after nX has moved, because the line's width is taken from nX. A height of 0 records the
// width alone.
void CCaptionRenderer::NoteItem(int32_t height) noexcept {
  tallest_ = std::max(tallest_, height);
  widest_ = std::max(widest_, nX - lineStart_);
}

// tallest_ belongs to one line and starts again; widest_ is kept because it covers the whole text.
void CCaptionRenderer::NewLine(int32_t height) noexcept {
  nX = Style.rcArea.left;
  nY += height;
  lineStart_ = nX;
  tallest_ = 0;
}

// Measures the piece, moves to a new line if it does not fit, draws it when asked to, then
// advances. The measuring pass takes the same breaks because only the drawing block depends on
// `measuring`.
void CCaptionRenderer::DrawPiece(const std::u16string& piece, bool measuring) noexcept {
  CTextPainter painter(Style);
  int32_t width = 0, height = 0;
  // In a layout box, a wrapping text wraps in what is left of the line.
  const bool fromX = bLayoutBox && Style.bWordBreak;
  const int32_t areaLeft = Style.rcArea.left;
  // The left edge is moved only for this calculation; NewLine and the wrap test below need the
  // real one.
  if (fromX) Style.rcArea.left = nX;
  painter.CalcTextRect(paint_.dc, piece, &width, &height, false);
  Style.rcArea.left = areaLeft;
  const int32_t line = painter.nGetLineHeight(paint_.dc);
  // A piece already at the left edge is not moved again, since a new line would give it no more
  // room. With an area from 0 to 100, nX 70 and width 40, 110 > 100 starts a new line.
  if (bWrap && nX > Style.rcArea.left && (nX + width > Style.rcArea.right || height > line)) NewLine(tallest_);
  if (!measuring) {
    Rect rect{nX, nY, nX + width, nY + height};
    if (bLayoutBox && Style.bWordBreak) rect.right = rcLayout.right, rect.bottom = rcLayout.bottom;
    // The rectangle is relative to the paint target, but the visibility test works on the device
    // context, so the target's offset is added.
    const Rect shown{rect.left + paint_.x, rect.top + paint_.y, rect.right + paint_.x, rect.bottom + paint_.y};
    if (gdi::RectVisible(paint_.dc, shown)) {
      // Stays off for the rest of the pass; Draw puts the value back after rendering.
      if (fontChanged_) Style.bClip = 0;
      // The fill has to come before the text, which is drawn over it. The transparent outline
      // gives no pen, so no frame appears.
      if (Style.font.metrics[kItalicAt] && !bIsTransparentColour(Style.nBackColour))
        DrawRect(rect.left, rect.top, rect.right, rect.bottom, Style.nBackColour, kColourTransparent);
      painter.DrawTextInRect(paint_, piece, rect, false);
    }
  }
  nX += width;
  NoteItem(height);
  // A piece that wrapped over several lines ends its line; what follows starts below it at the
  // left edge.
  if (Style.bWordBreak && height > line) NewLine(height);
}

// Breaks at the start of a run close the line that earlier runs and elements have filled, so they
// use its tallest item, or the font's line height when it is empty. They count even when
// bLineBreak is off.
void CCaptionRenderer::DrawTextRun(const std::u16string& run, bool measuring) noexcept {
  size_t at = 0;
  while (run.compare(at, 2, u"\r\n") == 0) {
    NewLine(tallest_ ? tallest_ : nLineHeight());
    at += 2;
  }
  if (at >= run.size()) return;
  // With bLineBreak off, the breaks further inside stay in the text given to the painter.
  if (!bLineBreak) return DrawPiece(run.substr(at), measuring);
  for (;;) {
    const size_t end = run.find(u"\r\n", at);
    const std::u16string piece = run.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
    if (!piece.empty()) DrawPiece(piece, measuring);
    if (end == std::u16string::npos) return;
    int32_t height = 0, width = 0;
    if (!piece.empty()) CTextPainter(Style).CalcTextRect(paint_.dc, piece, &width, &height, false);
    // An empty piece means two breaks in a row and still takes one line of the current font.
    NewLine(piece.empty() ? nLineHeight() : height);
    at = end + 2;
  }
}

void CCaptionRenderer::ChangeFont(const std::u16string& text, size_t* at) noexcept {
  // Only the first change saves the font, so Draw restores the one from before all font elements,
  // not the one before the last.
  if (!fontChanged_) savedFont_ = Style.font, fontChanged_ = true;
  LogFontRecord& font = Style.font;
  // A C before the kind letter only lets the "(" form below apply its character set.
  const bool charsetToo = *at < text.size() && text[*at] == u'C';
  if (charsetToo) ++*at;
  if (*at >= text.size()) return;
  const char16_t kind = text[(*at)++];
  bool plus = false;
  switch (kind) {
    case u'G':
      if (bSign(text, *at, &plus)) ++*at, PutInt(font, kWeightAt, plus ? kBold : kNormal);
      else PutInt(font, kWeightAt, nReadNumber(text, at, kNormal));
      break;
    case u'I':
    case u'S':
      // Without a sign nothing changes, and the next character stays in the text.
      if (bSign(text, *at, &plus)) ++*at, font.metrics[kind == u'I' ? kItalicAt : kUnderlineAt] = plus ? 1 : 0;
      break;
    case u'T': {
      const size_t end = text.find(u'T', *at);
      // Without the closing T the size is not consumed and shows up as text.
      if (end == std::u16string::npos) return;
      std::string digits;
      for (size_t i = *at; i < end && digits.size() < 16; ++i) digits += text[i] < 128 ? char(text[i]) : '?';
      const double size = std::strtod(digits.c_str(), nullptr);
      // Points become pixels at 96 dpi: 12 gives 16 and is stored as -16, since a negative height
      // in a Windows font record means character height, not cell height. Sizes outside the range
      // leave the height alone, though the element is still consumed.
      if (size > 0 && size < 10000) PutInt(font, kHeightAt, -int32_t(size * 96 / 72 + 0.5));
      *at = end + 1;
      break;
    }
    case u'(': {
      const size_t end = std::min(text.find_first_of(u",)", *at), text.size());
      // Longer names are cut. Filling the whole field first leaves a terminating zero behind the
      // copied part.
      const size_t length = std::min({end - *at, kLongestFace, size_t(kFaceNameLength - 1)});
      std::fill(std::begin(font.faceName), std::end(font.faceName), u'\0');
      std::copy_n(text.begin() + std::ptrdiff_t(*at), length, font.faceName);
      *at = end;
      if (*at < text.size() && text[*at] == u',') {
        ++*at;
        // The number is read even when it is not applied, so that the position moves past it. The
        // set is stored in one byte, hence the range test.
        const int32_t charset = nReadNumber(text, at, -1);
        if (charsetToo && charset >= 0 && charset <= 255) font.metrics[kCharsetAt] = uint8_t(charset);
      }
      SkipClosing(text, at, u')');
      break;
    }
    default: break;
  }
  // The cached measure came from the old font and must not be used with the new one.
  Style.nCachedMeasure = 0;
}

size_t CCaptionRenderer::TextBox(const std::u16string& text, size_t at, bool measuring) noexcept {
  const markup::TextBoxElement element = markup::ReadTextBox(text, at);
  // Returning the position unchanged drops only the ESC and the letter; the rest is shown as text.
  if (!element.complete) return at;
  const Rect& area = Style.rcArea;
  // The box is given relative to the area, and a negative right or bottom value reaches to the
  // area's own edge.
  const Rect box{area.left + nScaled(element.values[0]), area.top + nScaled(element.values[1]),
                 element.values[2] < 0 ? area.right : area.left + nScaled(element.values[2]),
                 element.values[3] < 0 ? area.bottom : area.top + nScaled(element.values[3])};
  CTextStyle copy = Style;
  copy.rcArea = box;
  copy.nHorizontalAlignment = element.horizontal == u'C' ? 1 : element.horizontal == u'D' ? 2 : 0;
  copy.nVerticalAlignment = element.vertical == u'V' ? 1 : element.vertical == u'B' ? 2 : 0;
  CTextPainter painter(copy);
  int32_t width = 0, height = 0;
  painter.CalcTextRect(paint_.dc, element.text, &width, &height, false);
  // An empty text counts with the full height of its box.
  if (height == 0) height = box.bottom - box.top;
  Rect aligned{};
  painter.AlignTextRect(&aligned, width, height);
  // Only measuring moves nX. When drawing, a box leaves the position alone, and the text after it
  // goes on from where it was.
  if (measuring) {
    if (element.rightGiven) nX += area.right - area.left, NoteItem(box.bottom - box.top);
    else nX = (copy.nHorizontalAlignment == 2 ? aligned.right : nX + width), NoteItem(height);
    return element.end;
  }
  if (element.text.find(kMarkupEscape) != std::u16string::npos) {
    // Markup inside the box gets a renderer of its own with the box style as its base, so its
    // colour and font changes end with the box.
    CCaptionRenderer nested(&copy, element.text);
    nested.bBoxFill = element.rightGiven, nested.rcBox = box;
    nested.pImages = pImages, nested.pImageLoader = pImageLoader;
    // Draw adds the paint offset to the origin, so it is taken off here first: with both at 20 the
    // nested origin starts at 0 and becomes 20 again, not 40.
    nested.nOriginX = nOriginX - paint_.x, nested.nOriginY = nOriginY - paint_.y;
    nested.Draw(paint_, resolution_, 0);
    return element.end;
  }
  if (element.text.find(u"\r\n") != std::u16string::npos) copy.nVerticalAlignment = 0;
  painter.DrawTextInRect(paint_, element.text, aligned, false);
  return element.end;
}

// The answer is never before the letter, so Render always gets past the ESC.
size_t CCaptionRenderer::ApplyElement(const std::u16string& text, size_t at, bool measuring) noexcept {
  const char16_t letter = text[at++];
  // Base colours come from the original style where there is one, because earlier elements may
  // already have changed those in Style.
  const uint32_t baseText = base_ ? base_->nFontColour : Style.nFontColour;
  const uint32_t baseBack = base_ ? base_->nBackColour : Style.nBackColour;
  const Rect& area = Style.rcArea;
  switch (letter) {
    case u'A':
      if (at < text.size() && text[at] == u'(') {
        // Without a closing bracket the whole rest of the text is skipped.
        const size_t close = text.find(u')', at);
        at = close == std::u16string::npos ? text.size() : close + 1;
      }
      return at;
    case u'V': return at;
    case u'K':
    case u'L': {
      // Skips to behind the next ESC K. If there is none, only the letter goes and the text after
      // it is shown.
      const size_t next = text.find(u"\x1BK", at);
      return next == std::u16string::npos ? at : next + 2;
    }
    case u'F': {
      const uint32_t colour = nReadColour(text, &at, baseText, baseBack);
      // Colours are noted in measuring passes too, which ScanColours relies on. The brush set
      // below fills later shapes that name no colour of their own.
      backgrounds_.Note(colour);
      Style.nBackColour = colour;
      Brush = BuildBrush(colour);
      if (!measuring && bBoxFill) DrawRect(rcBox.left, rcBox.top, rcBox.right, rcBox.bottom, colour, kColourTransparent);
      return at;
    }
    case u'T': {
      const uint32_t colour = nReadColour(text, &at, baseText, baseBack);
      texts_.Note(colour);
      Style.nFontColour = colour;
      // Lines and outlines without a colour of their own use this pen from now on.
      Pen = BuildPen(colour, 1);
      return at;
    }
    case u'X':
    case u'Y': {
      bool plus = false;
      const bool relative = bSign(text, at, &plus);
      if (relative) ++at;
      int32_t value = 0, digits = 0;
      for (; digits < kXDigits && at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++digits, ++at)
        value = value * 10 + (text[at] - u'0');
      int32_t& position = letter == u'X' ? nX : nY;
      const int32_t origin = letter == u'X' ? area.left : area.top;
      value = nScaled(value);
      // A sign moves from the current position, no sign counts from the area's corner. With the
      // area's left at 5 and 96 dpi, X0010 goes to 15 while X+0010 adds 10 to nX. No digits count
      // as 0.
      position = relative ? position + (plus ? value : -value) : origin + value;
      return at;
    }
    case u'P': ChangeFont(text, &at); return at;
    case u'D':
    case u'R':
    case u'E': {
      if (at >= text.size() || text[at] != u'(') return at;
      ++at;
      int32_t v[4];
      for (int32_t& value : v) value = nScaled(nReadNumber(text, &at, 0));
      // An absent colour (a comma or the closing next) is not set.
      const auto colourAt = [&](uint32_t* colour) {
        if (at < text.size() && text[at] != u')' && text[at] != u',')
          *colour = nReadColour(text, &at, baseText, baseBack);
        SkipClosing(text, &at, u',');
      };
      uint32_t first = kColourNotSet, second = kColourNotSet;
      colourAt(&first);
      // R and E take a fill and then an outline; D has a single line colour.
      if (letter != u'D') colourAt(&second);
      SkipClosing(text, &at, u')');
      const int32_t x1 = area.left + v[0], y1 = area.top + v[1], x2 = area.left + v[2], y2 = area.top + v[3];
      if (!measuring) {
        if (letter == u'D') DrawLine(x1, y1, x2, y2, first);
        else if (letter == u'R') DrawRect(x1, y1, x2 + 1, y2 + 1, first, second);
        else DrawEllipse(x1, y1, x2, y2, first, second);
      }
      // The text goes on to the right of the rectangle, with one pixel left free. This holds for
      // measuring as well, so it counts in the width.
      if (letter == u'R') nX = x2 + 2;
      return at;
    }
    case u'B': {
      const markup::ImageElement image = markup::ReadImage(text, at);
      if (!image.complete) return at;
      DrawImage(image, measuring);
      return image.end;
    }
    case u'C': return TextBox(text, at, measuring);
    default: return at - 1;  // the ESC is dropped, the character is text
  }
}

// The image's cell from the current position to the area's right and
// bottom; the position moves by the cell's width.
void CCaptionRenderer::DrawImage(const markup::ImageElement& image, bool measuring) noexcept {
  if (!pImages || !pImageLoader) return;
  const Rect rect{nX, nY, Style.rcArea.right, Style.rcArea.bottom};
  // Without a rectangle the image functions only report the size. An image given by name is still
  // loaded then, as its width is needed.
  const Rect* where = measuring ? nullptr : &rect;
  int32_t height = 0, width = 0;
  if (image.index >= 0)
    width = DrawListImage(*pImages, paint_, where, uint32_t(image.index), image.cell, image.mode,
                          image.secondMode, &height);
  else if (!image.name.empty())
    width = DrawNamedListImage(*pImages, *pImageLoader, paint_, where, image.name, &height);
  nX += width;
  NoteItem(height);
}

void CCaptionRenderer::Render(const std::u16string& text, bool measuring) noexcept {
  // Measuring starts wherever the caller has put the position, since MeasureMarkup works with the
  // difference.
  if (!measuring) nX = Style.rcArea.left, nY = Style.rcArea.top;
  lineStart_ = nX, tallest_ = 0, widest_ = 0;
  size_t runStart = 0;
  for (size_t at = text.find(kMarkupEscape); at != std::u16string::npos; at = text.find(kMarkupEscape, runStart)) {
    if (at > runStart) DrawTextRun(text.substr(runStart, at - runStart), measuring);
    // An ESC at the very end has no letter and is dropped.
    if (at + 1 >= text.size()) {
      runStart = text.size();
      break;
    }
    // An unknown letter comes back as the position of the letter: it is text.
    runStart = ApplyElement(text, at + 1, measuring);
    // An element may have moved nX without noting it, so the line's width is brought up to date
    // here.
    NoteItem(0);
  }
  if (runStart < text.size()) DrawTextRun(text.substr(runStart), measuring);
  // The last line need not be the widest: after lines of 80 and 50 from 0, nX ends at 80.
  if (measuring) nX = lineStart_ + widest_;
}

// The height is what the finished lines moved nY by plus the tallest item of the open last line.
// paint_.dc must be set, and nX and nY stay moved afterwards.
void CCaptionRenderer::MeasureMarkup(const std::u16string& text, int32_t* width, int32_t* height) noexcept {
  const LogFontRecord font = Style.font;
  const bool changed = fontChanged_;
  const int32_t x = nX, y = nY;
  Render(text, true);
  *width = nX - x;
  *height = nY - y + tallest_;
  // Resetting the flag with the font lets the drawing pass save the font again at its first
  // change.
  Style.font = font, fontChanged_ = changed;
}

void CCaptionRenderer::Draw(const SPaintTarget& paint, int32_t resolution, uint32_t flags) noexcept {
  // Added to the origin and not assigned, so an origin set by the caller counts.
  nOriginX += paint.x, nOriginY += paint.y;
  paint_ = paint;
  dc_ = paint.dc;
  resolution_ = resolution > 0 ? resolution : kDesignResolution;
  Pen = CanvasPen{};
  fontChanged_ = false;
  int32_t saved = 0;
  if (flags & kClipToArea) {
    saved = gdi::SaveDc(dc_);
    const Rect& a = Style.rcArea;
    gdi::IntersectClipRect(dc_, a.left + paint.x, a.top + paint.y, a.right + paint.x, a.bottom + paint.y);
  }
  // A text with boxes is not aligned as a block, since boxes are placed relative to the area. The
  // literal is in two parts because C is a hex digit and would become part of the escape.
  if ((flags & kAlignBlock) && text_.find(u"\x1B" u"C") == std::u16string::npos) {
    const Rect area = bLayoutBox ? rcLayout : Style.rcArea;
    const int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    nX = 0, nY = 0;
    int32_t width = 0, height = 0;
    const Rect kept = Style.rcArea;
    // Measured in an area at 0, 0 so that the start position and the starts of later lines agree.
    Style.rcArea = {0, 0, areaWidth, areaHeight};
    MeasureMarkup(text_, &width, &height);
    Style.rcArea = kept;
    if (height == 0) height = areaHeight;
    // A block wider than the area takes the whole area, leaving no room to shift it sideways.
    if (width > areaWidth) width = areaWidth, height = areaHeight;
    CTextPainter(Style).AlignTextRect(&Style.rcArea, width, height);
  }
  const uint32_t clip = Style.bClip;
  Render(text_, false);
  Style.bClip = clip;
  // The font goes back only now, because the clearing of the cache must follow the last use of the
  // changed one.
  if (fontChanged_) Style.font = savedFont_, Style.nCachedMeasure = 0;
  if (saved) gdi::RestoreDc(dc_, saved);
}

void CCaptionRenderer::DrawOnDC(ui::Hdc dc, int32_t resolution, uint32_t flags) noexcept {
  Draw(SPaintTarget{dc, 0, 0}, resolution, flags);
}

// Runs once per renderer and keeps the result, so a later change to the text is not noticed. It is
// a measuring pass on the screen's device context, with position and style put back afterwards.
// Colours inside text boxes are not seen, as measuring does not render their markup.
void CCaptionRenderer::ScanColours() noexcept {
  if (scanned_) return;
  scanned_ = true;
  const CTextStyle kept = Style;
  const ui::Hdc screen = ui::ClientDc(0);
  paint_.dc = screen;
  const int32_t x = nX, y = nY;
  Render(text_, true);
  nX = x, nY = y;
  ui::ReleaseDc(0, screen);
  paint_.dc = 0;
  Style = kept;
}

void CCaptionRenderer::GetLastColours(uint32_t* background, uint32_t* text) noexcept {
  ScanColours();
  if (backgrounds_.any) *background = backgrounds_.last;
  if (texts_.any) *text = texts_.last;
}

void CCaptionRenderer::GetColours(uint32_t* firstBackground, uint32_t* lastBackground, uint32_t* firstText,
                                  uint32_t* lastText) noexcept {
  ScanColours();
  if (backgrounds_.any) *firstBackground = backgrounds_.first, *lastBackground = backgrounds_.last;
  if (texts_.any) *firstText = texts_.first, *lastText = texts_.last;
}

// Both sizes are 0 when the window gives no device context. Coordinates are scaled with the
// resolution of the last Draw, or 96 before any.
void MeasureCaption(CCaptionRenderer& renderer, ui::Hwnd window, int32_t* width, int32_t* height) noexcept {
  *width = 0, *height = 0;
  const ui::Hdc dc = ui::ClientDc(window);
  if (!dc) return;
  renderer.paint_.dc = dc;
  renderer.MeasureMarkup(renderer.text_, width, height);
  // The context is about to be released, so the renderer must not keep it.
  renderer.paint_.dc = 0;
  ui::ReleaseDc(window, dc);
}

void CCaptionRenderer::ForgetImages(const std::u16string& text, MarkupImageList* images) noexcept {
  if (!images) return;
  // Goes on one character after each ESC and not behind the element, so images lying inside other
  // elements are found too.
  for (size_t at = text.find(kMarkupEscape); at != std::u16string::npos; at = text.find(kMarkupEscape, at + 1)) {
    if (at + 1 >= text.size() || text[at + 1] != u'B') continue;
    const markup::ImageElement image = markup::ReadImage(text, at + 2);
    if (image.complete && !image.name.empty()) ForgetMarkupImage(*images, image.name);
  }
}
