// The driver's page: elements become printer commands at once or page
// items, and the end of the page sends the items row by row.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "common/text/CodePages.h"
#include "pcl/component/PclMessages.h"
#include "pcl/driver/PclDriver.h"
#include "pcl/driver/PrinterModels.h"
#include "pcl/kit/PrintContext.h"
#include "pcl/kit/PrinterFont.h"
#include "pcl/kit/PrinterJob.h"
#include "pcl/page/PageElement.h"
#include "pcl/page/PclBarcodeItem.h"
#include "pcl/page/PageGeometry.h"
#include "pcl/page/PclImageItem.h"
#include "pcl/page/PageImage.h"
#include "pcl/page/PclPageItem.h"
#include "pcl/page/PclTextItem.h"
#include "pcl/output/FontWeight.h"

namespace {

uint32_t LineColour(IPageElement* element) noexcept {
  IElementStyle* style = element->pStyle();
  IStyleDescription* description = style ? style->pDescription(1) : nullptr;
  return description ? description->nLineColour() : 0;
}

// What a text element's style asks for; all empty or 0 without a style.
struct TextLook {
  const char16_t* face = nullptr;
  uint8_t points = 0;
  uint32_t weightCode = 0;
  bool italic = false;
  bool underline = false;
  uint32_t colour = 0;
};

TextLook LookOf(IPageElement* element) noexcept {
  TextLook look;
  IElementStyle* style = element->pStyle();
  IStyleDescription* description = style ? style->pDescription(1) : nullptr;
  if (!description) return look;
  look.face = description->pszFaceName();
  look.points = uint8_t(int32_t(description->dSizeInPoints()));
  look.weightCode = description->nWeightCode();
  const int32_t fontStyle = description->nFontStyle();
  look.italic = fontStyle == 2 || fontStyle == 3;
  look.underline = (description->nFlags() & kStyleUnderline) != 0;
  look.colour = description->nTextColour();
  return look;
}

// A new 8-bit copy in code page 1252 (characters it lacks become "?");
// false when memory is short.
bool bTo1252(const char16_t* text, char** out, int32_t* length) noexcept {
  if (!bWideToNewAnsi(text ? text : u"", 0, out, length, kCodePage1252)) return false;
  --*length;  // without the terminator
  return true;
}

// Bytes of a row buffer, raised to a multiple of 4.
size_t nRowBytes(size_t bytes) noexcept { return (bytes + 3) & ~size_t(3); }

}  // namespace

uint32_t CPclDriver::AddElement(IPageElement* element) noexcept {
  if (!element || !m_context) return 0;
  const int32_t kind = element->nKind();
  if ((kind >= kElementLineFirst && kind <= kElementLineLast) || kind == kElementRectangle)
    return bAddShape(element, kind) ? 1 : 0;
  if (kind == kElementText && nCurrentPrinterType() == kUniversalPclType) return bPrintText(element) ? 1 : 0;
  if (kind == kElementText) return bAddText(element) ? 1 : 0;
  if (kind == kElementImage) return bAddImage(element) ? 1 : 0;
  if (kind == kElementBarcode) return bAddBarcode(element) ? 1 : 0;
  return 0;
}

