#pragma once
// CImageSetStyleDesc: the slider's description. After the base it holds
// two image settings (the track's and the thumb's), a colour and two
// frames; shared image settings take the second settings' words after each
// read. Its caption is hidden. Seven colours are resolved to RGB when it
// is made.
#include <cstdint>

#include "controls/appearance/descriptions/StyleDesc.h"

class CImageSetStyleDesc : public CStyleDesc {
 public:
  // The word before the colour: 2 when the frames follow.
  static constexpr uint32_t kWithFrames = 2;
  static constexpr int32_t kColours = 7;

  CImageSetStyleDesc() noexcept;
  ~CImageSetStyleDesc() override;
  // The shared settings are this description's own: never copied.
  CImageSetStyleDesc(const CImageSetStyleDesc&) = delete;
  CImageSetStyleDesc& operator=(const CImageSetStyleDesc&) = delete;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;

  CImageSettings FirstImage, SecondImage;
  uint32_t nColour = 0xF4000000;
  CFrameStyle ImageFrame;
  CFrameStyle SecondFrame{CFrameStyle::kRingFrameSecond};
  uint32_t nWord = 1, nSecondWord = 0;
  CImageSettingsRef* pSharedImage;  // one reference; null when memory ran out
  uint32_t Colours[kColours];
  uint32_t Words[3] = {0, 0, 2};
};
