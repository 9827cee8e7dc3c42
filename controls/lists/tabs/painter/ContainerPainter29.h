#pragma once
// CContainerPainter29: draws the stacked-header container: the frame around
// the open page's body and one header per shown page, the current page's
// header raised and marked with the focus rectangle.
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
  void DrawFocus(CPaintContext& context, const platform::ui::Rect& rect) noexcept;
  // False when there is no header image to draw.
  bool bPaintHeaderImage(CPaintContext& context, const platform::ui::Rect& rect, int32_t index) noexcept;

 private:
  CPaneContainer29* container_;
};