DotRect CPclDriver::ElementBox(IPageElement* element) const noexcept {
  const int32_t x = element->nLeft(), y = element->nTop();
  const int32_t ax = nXToDots(*m_context, x), ay = nYToDots(*m_context, y);
  const int32_t bx = nXToDots(*m_context, x + element->nWidth()), by = nYToDots(*m_context, y + element->nHeight());
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool CPclDriver::bAddImage(IPageElement* element) noexcept {
  IPageImage* image = element->pImage();
  if (!image) return false;
  const int32_t pixelWidth = image->nPixelWidth(), pixelHeight = image->nPixelHeight();
  if (IImageScaler* scaler = image->pScaler()) {
    // An image without pixels keeps its own scale.
    if (pixelWidth > 0 && pixelHeight > 0) {
      scaler->SetScale(double(nLengthToDots(element->nDisplayedWidth())) / pixelWidth,
                       double(nLengthToDots(element->nDisplayedHeight())) / pixelHeight);
    }
    scaler->Release();
  }
  CPclImageItem* item = new (std::nothrow) CPclImageItem(image, &m_error, ElementBox(element), m_context->nOutputRowWidth());
  if (!item) image->Release();
  return bAddItem(item);
}

bool CPclDriver::bPrintText(IPageElement* element) noexcept {
  if (!m_job) return false;
  const TextLook look = LookOf(element);
  char* face = nullptr;
  char* text = nullptr;
  int32_t faceLength = 0, textLength = 0;
  CPclPrinterFont* font = nullptr;
  if (bTo1252(look.face, &face, &faceLength) && bTo1252(element->pszText(), &text, &textLength)) {
    font = new (std::nothrow) CPclPrinterFont(face, look.points, nFontWeightFromStyle(look.weightCode) >= kFontWeightBold,
                                              look.italic, look.underline);
  }
  std::free(face);
  bool printed = false;
  if (!font) {
    SetPclOutOfMemory(&m_error);
  } else {
    const int32_t x = nXToDots(*m_context, element->nLeft()), y = nYToDots(*m_context, element->nTop());
    printed = !bFailed(m_job->nPrintText(text, uint32_t(textLength), *font, x, y));
  }
  std::free(text);
  delete font;
  return printed;
}

bool CPclDriver::bAddText(IPageElement* element) noexcept {
  const TextLook look = LookOf(element);
  const char16_t* text = element->pszText();
  CPclTextItem* item = nullptr;
  try {
    item = new (std::nothrow) CPclTextItem(
        &m_error, ElementBox(element), m_context->nOutputRowWidth(), text ? text : u"",
        {look.face ? look.face : u"", look.points, look.weightCode, look.italic, look.underline, look.colour});
  } catch (...) {
    item = nullptr;
  }
  return bAddItem(item);
}

// A barcode element without a description has nothing to draw.
bool CPclDriver::bAddBarcode(IPageElement* element) noexcept {
  const auto* description = static_cast<const CBarcodeDescription*>(element->pBarcodeDescription());
  if (!description) return true;
  CPclBarcodeItem* item = nullptr;
  try {
    item = new (std::nothrow) CPclBarcodeItem(&m_error, *description, ElementBox(element), m_context->nOutputRowWidth());
  } catch (...) {
    item = nullptr;
  }
  return bAddItem(item);
}

bool CPclDriver::bAddShape(IPageElement* element, int32_t kind) noexcept {
  const int32_t x1 = element->nLeft(), y1 = element->nTop();
  const int32_t x2 = element->nSecondX(), y2 = element->nSecondY();
  const int32_t width = element->nLineWidth();
  const uint32_t colour = LineColour(element);
  if (kind != kElementRectangle) return bAddRectangle(x1, y1, x2, y2, colour, false, width);
  if (width < 1) return bAddRectangle(x1, y1, x2, y2, colour, true, 0);
  return bAddRectangle(x1, y1, x2, y1, colour, false, width) &&
         bAddRectangle(x1, y1, x1, y2, colour, false, width) &&
         bAddRectangle(x2 - width, y1, x2 - width, y2, colour, false, width) &&
         bAddRectangle(x1, y2 - width, x2, y2 - width, colour, false, width);
}

bool CPclDriver::bAddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, bool fill,
                               int32_t width) noexcept {
  const int32_t ax = nXToDots(*m_context, x1), ay = nYToDots(*m_context, y1);
  const int32_t bx = nXToDots(*m_context, x2), by = nYToDots(*m_context, y2);
  DotRect box = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
  if (width > 0) {
    const int32_t dots = nLengthToDots(width);
    box.right += dots;
    box.bottom += dots;
  }
  if (fill && m_modelMode == 0) {
    if (!m_job) return false;
    return !bFailed(m_job->nFillRectangle(box.left, box.top, box.right, box.bottom, nGrayLevel(colour)));
  }
  const uint32_t layer = fill ? kLayerFill : kLayerEdge;
  return bAddItem(new (std::nothrow) CPclRectItem(&m_error, layer, box, m_context->nOutputRowWidth(), colour));
}

