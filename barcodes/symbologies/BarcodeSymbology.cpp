/*
 * Holds what the barcode kinds share: parsing text into elements, placing the symbol in a
 * rectangle, drawing its text and bars, and the frame for reading a symbol back. SetText fills the
 * element lists that derived kinds work from, and SetRectangle sets the edges that all drawing is
 * measured against. Drawing code works in coordinates along and across the bars' run, which
 * FillBar, DrawText and nFontEscapement turn into four orientations. Failures travel as non-zero
 * result codes, with the message left in the owner.
 */
#include "barcodes/symbologies/BarcodeSymbology.h"

#include <algorithm>
#include <charconv>

#include "barcodes/symbologies/SpecialNames.h"
#include "common/text/CodePages.h"

namespace {

// The most characters looked at between the angle brackets of an escape.
constexpr size_t kMaximumEscape = 255;
constexpr double kDefaultDigitRatio = 6.92;

bool bIsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

std::u16string UpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return upper;
}

}  // namespace

// The value is printed as unsigned, so negatives appear in two's complement: 31 gives 0x1F, -1
// gives 0xFFFFFFFF. to_chars writes lower-case digits, hence the conversion.
std::u16string HexText(int32_t value) {
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, uint32_t(value), 16).ptr;
  std::u16string text = u"0x";
  for (char* p = buffer; p != end; ++p) text += char16_t(*p >= 'a' ? *p - 'a' + 'A' : *p);
  return text;
}

std::u16string DecimalText(int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::u16string(buffer, end);
}

int32_t CBarcodeSymbology::RaiseInvalid(std::u16string_view quoted) noexcept {
  m_owner->SetMessage(kMsgInvalidCharacter, {quoted});
  return kBarcodeInvalidCharacter;
}

// Printable characters are quoted as they are and control characters in hexadecimal, so 10 shows
// as 0xA. Specials hold the negated code, so it is negated back to look up the name; a special
// without a name, or an index, is also shown in hexadecimal.
int32_t CBarcodeSymbology::RaiseCharacterError(int32_t kind, int32_t value) noexcept {
  if (kind == kElementCharacter && value > 31) {
    const char16_t c = char16_t(value);
    return RaiseInvalid(std::u16string_view(&c, 1));
  }
  if (kind == kElementSpecial && !SpecialName(-value).empty()) return RaiseInvalid(SpecialName(-value));
  return RaiseInvalid(HexText(value));
}

// The range for numeric escapes, 0 to 255 unless a kind overrides it. The escape's text is passed
// only to be quoted in the message.
int32_t CBarcodeSymbology::CheckValue(int32_t value, std::u16string_view escape) noexcept {
  if (value >= 0 && value <= 255) return kBarcodeOk;
  return RaiseInvalid(escape);
}

// Adds the element for one escape name, given without its brackets. An all-digit name is a table
// index, NUL and asc= give a character, and anything else is looked up as a special. Only that
// lookup ignores case; NUL and asc= must be written exactly so.
int32_t CBarcodeSymbology::AddEscape(std::u16string_view name) noexcept {
  const bool digits = !name.empty() && std::all_of(name.begin(), name.end(), bIsDigit);
  if (digits) {
    int32_t value = 0;
    // Capping at 100000 keeps a long run of digits from overflowing, and the capped value is still
    // far outside the default range, so CheckValue refuses it.
    for (char16_t c : name) value = std::min(value * 10 + (c - u'0'), 100000);
    if (int32_t code = CheckValue(value, name)) return code;
    m_elements.push_back({kElementIndex, value});
  } else if (name == u"NUL") {
    m_elements.push_back({kElementCharacter, 0});
  } else if (name.substr(0, 4) == u"asc=") {
    const std::u16string_view number = name.substr(4);
    int32_t value = 0;
    // At most three digits, so the sum below cannot overflow: asc=065 gives 65, while asc=300
    // passes here and is refused by the next check.
    if (number.size() > 3 || !std::all_of(number.begin(), number.end(), bIsDigit)) return RaiseInvalid(name);
    for (char16_t c : number) value = value * 10 + (c - u'0');
    if (value >= 256) return RaiseInvalid(name);
    m_elements.push_back({kElementCharacter, value});
  } else {
    // Code 0 means the name is unknown. Known codes are stored negated, which RaiseCharacterError
    // relies on.
    const int32_t code = nSpecialCode(UpperAscii(name));
    if (code == 0) return RaiseInvalid(name);
    m_elements.push_back({kElementSpecial, -code});
  }
  // Reached only after an element was added, so m_elementStrings keeps one entry for each entry of
  // m_elements.
  m_elementStrings.emplace_back(name);
  return kBarcodeOk;
}

