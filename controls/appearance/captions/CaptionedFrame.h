#pragma once
// CCaptionedFrame: a frame style that also carries a caption drawn with its
// own text style (above, below, beside, inside or on the border of the
// content), with margins and an outer rectangle, and its record in
// descriptions: the frame style record, then the caption part.
#include <cstdint>

#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/text/TextStyle.h"

class CCaptionedFrame : public CFrameStyle {
 public:
  static constexpr int32_t kVersionWritten = 604;
  static constexpr int32_t kOldestVersion = 601;
  static constexpr int32_t kNewestVersion = 701;
  static constexpr int32_t kVersionWidth = 602;
  static constexpr int32_t kVersionLineHeight = 603;
  static constexpr int32_t kVersionExtension = 604;

  CCaptionedFrame() noexcept : CFrameStyle(kBackgroundOnly) {}

  void SetOuterRect(const platform::ui::Rect& outer) noexcept { rcOuter = outer; }
  void GetOuterRect(platform::ui::Rect* out) const noexcept { *out = rcOuter; }

  bool bWrite(CBinaryStream& stream) const noexcept;
  // The frame style record, then the caption part; a first word outside
  // 602-701 is the caption flag of a record of version 601.
  void Read(CBinaryStream& stream) noexcept;

  uint32_t bCaption = 1;
  CTextStyle CaptionStyle;
  int32_t nCaptionPosition = 0;
  int32_t nCaptionWidth = 0;
  int32_t nMarginLeft = 0, nMarginTop = 0, nMarginRight = 0, nMarginBottom = 0;
  int32_t nCaptionLineHeight = -1;
  int32_t nCaptionLines = 1;
  platform::ui::Rect rcOuter{};
  uint32_t bExclusion = 0;
  int32_t nCaptionGap = 0;
  int32_t nCaptionTextWidth = 0;
};
