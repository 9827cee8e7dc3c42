#pragma once
// The host of a chart: the control or report element that shows it, held by
// the chart's parameters with a reference. It gives the drawing rectangle
// and the resolution factors, hands out the surface a drawing goes to, and
// is told when the chart is deleted or redrawn. Operations in slot order;
// the places no chart calls keep the order whole.
#include <cstdint>

class ISurface;

namespace charts {

class IChartHost {
 public:
  virtual int32_t AddRef(uintptr_t flag = 0, void* context = nullptr) noexcept = 0;  // 0
  virtual int32_t Release() noexcept = 0;                                              // 1
  // 2: the host's kind; above 2 it refreshes the chart's series itself.
  virtual int32_t nKind() noexcept = 0;
  virtual void Redraw(int32_t all) noexcept = 0;                                       // 3
  // 4: the client size; false when the host has none.
  virtual bool bClientSize(int32_t* width, int32_t* height) noexcept = 0;
  // 5: the horizontal and vertical resolution factors; false when it gives none.
  virtual bool bResolution(double* x, double* y) noexcept = 0;
  // 6: where the next drawing goes: a surface (one reference), or null and
  // a device context in *dc (0 when the host cannot be drawn on now).
  virtual ISurface* pBeginPaint(uint32_t* dc) noexcept = 0;
  virtual void EndPaint(ISurface* surface, int32_t refresh) noexcept = 0;              // 7
  virtual void ChartDeleted(uintptr_t a, uintptr_t b) noexcept = 0;                     // 8
  virtual void Invalidate() noexcept = 0;                                               // 9
  virtual uintptr_t Reserved10() noexcept { return 0; }
  virtual uintptr_t Reserved11() noexcept { return 0; }
  virtual uintptr_t Reserved12() noexcept { return 0; }
  virtual uintptr_t Reserved13() noexcept { return 0; }
  virtual uintptr_t Reserved14() noexcept { return 0; }
  virtual uintptr_t Reserved15() noexcept { return 0; }
  // 16: the origin of the drawing rectangle; false when the host keeps (0, 0).
  virtual bool bOrigin(int32_t* x, int32_t* y) noexcept = 0;
  // 17: whether the host redraws a refreshed chart itself (operation 18).
  virtual bool bRedrawsItself() noexcept = 0;
  virtual void RedrawRefreshed() noexcept = 0;                                          // 18

 protected:
  ~IChartHost() = default;
};

}  // namespace charts
