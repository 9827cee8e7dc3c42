#pragma once
// CFrameAppearance: the appearance of a field kind that is its frame style:
// its part of the description is the frame style record, its insets are
// the frame's, its background colour the frame's background.
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/fields/FieldAppearance.h"

class CFrameAppearance final : public IFieldAppearance {
 public:
  explicit CFrameAppearance(int32_t shape = CFrameStyle::kBackgroundOnly) noexcept : Frame(shape) {}

  bool bWrite(CBinaryStream& stream) noexcept override { return Frame.bWrite(stream); }
  void Read(CBinaryStream& stream) noexcept override { Frame.Read(stream); }
  void InnerRect(platform::ui::Rect& rect) noexcept override { Frame.GetInnerRect(rect, &rect); }
  uint32_t nTextColour() noexcept override { return kNoColour; }
  uint32_t nBackColour() noexcept override { return Frame.nBackground; }
  void Apply(CField&) noexcept override {}

  CFrameStyle Frame;
};