bool CPclDriver::bAddItem(CPclPageItem* item) noexcept {
  if (m_items.bAdd(item)) return true;
  SetPclOutOfMemory(&m_error);
  return false;
}

uint32_t CPclDriver::EndPage() noexcept {
  if (m_items.nCount() == 0) return 1;
  const bool sent = (m_modelMode != 0 || bSendFills()) && bRasterize();
  m_items.Clear();
  return sent ? 1 : 0;
}

// Without a printer model, rectangles go out as PCL fills: the filled ones
// first, then the edges.
bool CPclDriver::bSendFills() noexcept {
  if (!m_job) return false;
  for (uint32_t layer : {kLayerFill, kLayerEdge}) {
    for (uint32_t i = 0; i < m_items.nCount();) {
      CPclPageItem* item = m_items.pAt(i);
      if (item->nLayer() != layer || item->nKind() != kItemRectangle) {
        ++i;
        continue;
      }
      const DotRect box = item->Box();
      const uint32_t gray = nGrayLevel(static_cast<CPclRectItem*>(item)->nColour());
      m_items.Remove(i);
      if (bFailed(m_job->nFillRectangle(box.left, box.top, box.right, box.bottom, gray))) return false;
    }
  }
  return true;
}

bool CPclDriver::bSendRow(uint32_t row, bool moveFirst, const uint8_t* black, const uint8_t* colour) noexcept {
  if (moveFirst && bFailed(m_job->nMoveToRow(row))) return false;
  return !bFailed(m_job->nSendRow(black, colour));
}

bool CPclDriver::bRasterize() noexcept {
  if (!m_job) return false;
  const uint32_t width = m_context->nOutputRowWidth();
  const uint32_t rows = uint32_t(m_context->fPrintableHeight() * kDotsPerInch);
  const size_t blackBytes = nRowBytes((width + 7) / 8), colourBytes = nRowBytes(3 * size_t(width));
  std::unique_ptr<uint8_t[]> black(new (std::nothrow) uint8_t[blackBytes]);
  std::unique_ptr<uint8_t[]> colour(new (std::nothrow) uint8_t[colourBytes]);
  if (!black || !colour) {
    SetPclOutOfMemory(&m_error);
    return false;
  }
  uint32_t separateBlack = 0;
  if (bFailed(m_job->nQuerySeparateBlack(&separateBlack))) return false;
  bool skipped = true;
  for (uint32_t row = m_items.nFirstPendingRow(); row < rows && !m_cancelled; ++row) {
    std::memset(black.get(), 0, blackBytes);
    std::memset(colour.get(), 0xFF, colourBytes);
    bool blackUsed = false, colourUsed = false;
    for (uint32_t i = 0; i < m_items.nCount();) {
      CPclPageItem* item = m_items.pAt(i);
      // Signed: an item may start above the page.
      if (item->Box().top > int32_t(row)) {
        ++i;
        continue;
      }
      bool itemBlack = false, itemColour = false;
      if (!item->bRenderRow(int32_t(row), black.get(), colour.get(), &itemBlack, &itemColour)) return false;
      blackUsed |= itemBlack;
      colourUsed |= itemColour;
      if (item->Box().bottom <= int32_t(row)) {
        m_items.Remove(i);
      } else {
        ++i;
      }
    }
    if (blackUsed || colourUsed) {
      if (!bSendRow(row, skipped, blackUsed ? black.get() : nullptr, colourUsed ? colour.get() : nullptr))
        return false;
      skipped = false;
      continue;
    }
    // A blank row: go on at the next item that starts further down.
    uint32_t next = UINT32_MAX;
    for (uint32_t i = 0; i < m_items.nCount();) {
      const DotRect& box = m_items.pAt(i)->Box();
      if (box.top > int32_t(row)) next = std::min(next, uint32_t(box.top));
      if (box.bottom <= int32_t(row)) {
        m_items.Remove(i);
      } else {
        ++i;
      }
    }
    m_items.SetFirstPendingRow(next);
    if (m_items.nCount() == 0) break;
    row = next - 1;
    skipped = true;
  }
  return true;
}
