/*
 * Measures a text's extent or draws its first line, by the mode given. nDrawTextBox builds a
 * CTextBox for a single call; nRun selects the font into a private measuring context and finds the
 * tab width, then goes to nMeasure or nDraw. Drawing cuts the text into paragraphs, breaks off a
 * line that fits the box width and puts it out piece by piece with ExtTextOut. Widths come from
 * the measuring context, while output goes to the caller's.
 */
#include "pcl/text/TextBox.h"

#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/charsets/NumberText.h"
#include "pcl/text/TextLine.h"
#include "pcl/text/TextRoutine.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

namespace {

// Words longer than this are measured by growing prefixes; cut words this
// long or longer are searched from the front.
constexpr size_t kLongWord = 500, kLongCut = 256;

// Holds the state of one call. The text is copied, so that c_str() ends in a null as the lengths
// of -1 need; box, font and target stay the caller's.
class CTextBox {
 public:
  CTextBox(std::u16string_view text, gdi::Hdc target, gdi::Hgdi font, gdi::Rect* box, int32_t mode)
      : m_target(target), m_font(font), m_box(box), m_mode(mode), m_text(text) {}
  // The fonts selected before go back into their contexts, so the caller can delete the font after
  // the call.
  ~CTextBox() {
    if (m_measure) {
      gdi::SelectObject(m_measure, m_previousMeasureFont);
      gdi::DeleteDc(m_measure);
    }
    if (m_previousTargetFont) gdi::SelectObject(m_target, m_previousTargetFont);
  }
  CTextBox(const CTextBox&) = delete;
  CTextBox& operator=(const CTextBox&) = delete;

  int32_t nRun();

 private:
  int32_t nWidth(std::u16string_view text) const noexcept {
    return nTabbedWidth(m_measure, text.data(), int32_t(text.size()));
  }
  // The smallest multiple of the tab width beyond x (counted from the
  // device context's origin; a negative x goes to 0).
  int32_t nNextTabStop(int32_t x) const noexcept {
    // With tabs 80 wide, 79 goes to 80 but 80 goes on to 160; without a tab width x stays as it
    // is.
    if (x < 0 || m_tabWidth <= 0) return x < 0 ? 0 : x;
    return (x / m_tabWidth + 1) * m_tabWidth;
  }
  int32_t nMeasure();
  int32_t nDraw();
  void BuildLines(std::u16string_view paragraph);
  size_t nBreakLine(std::u16string_view paragraph, size_t start);
  size_t nFittingPrefix(std::u16string_view word, int32_t room) const noexcept;
  void DrawFirstLine();
  void DrawPiece(int32_t x, int32_t y, std::u16string_view piece) const;

