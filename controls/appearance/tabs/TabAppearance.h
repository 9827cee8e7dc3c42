#pragma once
// CTabAppearance: how a tab control draws its strip, its tabs and its body:
// the caption styles of the other tabs and of the selected one, the
// margins the strip layout reads, the body frame and the tab frame, the
// background colour, the tab images by orientation, the spacing around each
// tab and whether the selected tab shows a focus rectangle. It is the tab's
// appearance description: the base's part, then its own versioned part.
#include <cstdint>
#include <string>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/captions/TextImageStyle.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/appearance/tabs/TabFrame.h"
#include "controls/objectmodel/images/ImageComponents.h"

class CField;
class IPicture;

class CTabAppearance : public CStyleDesc {
 public:
  static constexpr int32_t kWrittenVersion = 614, kOldVersion = 600, kFirstVersion = 601, kLastVersion = 699;
  static constexpr uint32_t kSystemFace = 0xF2000000, kCaptionColour = 0xF3800000;
  static constexpr int32_t kBodyShape = CFrameStyle::kRaised, kTabShape = CFrameStyle::kBackgroundOnly;
  // The tab images: top, bottom, left, right, scrolling style (top, others).
  static constexpr int32_t kImageNames = 6;

  CTabAppearance() noexcept;
  ~CTabAppearance() override;
  // Loads the named tab image through the owner's image loader, with the
  // tab image settings; an empty name forgets the loaded one.
  void LoadTabImage(CField* owner, const std::u16string& name) noexcept;
  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  // The body frame shows the same image as the base's frame.
  void SetImage(CField* owner, CImageInterface* image) noexcept override;

  // Each caption style keeps its image settings; the image position is
  // one value of the record, kept in both.
  CTextImageStyle OtherTabStyle, SelectedTabStyle;
  int32_t nHorizontalMargin = 2;
  int32_t nVerticalMargin = 2;
  CFrameStyle BodyFrame{kBodyShape};
  CTabFrame TabFrame;  // of shape kTabShape
  uint32_t clrBackground = kSystemFace;
  int32_t nOrientation = 0;
  int32_t nTabOption = 0;
  int32_t bStretch = 0;
  int32_t bFrameOption = 0;
  int32_t nLastStyleWord = 0;
  std::u16string ImageNames[kImageNames];
  int32_t nValueA = 1;
  uint32_t clrB = 0xFF000001;
  std::u16string TextA, TextB, TextC, TextD;
  int32_t nTabSpacing = 0;
  int32_t nValueD = 5, nValueE = 5, nValueF = 5;
  int32_t bFocusFlag = 1;
  IPicture* pTabImage = nullptr;  // owned
  ImageSize TabImageSize;
  CImageSettings TabImageSettings;

 private:
  void ReadTail(CBinaryStream& stream, int32_t version) noexcept;
};
