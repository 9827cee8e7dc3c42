/*
 * Measures, lays out and draws text with the font selected into a device context. Characters are
 * first placed as offsets along a baseline, and DrawRun then records the run if the DC has a
 * recorder, fills the background, and paints glyphs, underline and strike-out. ExtTextOut
 * positions a single run by the DC's text alignment. DrawText splits its text into lines, strips
 * prefixes, wraps and shortens them, and then either reports the size or draws each line through
 * DrawRun.
 */
#include "platform/gdi/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font/FontInstance.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RasterOps.h"

namespace platform::gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Distance between tab stops, in average character widths, when DT_TABSTOP gives none.
constexpr int32_t kTabCharacters = 8;

// One character of a run. It has no vertical offset because a run has a single baseline; DrawRun
// applies any rotation to x.
struct Placed {
  char16_t character;
  int32_t x;  // offset along the baseline from the run's start
};

std::shared_ptr<font::FontInstance> InstanceOf(Hgdi handle) {
  auto font = FindObjectOf<FontObject>(handle, OBJ_FONT);
  // A handle that is not a font falls back to the instance for an all-zero LogFont.
  if (!font) return font::FontInstance::ForLogFont(LogFont{});
  // The instance is created on first use and kept in the font object, so later calls with the same
  // handle share it.
  if (!font->instance) font->instance = font::FontInstance::ForLogFont(font->font);
  return font->instance;
}

// Null when the DC is unknown, which the measuring calls and DrawText use as their validity check
// on the DC.
std::shared_ptr<font::FontInstance> InstanceOfDc(Hdc dc) {
  auto found = FindDc(dc);
  return found ? InstanceOf(found->state.font) : nullptr;
}

// A negative count means the text is null-terminated. With a count of zero or more the text is not
// scanned, so it needs no terminator.
size_t Length(const char16_t* text, int32_t count) {
  if (!text) return 0;
  return count >= 0 ? static_cast<size_t>(count) : std::char_traits<char16_t>::length(text);
}

// Writes a glyph's coverage in the text colour: one-bit glyphs where
// covered, grey ones blended over the pixels.
void PaintGlyph(DrawTarget& target, const font::GlyphImage& glyph, int32_t penX, int32_t baseline, uint32_t value,
                ColourRef colour, bool grey, const Region& clip) {
  Surface& s = target.Target();
  for (int32_t j = 0; j < glyph.height; ++j) {
    // glyph.top is the height of the first row above the baseline: with baseline 20 and top 9, row
    // 0 lands on y = 11.
    int32_t y = baseline - glyph.top + j;
    for (int32_t i = 0; i < glyph.width; ++i) {
      // Coverage is one byte per pixel, row after row without padding.
      uint8_t a = glyph.coverage[static_cast<size_t>(j * glyph.width + i)];
      if (a == 0) continue;
      int32_t x = penX + glyph.left + i;
      // Surface::Write does not check coordinates, so this test also decides which pixels may be
      // touched at all.
      if (!clip.Contains({x, y})) continue;
      // Full coverage stores the ready-made value without reading the pixel. For one-bit text,
      // coverage of 128 or more sets the pixel and less leaves it alone.
      if (!grey || a == 255) {
        if (grey || a >= 128) s.Write(x, y, value);
        continue;
      }
      // Blending works on 8-bit channels, since a stored value may be a palette index or packed
      // 5-6-5 and cannot be mixed directly.
      ColourRef under = s.ColourOfValue(s.Read(x, y));
      // Adding 127 rounds to the nearest level: black text over white at coverage 128 gives (255 *
      // 127 + 0 + 127) / 255 = 127.
      auto mix = [&](uint8_t d, uint8_t c) { return static_cast<uint8_t>((d * (255 - a) + c * a + 127) / 255); };
      s.Write(x, y, s.ValueOfColour(Rgb(mix(RedOf(under), RedOf(colour)), mix(GreenOf(under), GreenOf(colour)),
                                        mix(BlueOf(under), BlueOf(colour)))));
    }
  }
}

