#pragma once
// CContainerPainter29: draws the stacked-header container from its look:
// the frame around the open page's body and one header per shown page,
// from the header image or the header frames, with the page's caption and
// image and, on the open page's header, the focus rectangle.
#include <cstdint>

#include "controls/lists/companions/FieldPainter.h"
#include "platform/ui/Types.h"

class CContainerPane63;
class CPaneContainer29;

class CContainerPainter29 : public CFieldPainter {
 public:
  explicit CContainerPainter29(CPaneContainer29* container) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  void PaintBody(CPaintContext& context) noexcept;
  void PaintPaneBody(CPaintContext& context, const CContainerPane63& pane) noexcept;
  void PaintHeader(CPaintContext& context, const platform::ui::Rect& rect, int32_t index) noexcept;
  // The focus mark of the open page's header: around its caption with a
  // header image, else two pixels inside the header.
  void DrawFocus(CPaintContext& context, const platform::ui::Rect& header, const platform::ui::Rect& caption) noexcept;
  // False when there is no header image to draw.
  bool bPaintHeaderImage(CPaintContext& context, const platform::ui::Rect& rect, int32_t index) noexcept;

 private:
  void PaintCaption(CPaintContext& context, const CContainerPane63& pane, const platform::ui::Rect& header,
                    bool current, bool grayed, bool imageBackground) noexcept;
  CPaneContainer29* container_;
};
