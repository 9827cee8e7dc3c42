#pragma once
// CMenuBarImages: the image list of a menu bar's buttons, of pictures 16
// pixels square (32 at high resolution). Each item's picture is drawn
// stretched over the square, on a key colour that becomes its mask unless
// the picture has no transparency.
#include <cstdint>

class IPicture;

class CMenuBarImages {
 public:
  static constexpr int32_t kSize = 16, kHighResolutionSize = 32;

  explicit CMenuBarImages(int32_t size) noexcept;
  ~CMenuBarImages();
  CMenuBarImages(const CMenuBarImages&) = delete;
  CMenuBarImages& operator=(const CMenuBarImages&) = delete;

  uint32_t hGetList() const noexcept { return list_; }
  // The index of the picture in the list, -1 when it could not be added.
  int32_t nAdd(IPicture* picture) noexcept;

 private:
  uint32_t list_;
  int32_t size_;
};
