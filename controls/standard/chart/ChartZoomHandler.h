#pragma once
// The chart field's stylus handler: a press and release in place is a
// click on the chart; while the chart permits zooming, a drag draws the
// rectangle the chart zooms into; keys zoom in and out step by step.
#include <cstdint>

#include "controls/objectmodel/interaction/InteractionHandler.h"

class CChartField;

class CChartZoomHandler final : public CInteractionHandler {
 public:
  explicit CChartZoomHandler(CChartField& field) noexcept;
  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept override;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept override;
  // Escape ends a drag; with Ctrl held, + and - zoom in and out around the
  // plot's centre and 0 clears the zoom counter.
  int32_t OnKeyDown(uint32_t key, int32_t lParam) noexcept override;

 private:
  CChartField& chart_;
  bool pressed_ = false, zooming_ = false;
  int32_t startX_ = 0, startY_ = 0;
};
