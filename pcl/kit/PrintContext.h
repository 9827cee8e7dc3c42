#pragma once
// The printing kit's print context: the paper, the printer type and the
// page geometry that the driver reads back into its page set-up record.
// Lengths are inches; page rows are 300 dots per inch.
#include <cstdint>

class CSystemServices;

inline constexpr int32_t kDotsPerInch = 300;

class CPrintContext {
 public:
  CPrintContext(CSystemServices* services, uint32_t inputPixelsPerRow, uint32_t outputPixelsPerRow,
                uint32_t paperSize, uint32_t a, uint32_t b, uint32_t c, uint32_t d) noexcept;
  CPrintContext(const CPrintContext&) = delete;
  CPrintContext& operator=(const CPrintContext&) = delete;

  int32_t nConstructorResult() const noexcept { return m_constructorResult; }
  CSystemServices* pServices() const noexcept { return m_services; }

  int32_t nSelectPrinterType(int32_t type) noexcept;
  int32_t nSelectPrintMode(uint32_t a, uint32_t b, uint32_t c, uint32_t d) noexcept;

  float fPrintableWidth() const noexcept;
  float fPrintableHeight() const noexcept;
  float fPhysicalPageWidth() const noexcept { return m_width; }
  float fPhysicalPageHeight() const noexcept { return m_height; }
  float fPrintableStartX() const noexcept;
  float fPrintableStartY() const noexcept;
  // Every page row handed over has this many dots.
  uint32_t nOutputRowWidth() const noexcept;

 private:
  CSystemServices* m_services;
  int32_t m_constructorResult = 0;
  int32_t m_printerType = 28;
  float m_width = 0;
  float m_height = 0;
};
