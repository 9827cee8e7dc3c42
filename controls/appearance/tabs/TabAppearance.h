#pragma once
// CTabAppearance: how a tab control draws its strip, its tabs and its body:
// the margins the strip layout reads, the body frame and the tab frame with
// their colours, the spacing around each tab, the caption colours of the
// selected and the other tabs, and whether the selected tab shows a focus
// rectangle.
#include <cstdint>

class CTabAppearance {
 public:
  static constexpr uint32_t kSystemFace = 0xF2000000;
  static constexpr int32_t kBodyShape = 6, kTabShape = 1, kJoinedShape = 2;

  int32_t nHorizontalMargin = 2;
  int32_t nVerticalMargin = 2;
  int32_t nBodyShape = kBodyShape;
  uint32_t clrBody = kSystemFace;
  int32_t nTabShape = kTabShape;
  uint32_t clrTab = kSystemFace;
  uint32_t clrBackground = kSystemFace;
  uint32_t clrCaption = 0xF3800000;
  uint32_t clrSelectedCaption = 0xF3800000;
  int32_t nTabSpacing = 0;
  int32_t bFrameOption = 0;
  int32_t bFocusFlag = 1;
};
