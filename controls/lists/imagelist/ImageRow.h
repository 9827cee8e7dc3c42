#pragma once
// CImageRow: what an image list box keeps beside a row's caption: the
// row's image value (empty, a file or resource name, image data or an
// image object of the language) and the state of its prepared image.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "controls/lists/content/ListRow.h"

class CImageInterface;

enum ImageRowState : uint16_t {
  kImageToPrepare = 1,
  kImageBeingPrepared = 2,
  kImageReady = 3,
  kImageDefault = 4,
};

class CImageRow final : public CRowAttachment {
 public:
  CImageRow() noexcept = default;
  explicit CImageRow(const CTypedValue& image) noexcept : imageValue(image) {}
  // A copy shares the image value and prepares its own image again.
  CImageRow(const CImageRow& other) noexcept : imageValue(other.imageValue) {}
  CImageRow& operator=(const CImageRow&) = delete;
  ~CImageRow() override;
  void ReleaseImage() noexcept;

  // Flags: the row's row event waits until the row is painted.
  static constexpr uint16_t kRowEventPending = 0x2;

  CTypedValue imageValue;
  // The prepared image (one reference), drawn in the row's cell.
  CImageInterface* image = nullptr;
  uint16_t state = kImageToPrepare;
  uint16_t flags = 0;
};
