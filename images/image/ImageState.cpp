// The image's own state as its interface answers it: the current cell,
// the clip rectangle with its owner words, the transparency and alpha
// words, the grid, the fit of an area and the fit rectangle, and the colour
// table.
#include "common/charsets/NumberText.h"
#include "images/component/ImageModule.h"
#include "images/image/DibData.h"
#include "images/image/DisplayModes.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"

using platform::gdi::Rect;

namespace {

// The value 1 has two uses: as a result it means no transparency, and in the settings it hands the
// choice to the picture's own mode.
constexpr int32_t kNoTransparency = 1;
constexpr int32_t kGivenColour = 4;
// Dots per inch from pixels per metre.
constexpr int32_t kTenthMillimetresPerInch = 254;
constexpr int32_t kTenthMillimetresPerMetre = 10000;
constexpr uint16_t kMostIndexedBits = 8;

}  // namespace

// The settings object returns the former number counted from 1, so 0 is left to mean that there
// are no settings.
int32_t CImage::SetCurrentCell(int32_t number) noexcept {
  return m_settings ? m_settings->SetCurrentCell(number) : 0;
}

const char16_t* CImage::DescriptionText() noexcept { return Description().c_str(); }

// Both owner words become -1 to mark a clip rectangle without an owner.
int32_t CImage::SetClipRectOwnerless(const Rect* rect) noexcept {
  SetClipRect(rect, -1, -1);
  return -1;
}

// A null rectangle keeps the former clip area, but the owner words are replaced in either case.
void CImage::SetClipRect(const Rect* rect, int32_t owner1, int32_t owner2) noexcept {
  if (rect) m_clip = *rect;
  m_ownerWords[0] = owner1;
  m_ownerWords[1] = owner2;
}

void CImage::GetClipRectAndOwner(Rect* rect, int32_t* owner1, int32_t* owner2) noexcept {
  if (rect) *rect = m_clip;
  if (owner1) *owner1 = m_ownerWords[0];
  if (owner2) *owner2 = m_ownerWords[1];
}

// An image without pixels or bitmap info returns false and leaves both outputs untouched. Either
// output may be null.
bool CImage::Resolution(int32_t* x, int32_t* y) noexcept {
  const platform::gdi::BitmapInfo* info = m_pixels ? m_pixels->pInfo() : nullptr;
  if (!info) return false;
  // One inch is 254 tenths of a millimetre and one metre is 10000. A header value of 3780 pixels
  // per metre gives 3780 * 254 / 10000, about 96 dots per inch.
  if (x) *x = nMulDiv(info->header.xPelsPerMeter, kTenthMillimetresPerInch, kTenthMillimetresPerMetre);
  if (y) *y = nMulDiv(info->header.yPelsPerMeter, kTenthMillimetresPerInch, kTenthMillimetresPerMetre);
  return true;
}

// The mode is always replaced, whereas kImageOmittedColour keeps the colour set earlier.
void CImage::SetOwnTransparency(int32_t mode, uint32_t colour) noexcept {
  m_ownTransparencyMode = mode;
  if (colour != kImageOmittedColour) m_ownTransparentColour = colour;
}

// This and the next two functions keep their places in the interface but do no work: they record
// kErrorNotOffered and return 0.
int32_t CImage::NotOffered43(uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept {
  RecordImageError(error, kErrorNotOffered);
  return 0;
}

int32_t CImage::NotOffered44(uintptr_t, uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept {
  RecordImageError(error, kErrorNotOffered);
  return 0;
}

int32_t CImage::NotOffered45(uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept {
  RecordImageError(error, kErrorNotOffered);
  return 0;
}

// Without settings the mode is 1, so the answer then rests on the picture's own flag and alpha
// word.
bool CImage::bIsTransparent() noexcept { return nTransparencyMode() != kNoTransparency || bHasTransparency(); }

// Natural-size modes need the whole cell; the proportional ones (5 to 10)
// never fit a fixed area; the others fill any area.
bool CImage::bFits(int32_t height, int32_t width) noexcept {
  // An image without settings accepts any area.
  if (!m_settings) return true;
  // Only the mode bits are compared, so other bits in the word do not affect the choice.
  switch (images::nDrawnModeWord(m_settings->nDisplayMode()) & images::kDisplayModeBits) {
    case images::kDisplayNormal:
    case images::kDisplayCentred: {
      const Rect cell = CellRect();
      // Height comes first in the parameter list. For a cell 100 wide and 50 high, bFits(50, 100)
      // is true and bFits(60, 100) is false.
      return cell.Width() >= width && cell.Height() >= height;
    }
    case images::kDisplayProportional:
    case images::kDisplayProportionalCentred:
    case images::kDisplayFilling:
    case images::kDisplayFillingCentred:
    case images::kDisplayNoEnlarging:
    case images::kDisplayNoEnlargingCentred:
      return false;
    default:
      return true;
  }
}

bool CImage::bSettingsFillArea() noexcept { return m_settings && m_settings->bFillsArea(); }

// Mode 1 in the settings leaves the choice to the picture.
int32_t CImage::nTransparencyMode() noexcept {
  // The picture's own mode is not consulted here: without settings the result is 1 even if the own
  // mode says otherwise.
  if (!m_settings) return kNoTransparency;
  const int32_t mode = m_settings->nTransparencyMode();
  // With 1 in the settings and an own mode of 4 the result is 4; with 2 in the settings it is 2,
  // whatever the picture holds.
  return mode == kNoTransparency ? m_ownTransparencyMode : mode;
}

void CImage::GetCellRect(Rect* rect) noexcept {
  if (rect) *rect = CellRect();
}

// The colour flag counts only while the own mode is 1 or 4. A nonzero alpha word is enough by
// itself.
bool CImage::bHasTransparency() noexcept {
  const bool keyed = m_ownTransparencyMode == kGivenColour || m_ownTransparencyMode == kNoTransparency;
  return (m_transparentColourFlag && keyed) || m_alpha != 0;
}

void CImage::GetAlphaOptions(int32_t* thresholdMode, uint32_t* options) noexcept {
  if (thresholdMode) *thresholdMode = m_alphaThresholdMode;
  if (options) *options = m_alphaOptions;
}

// Pictures above 8 bits a pixel carry no table.
const void* CImage::pColourTable() noexcept {
  const platform::gdi::BitmapInfo* info = m_pixels ? m_pixels->pInfo() : nullptr;
  // A picture of 8 bits or fewer gets its table, and one of 24 bits gets null. The pointer comes
  // from the info held by m_pixels and is not a copy made for the caller.
  if (!info || info->header.bitCount > kMostIndexedBits) return nullptr;
  return info->colours;
}

// The rectangle is both input and output: it brings the destination area and leaves as the area
// the picture takes. Without settings the natural size mode applies.
void CImage::FitRect(Rect* rect) noexcept {
  if (!rect) return;
  const uint32_t word = m_settings ? images::nDrawnModeWord(m_settings->nDisplayMode()) : images::kDisplayNormal;
  const Rect cell = CellRect();
  *rect = images::FitRect(word, cell.Width(), cell.Height(), *rect);
}

CImageInterface* CImage::Thumbnail(const int32_t* size, uint32_t colour) noexcept {
  // Thumbnails come from the library, so an image not attached to one returns null.
  return m_library ? m_library->pThumbnail(*this, size, colour) : nullptr;
}

// The value 0 is also the answer when there are no pixels.
uint64_t CImage::nPixelStamp() noexcept { return m_pixels ? m_pixels->nStamp() : 0; }
