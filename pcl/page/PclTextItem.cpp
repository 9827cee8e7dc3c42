/*
 * Measures a text when the item is made and draws it later through the base class's bitmap. The
 * constructor moves the box and calls LayOut, which makes the font and replaces the box by the
 * measured extent, so the bitmap set up on the first rendered row already has the final size. The
 * font is kept until the item is destroyed, because bDraw needs it on each rendered row.
 */
#include "pcl/page/PclTextItem.h"

#include <algorithm>
#include <utility>

#include "common/charsets/NumberText.h"
#include "common/text/TextCompare.h"
#include "pcl/output/FontWeight.h"
#include "pcl/text/TextBox.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

namespace {

constexpr char16_t kSymbolFace[] = u"Wingdings";
constexpr int32_t kPointsPerInch = 72, kDotsPerInch = 300;

bool bSameFace(const char16_t* a, const char16_t* b) noexcept { return nCompareText(a, b, kCmpIgnoreCase) == 0; }

// The first font the system lists for the symbol face.
struct SymbolFontSearch {
  gdi::LogFont font = {};
  bool found = false;
};
int32_t TakeSymbolFont(const gdi::LogFont* font, const gdi::TextMetric*, uint32_t, int32_t lParam) {
  auto* search = reinterpret_cast<SymbolFontSearch*>(intptr_t(lParam));
  // Returning 1 goes on with the enumeration, 0 ends it.
  if (search->found || !bSameFace(font->faceName, kSymbolFace)) return 1;
  search->font = *font;
  search->found = true;
  return 0;
}

// The width of a condensed or expanded font from the normal one's average
// character width (bit 28: 60 percent; bit 29: 120 then 140 percent).
int32_t nAdjustedWidth(int32_t average, uint32_t weightCode) noexcept {
  // An average of 20 gives 12 when condensed and 33.6, rounded to 34, when expanded. The result is
  // at least 1, since a width of 0 would let GDI choose the normal one.
  double w = average;
  int32_t n = 0;
  if (weightCode & kWeightCondensed) {
    w *= 60;
    ++n;
  }
  if (weightCode & kWeightExpanded) {
    w *= 120;
    w *= 140;
    n += 2;
  }
  for (int32_t i = 0; i < n; ++i) w /= 100;
  const int32_t width = int32_t(w + 0.5);
  return width < 2 ? 1 : width;
}

}  // namespace

CPclTextItem::CPclTextItem(CXError* error, const DotRect& corners, uint32_t rowWidth, std::u16string text,
                           PclTextLook look) noexcept
    : CPclImageItem(error, kLayerText, corners, rowWidth), m_text(std::move(text)), m_look(std::move(look)) {
  // The box moves up by its own height, so the given top becomes its bottom: 100 to 140 turns into
  // 60 to 100.
  const int32_t height = m_box.bottom - m_box.top;
  m_box.bottom = m_box.top;
  m_box.top -= height;
  LayOut();
}

CPclTextItem::~CPclTextItem() {
  if (m_font) gdi::DeleteObject(m_font);
}

gdi::Hgdi CPclTextItem::hMakeFont(int32_t width) const noexcept {
  gdi::LogFont font = {};
  // A negative height asks GDI for the character height without internal leading; 12 points become
  // -50.
  const int32_t height = -nMulDiv(m_look.points, kDotsPerInch, kPointsPerInch);
  // The symbol face takes the font record the system lists, so the look's italic, underline and
  // width do not reach it.
  if (bSameFace(m_look.face.c_str(), kSymbolFace)) {
    SymbolFontSearch search;
    const gdi::Hdc screen = gdi::CreateMemoryDc(0);
    gdi::EnumFontFamilies(screen, kSymbolFace, TakeSymbolFont, int32_t(reinterpret_cast<intptr_t>(&search)));
    gdi::DeleteDc(screen);
    if (search.found) font = search.font;
  } else {
    m_look.face.copy(font.faceName, std::size(font.faceName) - 1);
    font.italic = m_look.italic;
    font.underline = m_look.underline;
    font.width = width;
  }
  font.height = height;
  return gdi::CreateFont(font);
}

void CPclTextItem::MakeFont(gdi::Hdc dc) noexcept {
  m_font = hMakeFont(0);
  if (!(m_look.weightCode & (kWeightCondensed | kWeightExpanded)) || !m_font) return;
  // The normal width is known only from a selected font, so a first font is made, measured,
  // deselected and deleted before the adjusted one replaces it.
  const gdi::Hgdi previous = gdi::SelectObject(dc, m_font);
  gdi::TextMetric metrics = {};
  gdi::TextMetrics(dc, &metrics);
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(m_font);
  m_font = hMakeFont(nAdjustedWidth(metrics.aveCharWidth, m_look.weightCode));
}

void CPclTextItem::LayOut() noexcept {
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  if (!dc) return;
  MakeFont(dc);
  const gdi::Hgdi previous = gdi::SelectObject(dc, m_font);
  gdi::TextMetric metrics = {};
  gdi::TextMetrics(dc, &metrics);
  m_descent = metrics.descent;
  gdi::Rect extent = {0, 0, m_box.right - m_box.left + 1, m_box.bottom - m_box.top + 1};
  nDrawTextBox(m_text.c_str(), dc, m_font, &extent, kTextBoxMeasure);
  const int32_t top = m_box.top;
  // The text sits lower by the font's descent, and the bottom row is inclusive: top 60, descent 10
  // and a height of 50 give rows 70 to 119.
  m_box.top = top + m_descent;
  m_box.bottom = top + m_descent + (extent.bottom - extent.top) - 1;
  m_box.right = m_box.left + (extent.right - extent.left) - 1;
  gdi::SelectObject(dc, previous);
  gdi::DeleteDc(dc);
}

bool CPclTextItem::bDraw(int32_t row, const uint8_t* pageColour, uint32_t stride) noexcept {
  // Just this row is reset to the page beneath it. The whole text is drawn again, but the base
  // class copies only this row, and the others are reset at their own turn.
  CopySwapped(pBitmapRow(row, stride), pageColour, m_width);
  const int32_t mode = gdi::SetBackMode(m_dc, gdi::TRANSPARENT);
  const gdi::ColourRef colour = gdi::SetTextColour(m_dc, m_look.colour);
  gdi::Rect box = {0, 0, m_width, m_height};
  nDrawTextBox(m_text.c_str(), m_dc, m_font, &box, kTextBoxDraw);
  gdi::SetTextColour(m_dc, colour);
  gdi::SetBackMode(m_dc, mode);
  return true;
}
