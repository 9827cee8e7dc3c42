#pragma once
// CTabPainter: draws a tab control: the body with the current page's
// background and a frame, then the strip with one tab per shown page, the
// selected tab raised by the strip inset and drawn last, captions and the
// focus rectangle. The same walk over the tabs answers which tab lies
// under a point.
#include <cstdint>

#include "common/component/DrawingRecords.h"
#include "controls/lists/companions/FieldPainter.h"
#include "platform/ui/Types.h"

class CTab;
class CTabPane;

class CTabPainter : public CFieldPainter {
 public:
  // Modes of the walk.
  enum Walk : int32_t { kPaintSelected = 0, kPaintOthers = 1, kFindAt = 2 };

  explicit CTabPainter(CTab* tab) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  // The body at the pane area; the context's offset moves it.
  void PaintBody(CPaintContext& context) noexcept;
  void PaintBodyAtPaneArea(CPaintContext& context) noexcept { PaintBody(context); }
  // The state of a tab in the tab image: 1 selected, 2 the others.
  static int32_t nImageState(bool selected) noexcept { return selected ? 1 : 2; }
  void PaintStrip(CPaintContext& context) noexcept;
  // Paints (modes 0 and 1) or finds the tab at (x, y) (mode 2, -1 for none).
  int32_t nWalkTabs(CPaintContext* context, int32_t x, int32_t y, int32_t mode) noexcept;
  // The rectangle of a tab, the selected one raised.
  platform::ui::Rect RaisedRect(platform::ui::Rect rect) noexcept;
  void PaintTab(CPaintContext& context, const platform::ui::Rect& rect, int32_t index) noexcept;
  // The caption and the page's image in the caption style of the tab;
  // answers the rectangle of the caption's text.
  platform::ui::Rect PaintCaption(CPaintContext& context, const CTabPane& pane, const platform::ui::Rect& caption,
                                  bool selected, bool grayed, int32_t index) noexcept;
  // The face and outline of one tab, or its cell of the tab image.
  void PaintTabFrame(CPaintContext& context, const platform::ui::Rect& rect, bool selected) noexcept;
  // How a tab is drawn from the tab image (TabImageDrawing.cpp): scaled
  // around the margins for another resolution, stretched, or plain.
  enum TabImageWay : int32_t { kScaledImage, kStretchedImage, kPlainImage };
  TabImageWay nTabImageWay() noexcept;
  // The tab image's cell of the state it shows, in the image's pixels.
  DrawRect TabImageCell() noexcept;
  void DrawTabImage(CPaintContext& context, const platform::ui::Rect& rect, bool selected) noexcept;
  // The caption's rectangle inside a tab of a strip on the given side.
  platform::ui::Rect GetCaptionRect(const platform::ui::Rect& rect, int32_t orientation, bool selected) noexcept;
  // The focus rectangle of the selected tab, its caption's text given.
  void DrawFocus(CPaintContext& context, const platform::ui::Rect& rect, const platform::ui::Rect& text) noexcept;

 private:
  CTab* tab_;
};
