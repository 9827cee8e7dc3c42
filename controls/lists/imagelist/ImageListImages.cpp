// The image list box's row images in grid mode: the timer that prepares
// them one per tick (the selected rows first, then the current row, then
// the shown rows) and unloads those far from view.
#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

// Numbers of rows, from which KeptAroundShown works out how many images stay loaded outside the
// shown cells.
constexpr int32_t kDesktopBudget = 400, kDeviceBudget = 100;

// Texts naming an image file or resource.
bool bIsImageName(const CTypedValue& value) {
  const uint16_t type = value.nType();
  return type == 16 || type == 18 || type == 19 || type == 110;
}

// The colour the JPEG row images are reduced on, and the transparency mode
// that keeps that colour from showing.
constexpr uint32_t kColourKey = 0xFF00FF;
constexpr int32_t kGivenColourTransparency = 4;
constexpr int32_t kJpegKind = 2;

}  // namespace

CImageRow::~CImageRow() { ReleaseImage(); }

// Clearing the pointer makes a second call harmless, which the destructor relies on after an
// earlier release.
void CImageRow::ReleaseImage() noexcept {
  if (image) image->Release();
  image = nullptr;
}

void CImageListBox27::KickImageTimer() noexcept {
  // A non-zero imageTimer_ means a timer is set, so repeated calls don't set another. If SetTimer
  // fails it stays 0 and the next call tries again.
  if (imageTimer_ || !hWnd() || !bGridMode()) return;
  if (ui::SetTimer(hWnd(), kImageTimer, kImageTimerPeriod, nullptr)) imageTimer_ = kImageTimer;
}

void CImageListBox27::StopImageTimer() noexcept {
  if (imageTimer_ && hWnd()) ui::KillTimer(hWnd(), imageTimer_);
  imageTimer_ = 0;
}

// Gives an image the caller must release, or null when the value is neither a buffer nor an image
// name, or when loading fails.
CImageInterface* CImageListBox27::pLoadImageValue(const CTypedValue& value) noexcept {
  CImageInterface* image = nullptr;
  if (value.nType() == kTypeBuffer) {
    // The bytes of an image, read by the image module.
    CTypedValue bytes(value);
    uint32_t size = 0;
    const void* content = nullptr;
    CApplication* application = pTheApplication();
    if (application && bytes.nGetContentSize(&size) == 0 && size > 0 && bytes.nGetContentPtr(&content) == 0 &&
        content)
      application->bLoadImageBlockThroughModule(static_cast<const uint8_t*>(content), size, &image, nullptr,
                                                nullptr);
    return image;
  }
  if (!bIsImageName(value)) return nullptr;
  const std::u16string name = pszValueText(value);
  if (name.empty()) return nullptr;
  LoadImageFile(name.c_str(), &image, nullptr, nullptr);
  return image;
}

// The default image is loaded once; a name that gives no image is not
// tried again, and is kept for the description.
bool CImageListBox27::bPrepareDefaultImage() noexcept {
  if (defaultImage_) return true;
  if (defaultImageName.empty() || defaultImageFailed_) return false;
  CTypedValue name;
  name.SetString(defaultImageName.c_str());
  CImageInterface* image = pLoadImageValue(name);
  if (!image) {
    defaultImageFailed_ = true;
    return false;
  }
  // pMakeThumbnail takes over the reference, so the loaded image isn't released here.
  defaultImage_ = pMakeThumbnail(image);
  return true;
}

void CImageListBox27::ReleaseDefaultImage() noexcept {
  if (defaultImage_) defaultImage_->Release();
  defaultImage_ = nullptr;
}

// The pointer is lent without a reference added. A row waiting for preparation still gives the
// image it holds, if any; one being prepared gives null, and a row set to the default gives null
// until the default image is loaded.
CImageInterface* CImageListBox27::pCellImage(int32_t row) noexcept {
  const CImageRow* record = pImageRow(row);
  if (!record) return nullptr;
  if (record->state == kImageDefault) return defaultImage_;
  return record->state == kImageReady || record->state == kImageToPrepare ? record->image : nullptr;
}

// Takes over the caller's reference and returns one to keep: the reduced image, with the original
// released, or the original itself when it can't be reduced.
CImageInterface* CImageListBox27::pMakeThumbnail(CImageInterface* image) noexcept {
  int32_t size[2] = {0, 0};
  image->GetSize(size);
  uint32_t mode = 0, secondMode = 0;
  // The first argument is true only if the image is smaller than the cell's image on both sides:
  // 32 by 60 in 48 by 48 doesn't count as smaller.
  GetImageModes(size[0] < imageWidth && size[1] < imageHeight, &mode, &secondMode);
  if (CImageSettings* settings = image->pSettings()) {  // a reference added
    settings->SetDisplayMode(mode);
    settings->SetSecondMode(secondMode);
    settings->Release();
  }
  CImageInterface* reduced = pScaleImage(image);
  if (!reduced) return image;
  image->Release();
  return reduced;
}