// Draws a run whose reference point (left end of the baseline) is at
// surface (x, baseline), clipped to the DC clip and `extra`.
void DrawRun(DrawTarget& target, font::FontInstance& font, const std::vector<Placed>& run, int32_t width, int32_t x,
             int32_t baseline, const Rect* extra, bool opaque) {
  // A local copy, so that narrowing it by the extra rectangle leaves the DC's own clip alone.
  Region clip = target.Clip();
  if (extra) clip.Intersect(*extra);
  // Recording does not end the call: the run is also painted on the target below.
  if (target.Dc().recorder) {
    std::u16string text;
    std::vector<int32_t> offsets;
    for (const Placed& p : run) text.push_back(p.character), offsets.push_back(p.x);
    RecordText(target, font, text, offsets, width, {x, baseline}, extra, opaque);
  }
  const TextMetric& m = font.Metrics();
  const DcState& state = target.Dc().state;
  // Escapement is in tenths of a degree, so 900 gives 900 * pi / 1800 = pi / 2, a quarter turn.
  double angle = font.Escapement() * kPi / 1800.0, cs = std::cos(angle), sn = std::sin(angle);
  bool rotated = font.Escapement() % 3600 != 0;
  // The background must go down before the glyphs, because grey glyphs blend with the pixels
  // beneath them. The cell is an axis-aligned rectangle, so a rotated run gets none.
  if (opaque && !rotated) {
    Region cell(Rect{x, baseline - m.ascent, x + width, baseline + m.descent});
    cell.Intersect(clip);
    Paint back = PaintOfColour(target.Target(), state.backColour);
    std::vector<Span> spans;
    // PaintSpans takes one-pixel-high rows, so each rectangle left after clipping is cut into its
    // scan lines.
    for (const Rect& r : cell.Rects())
      for (int32_t y = r.top; y < r.bottom; ++y) spans.push_back({y, r.left, r.right});
    DrawTarget& t = target;
    PaintSpans(t, spans, back, R2_COPYPEN);
  }
  uint32_t value = target.Target().ValueOfColour(state.textColour);
  Rect drawn;
  for (const Placed& p : run) {
    font::GlyphImage glyph = font.Glyph(p.character);
    int32_t penX = x + static_cast<int32_t>(std::lround(p.x * cs));
    // Surface y grows downwards, so the sine is subtracted: at escapement 900 a character at
    // offset 10 is drawn 10 pixels above the start, and the run climbs.
    int32_t penY = baseline - static_cast<int32_t>(std::lround(p.x * sn));
    PaintGlyph(target, glyph, penX, penY, value, state.textColour, font.Grey(), clip);
    // Collects whole glyph boxes before clipping; the union is cut to the clip's bounds when it is
    // passed to NoteDrawn.
    drawn = drawn.Union({penX + glyph.left, penY - glyph.top, penX + glyph.left + glyph.width,
                         penY - glyph.top + glyph.height});
  }
  // Draws a horizontal bar across the full run width, its top edge at the given offset from the
  // baseline (negative is above). Rotated runs get no bar.
  auto line = [&](int32_t offset) {
    if (rotated) return;
    Region bar(Rect{x, baseline + offset, x + width, baseline + offset + font.LineThickness()});
    bar.Intersect(clip);
    Paint paint = PaintOfColour(target.Target(), state.textColour);
    std::vector<Span> spans;
    for (const Rect& r : bar.Rects())
      for (int32_t y = r.top; y < r.bottom; ++y) spans.push_back({y, r.left, r.right});
    PaintSpans(target, spans, paint, R2_COPYPEN);
  };
  if (m.underlined) line(font.UnderlinePosition());
  // A third of the ascent above the baseline: ascent 12 puts the bar's top at -4.
  if (m.struckOut) line(-m.ascent / 3);
  NoteDrawn(target, drawn.Intersect(clip.Bounds()));
}