// Splits the text into elements, their source strings and the display text. With escapes on,
// A<<B<65> gives the characters A, < and B and the index 65, and the display text A<B, as escapes
// other than << are not displayed. A bad escape stops the parse with the elements before it still
// in the lists, so the result code must be checked before encoding.
int32_t CBarcodeSymbology::SetText(std::u16string_view text) noexcept {
  // Any earlier encoding belongs to the old text, so it is invalidated before anything can fail.
  m_encoded = false;
  m_elements.clear();
  m_elementStrings.clear();
  m_displayText.clear();
  // A refused length leaves m_text as it was, although the lists are already empty.
  if (text.size() > kMaximumTextLength) {
    m_owner->SetMessage(kMsgTextTooLong, {DecimalText(int64_t(text.size())), DecimalText(kMaximumTextLength)});
    return kBarcodeTextTooLong;
  }
  m_text.assign(text);
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (bEscapes() && c == u'<') {
      // A doubled bracket stands for one literal < and must be tested before a name is looked for.
      if (i + 1 < text.size() && text[i + 1] == u'<') {
        m_elements.push_back({kElementCharacter, u'<'});
        m_elementStrings.emplace_back(u"<");
        m_displayText += u'<';
        i += 2;
        continue;
      }
      // The scan ends at the closing bracket, the end of the text or the length limit; in the last
      // two cases no bracket is found and the escape is refused, quoting what was scanned.
      size_t end = i + 1;
      while (end < text.size() && text[end] != u'>' && end - (i + 1) < kMaximumEscape) ++end;
      const std::u16string_view name = text.substr(i + 1, end - (i + 1));
      if (end >= text.size() || text[end] != u'>') return RaiseInvalid(name);
      if (int32_t code = AddEscape(name)) return code;
      i = end + 1;
      continue;
    }
    m_displayText += c;
    ++i;
    // Such a character is shown but not encoded; the index has already moved on, so skipping the
    // rest is enough.
    if (bOption(kOptionDisplayOnly) && bIsDisplayOnlyCharacter(c)) continue;
    m_elements.push_back({kElementCharacter, c});
    m_elementStrings.emplace_back(1, c);
  }
  return kBarcodeOk;
}

int32_t CBarcodeSymbology::CharacterToByte(uint8_t* byte, const TextElement& element) noexcept {
  // Only the low eight bits are kept, so a special stored as -1 becomes 255.
  if (element.kind != kElementCharacter) {
    *byte = uint8_t(element.value);
    return kBarcodeOk;
  }
  if (!bWideCharTo1252(char16_t(element.value), byte)) return RaiseCharacterError(element.kind, element.value);
  return kBarcodeOk;
}

// A kind without the ratio bit in its mask yields 0 whatever the owner says; otherwise a positive
// owner setting wins over the default.
double CBarcodeSymbology::dRatio() const noexcept {
  if (!(nOptionsMask() & kOptionHasRatio)) return 0.0;
  return m_owner->dRatio() > 0.0 ? m_owner->dRatio() : GetDefaultRatio();
}

