/*
 * Looks the paper up once, in the constructor, and works out the printable area on request by
 * taking fixed margins off the stored size. Nothing changes that size later, so the geometry
 * answers agree for the life of the context. CPrinterJob sizes its raster rows from the same
 * figures.
 */
#include "pcl/kit/PrintContext.h"

#include "pcl/kit/SystemServices.h"

namespace {

struct PaperGeometry {
  uint32_t number;
  float width;
  float height;
};

// Inches in one millimetre: 210 * kMm is about 8.27.
constexpr float kMm = 1.0f / 25.4f;

// The kit's paper numbers that the driver chooses, with their sizes.
constexpr PaperGeometry kPapers[] = {
    {0, 8.5f, 11.0f},               // Letter
    {1, 210 * kMm, 297 * kMm},      // A4
    {2, 8.5f, 14.0f},               // Legal
    {4, 105 * kMm, 148 * kMm},      // A6
    {6, 257 * kMm, 364 * kMm},      // B4
    {7, 182 * kMm, 257 * kMm},      // B5
    {8, 148 * kMm, 200 * kMm},      // double postcard
    {9, 100 * kMm, 148 * kMm},      // postcard
    {11, 297 * kMm, 420 * kMm},     // A3
    {12, 148 * kMm, 210 * kMm},     // A5
    {13, 11.0f, 17.0f},             // Ledger
    {15, 7.25f, 10.5f},             // Executive
    {16, 8.5f, 13.0f},              // Folio
    {18, 4.125f, 9.5f},             // envelope #10
    {20, 114 * kMm, 162 * kMm},     // envelope C6
    {21, 110 * kMm, 220 * kMm},     // envelope DL
};

constexpr float kSideMargin = 0.25f;
constexpr float kTopMargin = 0.25f;
constexpr float kBottomMargin = 0.5f;
// Positive, so it reads as an error among the kit's result codes; it has nothing to do with paper
// number 6 in the table.
constexpr int32_t kUnknownPaper = 6;

}  // namespace

CPrintContext::CPrintContext(CSystemServices* services, uint32_t, uint32_t, uint32_t paperSize, uint32_t,
                             uint32_t, uint32_t, uint32_t) noexcept
    : m_services(services) {
  for (const PaperGeometry& paper : kPapers) {
    if (paper.number != paperSize) continue;
    m_width = paper.width;
    m_height = paper.height;
    return;
  }
  // Reached only when no entry matched: both sizes stay 0, and nConstructorResult() is what tells
  // the caller.
  m_constructorResult = kUnknownPaper;
}

int32_t CPrintContext::nSelectPrinterType(int32_t type) noexcept {
  m_printerType = type;
  return 0;
}

int32_t CPrintContext::nSelectPrintMode(uint32_t, uint32_t, uint32_t, uint32_t) noexcept { return 0; }

float CPrintContext::fPrintableWidth() const noexcept { return m_width - 2 * kSideMargin; }
float CPrintContext::fPrintableHeight() const noexcept { return m_height - kTopMargin - kBottomMargin; }
float CPrintContext::fPrintableStartX() const noexcept { return kSideMargin; }
float CPrintContext::fPrintableStartY() const noexcept { return kTopMargin; }

// The cast drops the fraction: A4 is about 7.768 in * 300 = 2330 dots, Letter 8.0 * 300 = 2400.
uint32_t CPrintContext::nOutputRowWidth() const noexcept { return uint32_t(fPrintableWidth() * kDotsPerInch); }