// Null means that the caller keeps the original, either because its kind isn't reduced or because
// no thumbnail was made.
CImageInterface* CImageListBox27::pScaleImage(CImageInterface* image) noexcept {
  if (image->nKind() != kJpegKind) return nullptr;
  const int32_t size[2] = {imageWidth, imageHeight};
  CImageInterface* reduced = image->Thumbnail(size, kColourKey);
  if (reduced) reduced->SetOwnTransparency(kGivenColourTransparency, kColourKey);
  return reduced;
}

bool CImageListBox27::bPrepareRowImage(int32_t row) noexcept {
  CImageRow* record = pImageRow(row);
  if (!record) return false;
  // Set before loading, so that the row isn't taken up a second time meanwhile and pCellImage
  // gives no image for it.
  record->state = kImageBeingPrepared;
  CImageInterface* image = pLoadImageValue(record->imageValue);
  // The row may be gone while its image loaded.
  record = pImageRow(row);
  if (!record) {
    if (image) image->Release();
    return false;
  }
  record->ReleaseImage();
  if (image) image = pMakeThumbnail(image);
  record->image = image;
  // A failed row takes the default state, so the timer doesn't pick it again.
  record->state = image ? kImageReady : kImageDefault;
  if (hWnd()) {
    const ui::Rect cell = MovedByOffsets(GetItemRect(row));
    ui::InvalidateRect(hWnd(), &cell, false);
  }
  return image != nullptr;
}

// Only a ready image is released. The row goes back to waiting, so it is prepared again when it
// comes into view.
bool CImageListBox27::bUnloadRowImage(int32_t row) noexcept {
  CImageRow* record = pImageRow(row);
  if (!record) return true;
  if (record->state != kImageReady) return false;
  // This state makes pCellImage return null while the image is being released.
  record->state = kImageBeingPrepared;
  record->ReleaseImage();
  record->state = kImageToPrepare;
  return true;
}

void CImageListBox27::KeptAroundShown(int32_t* before, int32_t* after) noexcept {
  const int32_t budget = bIsStandardShellDevice() ? kDesktopBudget : kDeviceBudget;
  // With a budget of 400 and 20 shown cells, q is 180 and h is 90: 90 rows are kept on each side.
  const int32_t q = (budget - 2 * shownCount_) / 2;
  *before = *after = 0;
  // When the shown cells alone use up the budget, nothing is kept outside them.
  if (q <= 0) return;
  const int32_t h = q / 2, rest = std::max(nGetRowCount() - (firstItem_ + shownCount_), 0);
  *before = h, *after = h;
  // Near an end of the list the unused share goes to the other side. With h at 90, a first item of
  // 30 keeps 30 before and 150 after; with 10 rows left after the shown ones, 10 are kept after
  // and 170 before.
  if (firstItem_ < h) {
    *before = firstItem_;
    *after = 2 * h - firstItem_;
  } else if (rest < h) {
    *after = rest;
    *before = 2 * h - rest;
  }
  *before = std::max(*before, 0);
  *after = std::max(*after, 0);
}

// A shown row waiting for its image has it prepared.
bool CImageListBox27::bPrepareFirstWaiting(int32_t row) noexcept {
  const CImageRow* record = bIsItemShown(row) ? pImageRow(row) : nullptr;
  return record && record->state == kImageToPrepare && bPrepareRowImage(row);
}

// A tick ends with the first image that loads and sets the timer for the next one. Only a tick
// that loads nothing reaches the unloading, so images on view come before tidying up.
void CImageListBox27::OnImageTimer() noexcept {
  if (!bGridMode()) return;
  bPrepareDefaultImage();
  for (int32_t selected : SelectedRows()) {
    const CImageRow* record = bIsItemShown(selected) ? pImageRow(selected) : nullptr;
    if (!record || record->state != kImageToPrepare) continue;
    if (bPrepareRowImage(selected)) return KickImageTimer();
    // Only the first waiting selected row is tried; if its image fails, the tick goes on with the
    // current row.
    break;
  }
  if (bPrepareFirstWaiting(nCaretRow())) return KickImageTimer();
  bool pending = false;
  for (int32_t row = firstItem_; row < firstItem_ + shownCount_; ++row) {
    const CImageRow* record = pImageRow(row);
    if (!record || record->state != kImageToPrepare) continue;
    if (bPrepareRowImage(row)) return KickImageTimer();
    // A failed row doesn't end the tick: the next shown row is tried at once, and the timer is set
    // again afterwards.
    pending = true;
  }
  int32_t before = 0, after = 0;
  KeptAroundShown(&before, &after);
  const int32_t count = nGetRowCount();
  // The call stands before "|| pending", because the other way round a pending tick would skip the
  // unloading. With 1000 rows, item 300 first, 20 shown and 90 kept on each side, rows 0 to 209
  // and 410 to 999 are unloaded.
  for (int32_t row = 0; row < firstItem_ - before; ++row) pending = bUnloadRowImage(row) || pending;
  for (int32_t row = count - 1; row >= firstItem_ + shownCount_ + after; --row)
    pending = bUnloadRowImage(row) || pending;
  // With nothing pending the timer rests until the grid is refreshed or KickImageTimer is called
  // elsewhere.
  if (pending) KickImageTimer();
}
