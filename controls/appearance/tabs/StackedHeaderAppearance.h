#pragma once
// CStackedHeaderAppearance: the look of the stacked-header container: a
// caption style and a frame for the open page's header and for the other
// headers, the frame around the open page's body, the margin the field
// keeps inside its rectangle and whether the focus is marked. The
// container's description keeps no record of it: it starts from the
// system colours every time.
#include <cstdint>

#include "controls/appearance/captions/TextImageStyle.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/fields/FieldAppearance.h"

class CStackedHeaderAppearance final : public IFieldAppearance {
 public:
  CStackedHeaderAppearance() noexcept;

  bool bWrite(CBinaryStream&) noexcept override { return true; }
  void Read(CBinaryStream&) noexcept override {}
  void InnerRect(platform::ui::Rect& rect) noexcept override;
  uint32_t nTextColour() noexcept override { return OtherHeaderStyle.nFontColour; }
  uint32_t nBackColour() noexcept override { return BodyFrame.nBackground; }
  void SetTextColour(uint32_t colour) noexcept override;
  // The body and the headers take the colour; their borders its configured
  // shade, the other headers the default mapping of it.
  void SetBackColour(uint32_t colour) noexcept override;
  void Apply(CField&) noexcept override {}
  const CFrameStyle* pFrame() const noexcept override { return &BodyFrame; }

  CTextImageStyle OtherHeaderStyle, SelectedHeaderStyle;
  CFrameStyle OtherHeaderFrame{CFrameStyle::kRaised};
  CFrameStyle SelectedHeaderFrame{CFrameStyle::kRaised};
  CFrameStyle BodyFrame{CFrameStyle::kRaised};
  int32_t nFrameMargin = 0;
  int32_t bFocusFlag = 1;
};
