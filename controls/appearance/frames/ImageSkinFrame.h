#pragma once
// CImageSkinFrame: a frame style drawn with a strip of state images laid
// side by side (a button skin): the frame first, then the image of the
// state over the content rectangle.
#include <cstdint>
#include <string>

#include "controls/appearance/frames/FrameStyle.h"

class CImageSkinFrame : public CFrameStyle {
 public:
  // The library's own 16 x 16 bitmap that owners name by default.
  static constexpr int32_t kDefaultResource = 6831;
  // Visual states of DrawForState.
  enum SkinState : int32_t { kSkinPlain = 0, kSkinPressed = 1, kSkinDisabled = 2, kSkinGreyedShape = 4 };
  static constexpr int32_t kMostStateColumns = 5;

  CImageSkinFrame() noexcept : CFrameStyle(kBackgroundOnly) {}
  ~CImageSkinFrame() override;
  CImageSkinFrame(const CImageSkinFrame&) = delete;
  CImageSkinFrame& operator=(const CImageSkinFrame&) = delete;

  // Loads the named image through the owning field (its width over its
  // height, 1 to 5, gives the state columns), else the resource; true
  // when an image is held.
  bool bLoadImage() noexcept;
  // The frame in the shape of the state, then that state's image.
  void DrawForState(const SPaintTarget& paint, int32_t state) noexcept;
  CImageInterface* pGetSkinImage() const noexcept { return pSkinImage; }

  std::u16string pszSkinName;
  int32_t nSkinStates = 1, nCurrentSkinState = 0;
  uint32_t bSkinLoaded = 0;
  int32_t nResourceId = 0;
  // 0: a bitmap resource; otherwise an image resource.
  uint32_t bImageResource = 0;

 private:
  void ReleaseSkin() noexcept;
  void DrawSkin(const SPaintTarget& paint, int32_t state) noexcept;

  CImageInterface* pSkinImage = nullptr;  // one reference held
};
