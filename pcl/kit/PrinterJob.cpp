#include "pcl/kit/PrinterJob.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "pcl/kit/PrintContext.h"
#include "pcl/kit/PrinterFont.h"
#include "pcl/kit/SystemServices.h"

namespace {

// Printer reset, then 300 dots per inch raster graphics.
constexpr std::string_view kJobStart = "\x1b" "E" "\x1b*t300R";
constexpr std::string_view kPageEnd = "\x0c";
// A reset also prints a page that is still held.
constexpr std::string_view kJobEnd = "\x1b" "E";

constexpr std::string_view kRasterEnd = "\x1b*rB";
// Colour rows print as black where the dot is darker than middle gray.
constexpr uint32_t kDarkLevel = 3 * 128;
// The most bytes one transparent data command carries.
constexpr uint32_t kMaxTransparentBytes = 32767;

}  // namespace

CPrinterJob::CPrinterJob(CPrintContext* context) noexcept : m_context(context) {
  m_constructorResult = nSend(kJobStart);
}

CPrinterJob::~CPrinterJob() {
  nEndRaster();
  nSend(kJobEnd);
}

int32_t CPrinterJob::nNewPage() noexcept {
  const int32_t result = nEndRaster();
  m_nextRow = 0;
  return result > 0 ? result : nSend(kPageEnd);
}

int32_t CPrinterJob::nEndRaster() noexcept {
  if (!m_rasterOpen) return 0;
  m_rasterOpen = false;
  return nSend(kRasterEnd);
}

int32_t CPrinterJob::nQuerySeparateBlack(uint32_t* answer) noexcept {
  *answer = 0;
  return 0;
}

int32_t CPrinterJob::nMoveToRow(uint32_t row) noexcept {
  m_nextRow = row;
  return nEndRaster();
}

int32_t CPrinterJob::nSendRow(const uint8_t* black, const uint8_t* colour) noexcept {
  try {
    const uint32_t width = m_context->nOutputRowWidth();
    std::vector<uint8_t> bits((width + 7) / 8);
    for (uint32_t x = 0; x < width; ++x) {
      const bool fromBlack = black && (black[x / 8] & (0x80 >> (x % 8)));
      const bool fromColour = colour && uint32_t(colour[3 * x]) + colour[3 * x + 1] + colour[3 * x + 2] < kDarkLevel;
      if (fromBlack || fromColour) bits[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    std::string out;
    if (!m_rasterOpen) {
      // Raster at the row's position, starting at the left edge.
      out = "\x1b*p0x" + std::to_string(m_nextRow) + "Y\x1b*r1A";
      m_rasterOpen = true;
    }
    out += "\x1b*b" + std::to_string(bits.size()) + "W";
    out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    ++m_nextRow;
    return nSend(out);
  } catch (const std::bad_alloc&) {
    return kKitNoMemory;
  }
}

int32_t CPrinterJob::nPrintText(const char* text, uint32_t length, const CPrinterFont& font, int32_t x,
                                int32_t y) noexcept {
  try {
    const int32_t ended = nEndRaster();
    if (ended > 0) return ended;
    // Proportional type of the size, upright or italic, medium or bold; the
    // text goes as transparent data, so no byte of it is taken as a command.
    std::string out = "\x1b*p" + std::to_string(x) + "x" + std::to_string(y) + "Y\x1b(s1p" +
                      std::to_string(font.nPoints()) + "v" + (font.bItalic() ? "1" : "0") + "s" +
                      (font.bBold() ? "3" : "0") + "B";
    if (font.bUnderline()) out += "\x1b&d0D";
    for (uint32_t at = 0; at < length; at += kMaxTransparentBytes) {
      const uint32_t chunk = std::min(length - at, kMaxTransparentBytes);
      out += "\x1b&p" + std::to_string(chunk) + "X";
      out.append(text + at, chunk);
    }
    if (font.bUnderline()) out += "\x1b&d@";
    return nSend(out);
  } catch (const std::bad_alloc&) {
    return kKitNoMemory;
  }
}

int32_t CPrinterJob::nFillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    uint32_t gray) noexcept {
  try {
    const std::string place = "\x1b*p" + std::to_string(left) + "x" + std::to_string(top) + "Y\x1b*c" +
                              std::to_string(right - left + 1) + "A\x1b*c" + std::to_string(bottom - top + 1) + "B";
    const int32_t result = nSend(place + "\x1b*c1P");
    if (result > 0) return result;
    const int32_t shaded = nSend(place + "\x1b*c" + std::to_string(gray) + "g2P");
    return shaded > 0 ? shaded : 0;
  } catch (const std::bad_alloc&) {
    return kKitNoMemory;
  }
}

int32_t CPrinterJob::nSend(std::string_view bytes) noexcept {
  uint32_t count = uint32_t(bytes.size());
  return m_context->pServices()->nToDevice(reinterpret_cast<const uint8_t*>(bytes.data()), &count);
}
