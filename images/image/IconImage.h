#pragma once
// Icon files (kind 9): every entry of the file is kept, over one copy of
// the file's bytes; the selected one is the picture, its transparency mask
// the picture's mask plane.
#include <vector>

#include "images/component/ImageMessages.h"
#include "images/image/Image.h"
#include "images/readers/IconReader.h"

class CIconImage final : public CImage {
 public:
  static CIconImage* pCreate() noexcept;

  int32_t nImageCount() noexcept override;
  int32_t nSelectedImage() noexcept override;
  // Shows entry `index`: 1; 0 (the selection kept) outside 0 .. count - 1
  // or when the entry's picture cannot be read.
  int32_t SelectImage(int32_t index) noexcept override;

 private:
  CImage* pNewEmpty() const noexcept override { return pCreate(); }
  CIconImage() noexcept : CImage(kKindIcon, kMessageIconName) { SetTransparentColourFlag(true); }
  bool bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                   CXError* error) noexcept override;
  // The entry shown for `index`: a compressed entry is passed over for the
  // next one unless it is the last.
  size_t nShownEntry(size_t index) const noexcept;

  std::vector<uint8_t> m_file;  // the bytes the entries point into
  std::vector<images::IconEntry> m_entries;
  int32_t m_selected = 0;
};
