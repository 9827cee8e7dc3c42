#pragma once
// A drawing destination of the language (an image field of a window, as
// the drawing component's functions draw on it) as the host of a chart:
// the chart is drawn on the destination's device context over its whole
// size, and the destination is told to show it.
#include <atomic>
#include <cstdint>

#include "charts/params/ChartHost.h"

class IDrawingDestination;

namespace charts {

class CDestinationHost final : public IChartHost {
 public:
  // A host over the destination (one reference on it), with one reference.
  static CDestinationHost* pCreate(IDrawingDestination* destination) noexcept;

  int32_t AddRef(uintptr_t = 0, void* = nullptr) noexcept override { return ++m_references; }
  int32_t Release() noexcept override;
  int32_t nKind() noexcept override { return 0; }
  void Redraw(int32_t) noexcept override;
  bool bClientSize(int32_t* width, int32_t* height) noexcept override;
  bool bResolution(double*, double*) noexcept override { return false; }
  ISurface* pBeginPaint(uint32_t* dc) noexcept override;
  void EndPaint(ISurface*, int32_t refresh) noexcept override;
  void ChartDeleted(uintptr_t, uintptr_t) noexcept override {}
  void Invalidate() noexcept override { Redraw(1); }
  bool bOrigin(int32_t*, int32_t*) noexcept override { return false; }
  bool bRedrawsItself() noexcept override { return false; }
  void RedrawRefreshed() noexcept override {}

 private:
  explicit CDestinationHost(IDrawingDestination* destination) noexcept;
  ~CDestinationHost();
  std::atomic<int32_t> m_references{1};
  IDrawingDestination* m_destination;
};

}  // namespace charts