double CBarcodeSymbology::dRowHeight() const noexcept {
  return m_owner->dRowHeight() > 0.0 ? m_owner->dRowHeight() : GetDefaultRowHeight();
}

// The ratio is the extent across the bars divided by the text height: 100 pixels at ratio 5 give a
// text 20 high. The negated test also catches NaN.
int32_t CBarcodeSymbology::TextHeight(double textRatio) const noexcept {
  if (!(textRatio > 0.0)) return 0;
  return int32_t(double(nAcross()) / textRatio);
}

// Takes the target rectangle, lets the kind fit its modules into it, then moves the result
// according to the alignment bits. The edges are overwritten even when a failure code is returned.
int32_t CBarcodeSymbology::SetRectangle(const int32_t rect[4], uint32_t options) noexcept {
  m_left = rect[0];
  m_top = rect[1];
  m_right = rect[2];
  m_bottom = rect[3];
  // The given size must be kept before FitToModuleWidth, since the alignment compares it with the
  // size in use afterwards.
  const int32_t givenWidth = m_right - m_left;
  const int32_t givenHeight = m_bottom - m_top;
  if (givenWidth <= 0 || givenHeight <= 0) {
    m_owner->SetMessage(kMsgDoesNotFit);
    return kBarcodeDoesNotFit;
  }
  if (int32_t code = FitToModuleWidth()) return code;
  int32_t shift = 0;
  // With 200 pixels given and 180 used, centring shifts by 10 and right alignment by 20. Centring
  // wins if both bits are set, and with neither the symbol stays at the left edge.
  if (options & kOptionCentreHorizontally)
    shift = (givenWidth - GetWidth()) / 2;
  else if (options & kOptionAlignRight)
    shift = givenWidth - GetWidth();
  m_left += shift;
  m_right += shift;
  // A kind whose GetHeight returns -1 opts out of vertical alignment.
  if (GetHeight() != -1) {
    shift = 0;
    if (options & kOptionCentreVertically)
      shift = (givenHeight - GetHeight()) / 2;
    else if (options & kOptionAlignBottom)
      shift = givenHeight - GetHeight();
    m_top += shift;
    m_bottom += shift;
  }
  return kBarcodeOk;
}

// A ratio of 0 means no text. The text goes first, so if it fails no bar is drawn; DrawBars gets
// the same ratio so that it can leave room for the text.
int32_t CBarcodeSymbology::Paint(IBarcodeCanvas* surface, double textRatio) noexcept {
  if (textRatio != 0.0)
    if (int32_t code = DrawHumanReadable(surface, textRatio)) return code;
  return DrawBars(surface, textRatio);
}

// Tenths of a degree, counter-clockwise: 900 makes the text run upwards, 2700 downwards.
int32_t CBarcodeSymbology::nFontEscapement() const noexcept {
  if (bVertical()) return bReversed() ? 2700 : 900;
  return bReversed() ? 1800 : 0;
}