std::vector<Placed> Place(font::FontInstance& font, const char16_t* text, size_t count, const int32_t* advances,
                          int32_t* width) {
  // Given advances replace the font's own and must hold an entry for each character. Advances 5
  // and 7 give offsets 0 and 5 and a width of 12; no characters give width 0.
  std::vector<Placed> run;
  run.reserve(count);
  int32_t x = 0;
  for (size_t i = 0; i < count; ++i) {
    run.push_back({text[i], x});
    x += advances ? advances[i] : font.Advance(text[i]);
  }
  *width = x;
  return run;
}

// DrawText's lines: text, the index of the character to underline (-1).
struct Line {
  std::u16string text;
  // Counts characters in the text after its prefixes are removed.
  int32_t underline = -1;
};

// The measure shared by wrapping, sizing and drawing, so that all three agree on where characters
// and tabs fall. It refers to the font without owning it, so the caller must keep the instance
// alive. tabWidth must be above zero because Next divides by it.
struct Layout {
  font::FontInstance& font;
  uint32_t format;
  int32_t tabWidth;
  int32_t Width(const std::u16string& text) const {
    int32_t x = 0;
    for (char16_t c : text) x = Next(x, c);
    return x;
  }
  int32_t Next(int32_t x, char16_t c) const {
    // Moves to the next stop strictly beyond x: with stops every 40, both 40 and 79 go to 80.
    if (c == u'\t' && (format & DT_EXPANDTABS)) return (x / tabWidth + 1) * tabWidth;
    return x + font.Advance(c);
  }
};

// Removes prefixes: "&&" is "&", "&x" underlines x.
Line StripPrefixes(const std::u16string& text, bool keep) {
  Line line;
  if (keep) {
    line.text = text;
    return line;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      // Taken before the character is appended, so the length is its index. A later prefix
      // replaces an earlier one: "&Save &As" becomes "Save As" with index 5.
      if (text[i] != u'&') line.underline = static_cast<int32_t>(line.text.size());
    } else if (text[i] == u'&') {
      // An ampersand at the very end has nothing to mark and is dropped.
      continue;
    }
    line.text += text[i];
  }
  return line;
}

std::vector<std::u16string> Paragraphs(const std::u16string& text, bool single) {
  // Starting with one paragraph means empty text still gives one line, and text ending in a break
  // gives an empty last line.
  std::vector<std::u16string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // In single-line mode break characters vanish without a space, joining the text on either
      // side.
      if (single) continue;
      // A carriage return followed by a line feed counts as one break; either alone also counts as
      // one.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

// Breaks a paragraph between words so each line fits `width` when it can;
// a word longer than the width stays whole.
std::vector<std::u16string> BreakWords(const Layout& layout, const std::u16string& paragraph, int32_t width) {
  // Words are gathered into the current line together with the spaces that follow them, so the
  // next width test includes those spaces. They are trimmed when the line ends.
  std::vector<std::u16string> lines;
  std::u16string current;
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t end = i;
    while (end < paragraph.size() && paragraph[end] != u' ') ++end;
    std::u16string word = paragraph.substr(i, end - i);
    std::u16string candidate = current.empty() ? word : current + word;
    std::u16string trimmed = candidate;
    // The test is skipped while the line is empty, so a word that is too wide is still placed and
    // the loop always advances. If "aaa bbb" just fits, "aaa bbb ccc" becomes "aaa bbb" and "ccc".
    if (!current.empty() && layout.Width(trimmed) > width) {
      while (!current.empty() && current.back() == u' ') current.pop_back();
      lines.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    size_t spaces = end;
    while (spaces < paragraph.size() && paragraph[spaces] == u' ') ++spaces;
    current.append(spaces - end, u' ');
    i = spaces;
  }
  while (!current.empty() && current.back() == u' ') current.pop_back();
  // Pushed even when empty, so a blank paragraph keeps its line.
  lines.push_back(current);
  return lines;
}

std::u16string WithEllipsis(const Layout& layout, std::u16string text, int32_t width) {
  if (layout.Width(text) <= width) return text;
  while (!text.empty() && layout.Width(text + u"...") > width) text.pop_back();
  return text + u"...";
}

}  // namespace