  gdi::Hdc m_target;
  gdi::Hgdi m_font;
  gdi::Rect* m_box;
  int32_t m_mode;
  std::u16string m_text;
  gdi::Hdc m_measure = 0;
  gdi::Hgdi m_previousMeasureFont = 0;
  gdi::Hgdi m_previousTargetFont = 0;
  int32_t m_tabWidth = 0;
  int32_t m_spaceWidth = 0;
  int32_t m_lineHeight = 0;
  std::vector<std::unique_ptr<CTextLine>> m_lines;
};

int32_t CTextBox::nRun() {
  m_measure = gdi::CreateMemoryDc(0);
  if (!m_measure) return 0;
  m_previousMeasureFont = gdi::SelectObject(m_measure, m_font);
  if (m_mode == kTextBoxDraw) m_previousTargetFont = gdi::SelectObject(m_target, m_font);
  // The font must be selected by now: the tab width is the extent of a single tab in it.
  gdi::Rect tab = {0, 0, 0, 0};
  DrawTextParams params;
  nDrawTextEx(m_measure, u"\t", -1, &tab, kMeasureTextFlags, &params);
  m_tabWidth = tab.right - tab.left;
  return m_mode == kTextBoxMeasure ? nMeasure() : nDraw();
}

int32_t CTextBox::nMeasure() {
  gdi::Rect extent = {0, 0, 0, 0};
  if (!m_text.empty()) {
    DrawTextParams params;
    nDrawTextEx(m_measure, m_text.c_str(), -1, &extent, kMeasureTextFlags, &params);
  }
  // Left and top stay, and an empty text gives a box without width or height.
  m_box->right = m_box->left + (extent.right - extent.left);
  m_box->bottom = m_box->top + (extent.bottom - extent.top);
  return 0;
}

int32_t CTextBox::nDraw() {
  // Whatever the count draws lies outside the measuring context.
  gdi::Rect mirrored = {-m_box->right, -m_box->bottom, -m_box->left, -m_box->top};
  // The result is the count that DrawTextEx reports for the unchanged text, not the number of
  // characters drawn below.
  DrawTextParams params;
  nDrawTextEx(m_measure, m_text.c_str(), -1, &mirrored, kCountTextFlags, &params);
  std::u16string text;
  // A carriage return is dropped only when a line feed follows; a lone one stays in the text.
  for (size_t i = 0; i < m_text.size(); ++i)
    if (!(m_text[i] == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n')) text.push_back(m_text[i]);
  m_spaceWidth = nWidth(u" ");
  gdi::TextMetric metrics = {};
  gdi::TextMetrics(m_measure, &metrics);
  m_lineHeight = metrics.height;
  if (m_box->right >= m_box->left) {
    std::u16string_view rest = text;
    // Only the first line is drawn: the layout stops once it has one.
    while (m_lines.empty()) {
      // A paragraph of which no character fits leaves no line, and the search goes on in the next
      // one.
      const size_t end = rest.find(u'\n');
      BuildLines(rest.substr(0, end));
      if (end == rest.npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  DrawFirstLine();
  return int32_t(params.uiLengthDrawn);
}

// An empty paragraph gives an empty line (no runs), which draws nothing.
void CTextBox::BuildLines(std::u16string_view paragraph) {
  if (paragraph.empty()) m_lines.push_back(std::make_unique<CTextLine>(paragraph, m_measure, m_font,
                                                                       std::vector<TextTabStop>()));
  for (size_t start = 0; start < paragraph.size() && m_lines.empty();) start = nBreakLine(paragraph, start);
}

size_t CTextBox::nFittingPrefix(std::u16string_view word, int32_t room) const noexcept {
  // Short words are tried from the full length down, long ones from the front up, which avoids
  // measuring many long strings; 0 means that not even the first character fits.
  if (word.size() < kLongCut) {
    for (size_t n = word.size(); n > 0; --n)
      if (nWidth(word.substr(0, n)) <= room) return n;
    return 0;
  }
  size_t n = 0;
  while (n < word.size() && nWidth(word.substr(0, n + 1)) <= room) ++n;
  return n;
}

// Breaks one line off the paragraph from start; answers where the next
// line starts.
size_t CTextBox::nBreakLine(std::u16string_view paragraph, size_t start) {
  const int32_t boxWidth = m_box->right - m_box->left;
  int32_t x = 0;
  size_t position = start;
  std::vector<TextTabStop> tabStops;
  while (position < paragraph.size()) {
    const size_t space = paragraph.find(u' ', position), tab = paragraph.find(u'\t', position);
    const size_t separator = std::min(space, tab);
    const std::u16string_view word = paragraph.substr(position, separator - position);
    int32_t width = 0;
    bool fits = true;
    if (word.size() > kLongWord) {
      // A word of 1200 characters is measured at 500, 1000 and 1200, stopping at the first prefix
      // that is too wide; when all fit, the width is that of the whole word.
      for (size_t n = kLongWord; fits; n = std::min(word.size(), 2 * n)) {
        width = nWidth(word.substr(0, n));
        fits = x + width <= boxWidth;
        if (n == word.size()) break;
      }
    } else {
      width = nWidth(word);
      fits = x + width <= boxWidth;
    }
    if (!fits) {
      // A line may end inside a word: the part that still fits stays on it.
      position += nFittingPrefix(word, boxWidth - x);
      break;
    }
    if (separator == paragraph.npos) {
      position = paragraph.size();
      break;
    }
    if (separator == space) {
      x += m_spaceWidth + width;
    } else {
      // Tab stops count from the context's origin, so the box's left is added and taken off again:
      // left 100, x 0, width 30 and tabs of 80 give stop 60 and a tab 30 wide.
      const int32_t stop = nNextTabStop(m_box->left + x + width) - m_box->left;
      tabStops.push_back({int32_t(separator - start), stop - x - width});
      x = stop;
    }
    position = separator + 1;
  }
  // Not even one character fitted; stepping over it without a line keeps the caller's loop moving.
  if (position == start) return start + 1;
  std::u16string_view line = paragraph.substr(start, position - start);
  const size_t last = line.find_last_not_of(u' ');
  if (last != line.npos) line = line.substr(0, last + 1);
  auto made = std::make_unique<CTextLine>(line, m_measure, m_font, std::move(tabStops));
  made->SplitRuns();
  m_lines.push_back(std::move(made));
  return position;
}

void CTextBox::DrawPiece(int32_t x, int32_t y, std::u16string_view piece) const {
  const std::u16string text(piece);
  gdi::ExtTextOut(m_target, x, y, 0, nullptr, text.c_str(), int32_t(std::char_traits<char16_t>::length(text.c_str())),
                  nullptr);
}

void CTextBox::DrawFirstLine() {
  if (m_lines.empty()) return;
  const CTextLine& line = *m_lines.front();
  const std::u16string& text = line.Text();
  const int32_t top = m_box->top;
  // A line may hang below the box by two thirds of its height: one of 60 is drawn with up to 40
  // outside.
  if (top + m_lineHeight - m_box->bottom > nMulDiv(m_lineHeight, 2, 3)) return;
  const bool noRoom = m_box->bottom < top + m_lineHeight;
  int32_t x = m_box->left;
  size_t position = 0;
  while (position < text.size()) {
    const int32_t runEnd = line.nRunEnd(int32_t(position), nullptr);
    const size_t tab = text.find(u'\t', position);
    const size_t end = std::min(tab, runEnd < 0 ? text.size() : size_t(runEnd));
    const std::u16string_view segment = std::u16string_view(text).substr(position, end - position);
    size_t taken = 0;
    if (!segment.empty()) {
      // A character may pass the right edge by half the width of the piece's first character.
      const int32_t slack = nMulDiv(nWidth(segment.substr(0, 1)), 1, 2);
      while (taken < segment.size() && x + nWidth(segment.substr(0, taken + 1)) <= m_box->right + slack)
        ++taken;
      if (taken) DrawPiece(x, top, segment.substr(0, taken));
      // In a line that hangs below the box the first cut piece ends the drawing; otherwise the
      // next piece follows after what was drawn.
      if (taken < segment.size() && noRoom) return;
      x += nWidth(segment.substr(0, taken));
    }
    position = end;
    if (position < text.size() && text[position] == u'\t') {
      x = nNextTabStop(x);
      ++position;
    }
  }
}

}  // namespace

int32_t nDrawTextBox(const char16_t* text, gdi::Hdc dc, gdi::Hgdi font, gdi::Rect* box, int32_t mode) noexcept {
  if (!box) return 0;
  // Exceptions, such as a lack of memory, must not leave a noexcept function; they give 0, which
  // measuring returns as well.
  try {
    CTextBox textBox(text ? std::u16string_view(text) : std::u16string_view(), dc, font, box, mode);
    return textBox.nRun();
  } catch (...) {
    return 0;
  }
}
