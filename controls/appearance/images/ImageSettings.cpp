/*
 * Keeps the state around the image settings' words consistent: who releases the image, the cell
 * limits, the zoomed flag. A negative nOwnership marks pImage as owned, and the setter and the
 * destructor both go by it.
 */
#include "controls/appearance/images/ImageSettings.h"

#include "controls/appearance/colours/Shades.h"

namespace {

constexpr uint32_t kTiledMode = 4;

}  // namespace

CImageSettings& CImageSettings::operator=(const CImageSettings& other) noexcept {
  // Assigning through the base leaves pImage alone, so two settings never both release one image.
  static_cast<ImageSettingsWords&>(*this) = other;
  return *this;
}

CImageSettings::~CImageSettings() {
  if (nOwnership < 0 && pImage) pImage->Release();
}

void CImageSettings::SetOwnedImage(IOwnedImage* image) noexcept {
  // Setting the image already held must not release it, since the same pointer is kept.
  if (nOwnership < 0 && pImage && pImage != image) pImage->Release();
  pImage = image;
  nOwnership = -1;
}

void CImageSettings::SetCellCounts(int32_t first, int32_t second) noexcept {
  nCells1 = first < 1 ? 1 : first > kMaxCells ? kMaxCells : first;
  nCells2 = second < 1 ? 1 : second > kMaxCells ? kMaxCells : second;
  nCurrentCell = 0;
}

int32_t CImageSettings::SetCurrentCell(int32_t n) noexcept {
  // With index 4 stored, a call with 3 stores 2 and returns 5.
  const int32_t previous = nCurrentCell + 1;
  nCurrentCell = n - 1 < 0 ? 0 : n - 1;
  return previous;
}

int32_t CImageSettings::nModeTest(uint32_t displayMode) noexcept {
  return (displayMode & 0xFFFF) == kTiledMode || displayMode == 1 ? 0 : 1;
}

void CImageSettings::SetTransparentColour(uint32_t colour) noexcept {
  if (bIsTransparentColour(colour) || colour == kColourNotSet) return;
  nTransparentColour = colour;
}

void CImageSettings::SetZoom(double x, double y) noexcept {
  dZoomX = x, dZoomY = y;
  bZoomed = x == 1.0 && y == 1.0 ? 0 : 1;
}

bool CImageSettings::bWrite(CBinaryStream& stream) const noexcept { return bWriteImageSettingsRecord(stream, *this); }

void CImageSettings::Read(CBinaryStream& stream) noexcept {
  const uint32_t version = nReadImageSettingsRecord(stream, *this);
  // Older records leave the flag as it was before the read.
  if (version >= 11) bZoomed = dZoomX != 1.0 || dZoomY != 1.0 ? 1 : 0;
}