Hgdi CreateFont(const LogFont& font) noexcept {
  LogFont copy = font;
  // Forces a terminator into the copy, because TextFace later reads the name as a null-terminated
  // string.
  copy.faceName[31] = 0;
  return AddObject(std::make_shared<FontObject>(copy));
}

bool TextMetrics(Hdc dc, TextMetric* metrics) noexcept {
  auto font = InstanceOfDc(dc);
  if (!font || !metrics) return false;
  *metrics = font->Metrics();
  return true;
}

int32_t TextFace(Hdc dc, int32_t size, char16_t* buffer) noexcept {
  auto found = FindDc(dc);
  if (!found) return 0;
  auto font = FindObjectOf<FontObject>(found->state.font, OBJ_FONT);
  std::u16string_view face = font ? std::u16string_view(font->font.faceName) : u"System";
  // Without a buffer the answer is the room needed, terminator included: 7 for "Tahoma".
  if (!buffer) return static_cast<int32_t>(face.size()) + 1;
  if (size <= 0) return 0;
  // Keeps one place for the terminator, which the returned count leaves out: size 4 stores "Tah"
  // and returns 3.
  size_t count = std::min(face.size(), static_cast<size_t>(size - 1));
  std::copy_n(face.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<int32_t>(count);
}

bool TextExtent(Hdc dc, const char16_t* text, int32_t count, Size* size) noexcept {
  // A negative maximum extent means no limit.
  return TextExtentFit(dc, text, count, -1, nullptr, nullptr, size);
}

bool TextExtentFit(Hdc dc, const char16_t* text, int32_t count, int32_t maxExtent, int32_t* fit, int32_t* extents,
                   Size* size) noexcept {
  auto font = InstanceOfDc(dc);
  // The count must be explicit here; a negative one is refused, not taken as null-terminated text
  // as in DrawText.
  if (!font || (count > 0 && !text) || count < 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  int32_t x = 0, fitting = 0;
  for (int32_t i = 0; i < count; ++i) {
    x += font->Advance(text[i]);
    // Extents are running totals: advances 5, 7 and 6 give 5, 12 and 18, and a maximum of 12 then
    // fits 2 characters. The size still covers the whole text.
    if (extents) extents[i] = x;
    if (maxExtent < 0 || x <= maxExtent) fitting = i + 1;
  }
  if (fit) *fit = maxExtent < 0 ? count : fitting;
  if (size) *size = {x, font->Metrics().height};
  return true;
}

bool TextOut(Hdc dc, int32_t x, int32_t y, const char16_t* text, int32_t count) noexcept {
  return ExtTextOut(dc, x, y, 0, nullptr, text, count, nullptr);
}

bool ExtTextOut(Hdc dc, int32_t x, int32_t y, uint32_t options, const Rect* rect, const char16_t* text,
                int32_t count, const int32_t* advances) noexcept {
  DrawTarget target(dc);
  if (!target.Valid() || count < 0 || (count > 0 && !text)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  auto font = InstanceOf(target.Dc().state.font);
  DcState& state = target.Dc().state;
  // With TA_UPDATECP the x and y arguments are ignored and the DC's current position is used.
  if (state.textAlign & TA_UPDATECP) x = state.current.x, y = state.current.y;
  Rect surfaceRect = rect ? target.ToSurface(rect->Normalized()) : Rect{};
  // Filled before the text, and also when there are no characters to draw.
  if (rect && (options & ETO_OPAQUE)) {
    std::vector<Span> spans;
    for (int32_t row = surfaceRect.top; row < surfaceRect.bottom; ++row)
      spans.push_back({row, surfaceRect.left, surfaceRect.right});
    PaintSpans(target, spans, PaintOfColour(target.Target(), state.backColour), R2_COPYPEN);
  }
  int32_t width = 0;
  std::vector<Placed> run = Place(*font, text, static_cast<size_t>(count), advances, &width);
  const TextMetric& m = font->Metrics();
  // Each alignment is a field of several bits, so it is masked out whole and compared for
  // equality; testing single bits would confuse TA_RIGHT with TA_CENTER.
  uint32_t horizontal = state.textAlign & TA_CENTER, vertical = state.textAlign & TA_BASELINE;
  // Turns the reference point into the run's left end and baseline: centred at x = 100 with width
  // 41, the run starts at 100 - 20 = 80.
  int32_t left = horizontal == TA_CENTER ? x - width / 2 : horizontal == TA_RIGHT ? x - width : x;
  int32_t baseline = vertical == TA_BASELINE ? y : vertical == TA_BOTTOM ? y - m.descent : y + m.ascent;
  bool opaque = state.backMode == OPAQUE && !(options & ETO_OPAQUE);
  DrawRun(target, *font, run, width, target.X(left), target.Y(baseline),
          rect && (options & ETO_CLIPPED) ? &surfaceRect : nullptr, opaque);
  // Lets the next call continue from this run; a right-aligned run continues from its left end.
  if (state.textAlign & TA_UPDATECP) state.current.x = horizontal == TA_RIGHT ? x - width : x + width;
  return true;
}

int32_t DrawText(Hdc dc, const char16_t* text, int32_t count, Rect* rect, uint32_t format) noexcept {
  auto font = InstanceOfDc(dc);
  if (!font || !rect || (!text && count != 0)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // Null text is accepted with a count of zero and becomes an empty string.
  std::u16string source(text ? text : u"", Length(text, count));
  const TextMetric& m = font->Metrics();
  int32_t tabChars = (format & DT_TABSTOP) ? static_cast<int32_t>((format >> 8) & 0xFF) : kTabCharacters;
  // A tab count of 4 at average width 6 puts stops every 24. The lower limit of 1 keeps a zero
  // count from causing a division by zero in Layout::Next.
  Layout layout{*font, format, std::max(1, tabChars * m.aveCharWidth)};
  int32_t lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  bool single = (format & DT_SINGLELINE) != 0;
  int32_t width = rect->Width();
  std::vector<Line> lines;
  for (const std::u16string& paragraph : Paragraphs(source, single)) {
    Line stripped = StripPrefixes(paragraph, (format & DT_NOPREFIX) != 0);
    // DT_SINGLELINE overrides DT_WORDBREAK.
    if ((format & DT_WORDBREAK) && !single) {
      int32_t consumed = 0;
      for (const std::u16string& piece : BreakWords(layout, stripped.text, width)) {
        Line line{piece, -1};
        if (stripped.underline >= consumed && stripped.underline < consumed + static_cast<int32_t>(piece.size()))
          line.underline = stripped.underline - consumed;
        consumed += static_cast<int32_t>(piece.size()) + 1;
        lines.push_back(line);
      }
    } else {
      lines.push_back(stripped);
    }
  }
  // Done before measuring, so DT_CALCRECT reports the shortened lines.
  if (format & DT_END_ELLIPSIS)
    for (Line& line : lines) line.text = WithEllipsis(layout, line.text, width);
  int32_t total = lineHeight * static_cast<int32_t>(lines.size());
  // Measures without drawing. Only right and bottom change, but the incoming width still matters,
  // since wrapping and ellipsis have already used it.
  if (format & DT_CALCRECT) {
    int32_t widest = 0;
    for (const Line& line : lines) widest = std::max(widest, layout.Width(line.text));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  DrawTarget target(dc);
  if (!target.Valid()) return 0;
  Rect clip = target.ToSurface(rect->Normalized());
  bool opaque = target.Dc().state.backMode == OPAQUE;
  int32_t top = rect->top;
  // Vertical placement applies to single-line text alone: a rectangle 30 high with a line of 16
  // starts it 7 below the top. DT_BOTTOM wins when both flags are set.
  if (single && (format & DT_VCENTER)) top = rect->top + (rect->Height() - lineHeight) / 2;
  if (single && (format & DT_BOTTOM)) top = rect->bottom - lineHeight;
  for (const Line& line : lines) {
    std::vector<Placed> run;
    int32_t x = 0;
    for (char16_t c : line.text) {
      // An expanded tab moves the pen but adds no glyph. After the loop x is the full line width,
      // tabs included, which the alignment below needs.
      if (c != u'\t' || !(format & DT_EXPANDTABS)) run.push_back({c, x});
      x = layout.Next(x, c);
    }
    int32_t left = (format & DT_CENTER) ? rect->left + (width - x) / 2 : (format & DT_RIGHT) ? rect->right - x : rect->left;
    // DT_NOCLIP lifts only the rectangle's limit; DrawRun still starts from the DC's clip.
    DrawRun(target, *font, run, x, target.X(left), target.Y(top + m.ascent), (format & DT_NOCLIP) ? nullptr : &clip,
            opaque);
    if (line.underline >= 0 && line.underline < static_cast<int32_t>(run.size())) {
      // Walks the text with the same Next as the layout, so the bar starts where the marked
      // character was placed.
      int32_t ux = 0;
      for (int32_t i = 0; i < line.underline; ++i) ux = layout.Next(ux, line.text[static_cast<size_t>(i)]);
      int32_t uw = font->Advance(line.text[static_cast<size_t>(line.underline)]);
      Region bar(Rect{target.X(left + ux), target.Y(top + m.ascent + font->UnderlinePosition()),
                      target.X(left + ux + uw), target.Y(top + m.ascent + font->UnderlinePosition()) + 1});
      bar.Intersect(target.Clip());
      if (!(format & DT_NOCLIP)) bar.Intersect(clip);
      std::vector<Span> spans;
      // The bar is one pixel high, so each clipped rectangle is exactly one span.
      for (const Rect& r : bar.Rects()) spans.push_back({r.top, r.left, r.right});
      PaintSpans(target, spans, PaintOfColour(target.Target(), target.Dc().state.textColour), R2_COPYPEN);
    }
    top += lineHeight;
  }
  return total;
}

int32_t EnumFontFamilies(Hdc dc, const char16_t* family, FontFamilyProc procedure, int32_t lParam) noexcept {
  static constexpr const char16_t* kFaces[] = {u"Tahoma", u"Verdana", u"Arial", u"Arial Narrow",
                                               u"Times New Roman", u"Courier New"};
  if (!procedure || !FindDc(dc)) return 0;
  // The result when no face matches and the procedure is never called.
  int32_t result = 1;
  for (const char16_t* face : kFaces) {
    // A null family lists every face; otherwise the name must match exactly, letter case included.
    if (family && std::u16string_view(family) != face) continue;
    LogFont font{};
    font.height = -font::DefaultFontHeight();
    font.weight = FW_NORMAL;
    // Copies the name without its terminator; the zeroed LogFont supplies it.
    std::copy_n(face, std::char_traits<char16_t>::length(face), font.faceName);
    TextMetric metrics = font::FontInstance::ForLogFont(font)->Metrics();
    // Both records are locals of this pass, so the procedure must copy whatever it wants to keep.
    result = procedure(&font, &metrics, TRUETYPE_FONTTYPE, lParam);
    // A zero answer ends the enumeration and is itself returned.
    if (result == 0) break;
  }
  return result;
}

}  // namespace platform::gdi
