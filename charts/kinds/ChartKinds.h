#pragma once
// The chart kinds besides the pies: the axis charts (bars, lines and
// areas, scatter and bubble, stock, range bars, waterfall) with their value
// axes and linked chart, and the radar, funnel and hierarchical ring
// charts. They are made by the factory with their own fields; their
// drawing comes with their kinds' drawing code, and until then they refuse
// to draw with 60029 (the root's Draw).
#include <cstdint>

#include "charts/chart/Chart.h"

namespace charts {

// One value axis of an axis chart.
struct ValueAxis {
  CRefString sFormat;
  double dStep = 0;
  double dMin = 0;
  double dMax = 0;
  double dCross = 0;
  int32_t nFirstGrad = 0;
  int32_t nLastGrad = 0;
  double dOriginPixel = 0;
  double dPixelsPerUnit = 0;
  int32_t bTextsHorizontal = 1;
  double dLastMin = 0;
  double dLastMax = 0;
};

class CAxisChart : public CChart {
 public:
  void GetXRange(double* low, double* high) noexcept override;
  void GetYRange(double* low, double* high) noexcept override;
  void GetXDataRange(double* low, double* high) noexcept override;
  void GetYDataRange(double* low, double* high) noexcept override;
  double GetXStep() noexcept override { return AxisX.dStep; }
  CChart* GetLinkedChart() noexcept override { return pLinkedChart; }
  void SetLinkedChart(CChart* chart) noexcept override { pLinkedChart = chart; }

  ValueAxis AxisX, AxisY, AxisY2;
  int32_t nVAxisPos = 0, nHAxisPos = 0;
  int32_t nY2AxisPosX = 0, nY2AxisPosY = 0;
  int32_t bHLabelsAbove = 0, bVLabelsRight = 0;
  int32_t bXForward = 1, bValueForward = 1;
  int32_t nFirstVisiblePoint = 0, nLastVisiblePoint = 0;
  int32_t bRecordAxisRect = 0;
  CChart* pLinkedChart = nullptr;
};

class CBarChart final : public CAxisChart {};
class CStackedBarChart final : public CAxisChart {};
class CRangeBarChart final : public CAxisChart {};
class CWaterfallChart final : public CAxisChart {};
class CScatterChart final : public CAxisChart {
 public:
  int32_t bXByValue() noexcept override { return 1; }
};
class CBubbleChart final : public CAxisChart {
 public:
  int32_t bXByValue() noexcept override { return 1; }
};
class CCandlestickChart final : public CAxisChart {};
class CStockBarChart final : public CAxisChart {};
class CLineChart final : public CAxisChart {
 public:
  explicit CLineChart(bool bFilled) noexcept : bFilled(bFilled ? 1 : 0) {}
  int32_t bFilled;
};
class CRadarChart final : public CChart {};
class CFunnelChart final : public CChart {};
class CRingTreeChart final : public CChart {};

}  // namespace charts