// Returns a font that the caller must release, or null when none could be created. The height
// starts from the text ratio and shrinks until the sample fits.
IBarcodeFont* CBarcodeSymbology::CreateTextFont(IBarcodeCanvas* surface, double textRatio,
                                                 std::u16string_view sample, int32_t available) noexcept {
  const int32_t h = TextHeight(textRatio);
  BarcodeLogFont description;
  description.height = bUsesCharacterHeight() ? -h : h;
  description.escapement = description.orientation = nFontEscapement();
  // The face is chosen once and kept for later calls; when neither spelling is installed, the
  // first is requested anyway.
  if (m_fontFace.empty()) {
    if (surface->bFontExists(u"OCR-B"))
      m_fontFace = u"OCR-B";
    else if (surface->bFontExists(u"OCR B"))
      m_fontFace = u"OCR B";
    else
      m_fontFace = u"OCR-B";
  }
  std::copy_n(m_fontFace.begin(), std::min<size_t>(m_fontFace.size(), 31), description.face);
  IBarcodeFont* font = surface->pCreateFont(description);
  if (!font) return nullptr;
  int32_t width = 0, height = 0;
  surface->bMeasureText(font, sample, &width, &height);
  // Without a sample, room or a height above 1 there is nothing to fit, so the font is returned as
  // created.
  if (sample.empty() || available <= 0 || h <= 1) return font;
  int32_t current = h;
  // Width is tested first, then cell height, and each pass scales by the overshoot: height 20 with
  // a width of 300 in 200 pixels becomes 13. Measuring again is needed because text width does not
  // scale exactly with height.
  while (current > 1) {
    double next;
    if (width > available)
      next = current / (double(width) / available);
    else if (!bUsesCharacterHeight() && height > h)
      next = current / (double(height) / h);
    else
      break;
    if (int32_t(next) >= current) next = current - 1;  // always progresses
    current = int32_t(next);
    // A strong overshoot can round down to 0, as height 2 with width 500 in 100 pixels does; the
    // font then keeps its last non-zero height.
    if (current <= 0) break;
    description.height = bUsesCharacterHeight() ? -current : current;
    font->SetDescription(description);
    surface->bMeasureText(font, sample, &width, &height);
  }
  return font;
}

int32_t CBarcodeSymbology::DrawHumanReadable(IBarcodeCanvas* surface, double textRatio) noexcept {
  // Below 1 the text would be taller than the whole symbol.
  if (textRatio < 1.0) {
    m_owner->SetMessage(kMsgTextRatio);
    return kBarcodeTextRatioTooSmall;
  }
  IBarcodeFont* font = CreateTextFont(surface, textRatio, m_text, nAlong());
  if (!font) {
    m_owner->SetMessage(kMsgDigitFont);
    return kBarcodeNoFont;
  }
  const int32_t code = DrawText(surface, font, textRatio);
  // Released before returning whether or not the drawing succeeded.
  font->Release();
  return code;
}

void CBarcodeSymbology::DrawTextAt(IBarcodeCanvas* surface, IBarcodeFont* font, std::u16string_view text,
                                   int32_t x, int32_t y, int32_t alignmentA, int32_t alignmentB) noexcept {
  TextFormat format;
  format.alignmentA = alignmentA;
  format.alignmentB = alignmentB;
  format.colour = m_owner->nForeColour();
  surface->DrawText(font, format, text, x, y);
}

int32_t CBarcodeSymbology::DrawText(IBarcodeCanvas* surface, IBarcodeFont* font, double textRatio) noexcept {
  const int32_t h = TextHeight(textRatio);
  int32_t x, y;
  // The anchor is the corner from which the rotated font runs. For a rectangle from (0,0) to
  // (200,100) and height 20 it is (0,80), reversed (200,20), vertical (180,100), and vertical
  // reversed (20,0).
  if (!bVertical()) {
    x = bReversed() ? m_right : m_left;
    y = bReversed() ? m_top + h : m_bottom - h;
  } else {
    x = bReversed() ? m_left + h : m_right - h;
    y = bReversed() ? m_top : m_bottom;
  }
  DrawTextAt(surface, font, m_text, x, y, 0, 0);
  return kBarcodeOk;
}

// The text height comes off the extent across the run: 100 at ratio 5 leaves bars 80 long.
CBarcodeSymbology::BarFrame CBarcodeSymbology::GetBarFrame(double textRatio) const noexcept {
  BarFrame frame{nAlong(), nAcross(), 0, 0};
  if (textRatio != 0.0) frame.textHeight = TextHeight(textRatio);
  frame.barLength = frame.across - frame.textHeight;
  return frame;
}

