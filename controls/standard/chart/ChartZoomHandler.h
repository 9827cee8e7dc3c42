#pragma once
// The chart field's stylus handler: a press and release in place is a
// click on the chart; while the chart permits zooming, a drag draws the
// rectangle the chart zooms into.
#include <cstdint>

#include "controls/objectmodel/interaction/InteractionHandler.h"

class CChartField;

class CChartZoomHandler final : public CInteractionHandler {
 public:
  explicit CChartZoomHandler(CChartField& field) noexcept;
  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept override;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept override;

 private:
  CChartField& chart_;
  bool pressed_ = false, zooming_ = false;
  int32_t startX_ = 0, startY_ = 0;
};
