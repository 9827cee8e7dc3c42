#pragma once
// The printing kit's job on a print context: it opens the printer stream
// when made, separates pages, and ends the stream when destroyed. Every
// byte goes out through the context's system services.
#include <cstdint>
#include <string_view>

class CPrintContext;
class CPrinterFont;

class CPrinterJob {
 public:
  explicit CPrinterJob(CPrintContext* context) noexcept;
  // Ends the printer job.
  ~CPrinterJob();
  CPrinterJob(const CPrinterJob&) = delete;
  CPrinterJob& operator=(const CPrinterJob&) = delete;

  int32_t nConstructorResult() const noexcept { return m_constructorResult; }
  int32_t nNewPage() noexcept;
  // Whether the printer takes a separate black plane (0 or 1 in *answer).
  int32_t nQuerySeparateBlack(uint32_t* answer) noexcept;
  // The next row sent is placed at that row of the page.
  int32_t nMoveToRow(uint32_t row) noexcept;
  // One page row: a black bit row and/or a colour row of red, green, blue
  // bytes, each of the context's row width (null for none).
  int32_t nSendRow(const uint8_t* black, const uint8_t* colour) noexcept;
  // 8-bit text in the printer's font, at a position in dots.
  int32_t nPrintText(const char* text, uint32_t length, const CPrinterFont& font, int32_t x, int32_t y) noexcept;
  // A rectangle filled white, then shaded at the gray level (0-100), in dots.
  int32_t nFillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t gray) noexcept;

 private:
  int32_t nSend(std::string_view bytes) noexcept;
  int32_t nEndRaster() noexcept;

  CPrintContext* m_context;
  int32_t m_constructorResult = 0;
  bool m_rasterOpen = false;
  uint32_t m_nextRow = 0;
};