// Draws one bar given along the run (x0 to x1) and across it (y0 to y1), relative to the
// rectangle. Reversal mirrors both directions, and across the run it does so over bars plus text,
// so the text strip changes sides with the bars. With 200 along, length 80 and text 20, a bar at x
// 10 to 12, y 0 to 80 lands reversed at x 188 to 190, y 20 to 100.
void CBarcodeSymbology::FillBar(IBarcodeCanvas* surface, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                int32_t length, int32_t textHeight) noexcept {
  const int32_t along = nAlong();
  const int32_t full = length + textHeight;
  int32_t left, right, top, bottom;
  if (!bVertical()) {
    if (!bReversed()) {
      left = x0, right = x1, top = y0, bottom = y1;
    } else {
      left = along - x1, right = along - x0, top = full - y1, bottom = full - y0;
    }
  } else if (!bReversed()) {
    left = y0, right = y1, top = along - x1, bottom = along - x0;
  } else {
    left = full - y1, right = full - y0, top = x0, bottom = x1;
  }
  FillDescription fill;
  fill.colour = m_owner->nForeColour();
  surface->FillRectangle(fill, nullptr, {m_left + left, m_top + top, right - left, bottom - top});
}

// Takes the top-left pixel as background and the first different pixel, row by row, as the bar
// value, so the image needs background in that corner. firstColumn belongs to the first bar row
// only and need not be the leftmost bar pixel. An empty or single-coloured image leaves every
// bound at -1.
CBarcodeSymbology::Bounds CBarcodeSymbology::FindBounds(const int32_t* pixels, int32_t rows,
                                                        int32_t columns) noexcept {
  Bounds bounds;
  if (rows <= 0 || columns <= 0) return bounds;
  const int32_t background = pixels[0];
  for (int32_t r = 0; r < rows && bounds.firstRow < 0; ++r)
    for (int32_t c = 0; c < columns; ++c)
      if (pixels[size_t(r) * columns + c] != background) {
        bounds.barValue = pixels[size_t(r) * columns + c];
        bounds.firstColumn = c;
        bounds.firstRow = r;
        break;
      }
  if (bounds.firstRow < 0) return bounds;
  // Searches backwards for the exact bar value, so pixels of a third colour are passed over.
  for (int32_t r = rows - 1; r >= 0 && bounds.lastRow < 0; --r)
    for (int32_t c = columns - 1; c >= 0; --c)
      if (pixels[size_t(r) * columns + c] == bounds.barValue) {
        bounds.lastColumn = c == 0 ? columns : c;
        bounds.lastRow = r;
        break;
      }
  return bounds;
}

int32_t CBarcodeSymbology::MeasureModule(int32_t*, const ReadImage& image) noexcept {
  const Bounds& bounds = image.bounds;
  // The inserts are views of temporary strings that live only until this call ends.
  m_owner->SetMessage(kMsgNoReadBack,
                      {DecimalText(m_owner->nType()), DecimalText(image.rows), DecimalText(image.columns),
                       DecimalText(bounds.firstRow), DecimalText(bounds.lastRow), DecimalText(bounds.firstColumn),
                       DecimalText(bounds.lastColumn)});
  return kBarcodeNoReadBack;
}

int32_t CBarcodeSymbology::ReadMatrix(std::u16string* text, const int32_t* pixels, int32_t rows, int32_t columns,
                                      bool withNames) noexcept {
  // The image replaces the drawing rectangle, so SetRectangle must be called again before
  // painting.
  m_left = m_top = 0;
  m_right = columns;
  m_bottom = rows;
  // The image only borrows the pixels, which must hold rows times columns values and outlive the
  // chain.
  const ReadImage image{pixels, rows, columns, FindBounds(pixels, rows, columns)};
  int32_t module = 0;
  int32_t code = MeasureModule(&module, image);
  if (code == kBarcodeOk) code = DecodeModules(image, module);
  if (code == kBarcodeOk) code = CorrectErrors(image);
  if (code == kBarcodeOk) code = DecodeData(image);
  if (code == kBarcodeOk) code = FormatValues(text, withNames);
  return code;
}
