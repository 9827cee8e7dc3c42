#pragma once
// CChart: one chart of the component, made by the chart-kind factory from a
// type code 0 to 36. It holds its requested and effective parameters, its
// series list and its last error word, and draws onto a surface of the
// drawing component. The kinds derive from it and override the operations
// they draw, measure and hit-test with; the root answers the rest.
#include <cstdint>
#include <string>

#include "charts/chart/ChartErrors.h"
#include "charts/chart/ChartOwner.h"
#include "charts/params/ChartParams.h"
#include "charts/series/SeriesList.h"
#include "charts/sources/ChartSource.h"
#include "platform/gdi/Geometry.h"

class CXError;
class IDrawingFont;
class IDrawingObjectFactory;
class IExecContext;
class ISurface;

namespace charts {

using ChartRect = platform::gdi::Rect;

class CChartHandle;

// The item under a pixel, as the last hit test found it.
struct HitTestResult {
  int32_t bValid = 0;
  int32_t x = 0, y = 0;
  int32_t nSeries = -1;
  int32_t nPoint = -1;
  double dValue1 = dNoValue, dValue2 = dNoValue, dValue3 = dNoValue, dValue4 = dNoValue;
  std::u16string sLabel;

  void Reset() noexcept;
};

// The areas of the last drawing.
enum ChartArea : int32_t {
  kAreaTitle = 0,
  kAreaLegend = 5,
  kAreaCount = 6,
};

// Told the new axis ranges by the language's bounds operations.
class IRangeListener {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  virtual void XRangeChanged(double low, double high) noexcept = 0;  // 2
  virtual void YRangeChanged(double low, double high) noexcept = 0;  // 3

 protected:
  ~IRangeListener() = default;
};

// Resolves the name of a linked chart for the chart; held with a
// reference (slot 0 adds one, slot 1 releases it).
class IChartNameResolver {
 public:
  virtual int32_t AddRef() noexcept = 0;   // 0
  virtual int32_t Release() noexcept = 0;  // 1

 protected:
  ~IChartNameResolver() = default;
};

class CChart : public ISourceHost {
 public:
  CChart() noexcept;
  virtual ~CChart();
  CChart(const CChart&) = delete;
  CChart& operator=(const CChart&) = delete;

  // The chart kind's operations, in slot order.
  virtual void GetXRange(double* low, double* high) noexcept {}
  virtual void GetYRange(double* low, double* high) noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void GetXDataRange(double* low, double* high) noexcept {}
  virtual void GetYDataRange(double* low, double* high) noexcept {}
  virtual double GetStartAngle() noexcept;
  virtual int32_t GetPointOffset(int32_t point) noexcept;
  virtual void GetTitleText(CRefString* out) noexcept;
  virtual double dPixelToValueX(int32_t x) noexcept { return -1.0; }
  virtual double dPixelToValueY(int32_t y) noexcept { return -1.0; }
  virtual int32_t nValueToPixelX(double v) noexcept { return -1; }
  virtual int32_t nValueToPixelY(double v) noexcept { return -1; }
  virtual int32_t HasSecondaryAxis() noexcept;
  virtual void SnapshotSeriesPoints() noexcept;
  virtual int32_t bXByValue() noexcept { return 0; }
  virtual double dXValueMin() noexcept { return 0; }
  virtual double dXValueMax() noexcept { return 0; }
  virtual double dYValueMin() noexcept { return 0; }
  virtual double dYValueMax() noexcept { return 0; }
  virtual double GetNodeValue(const char16_t* path, int32_t series) noexcept { return 0.0; }
  virtual int32_t GetNodeColour(const char16_t* path, int32_t series) noexcept { return int32_t(kNotGiven); }
  virtual void SetNodeValue(const char16_t* path, int32_t series, double value) noexcept {}
  virtual void SetNodeColour(const char16_t* path, int32_t series, int32_t colour) noexcept {}
  virtual int32_t GetSeriesColour(int32_t series) noexcept;
  // Draws the chart on pSurface (the kinds this build does not draw
  // refuse with 60029).
  virtual void Draw() noexcept;
  virtual double GetXStep() noexcept { return 0; }
  virtual void OnMouseMessage(uint32_t message, uintptr_t, int32_t x, int32_t y) noexcept {}
  virtual int32_t nPixelToPoint(int32_t x) noexcept { return -1; }
  virtual void ResolveLinkedChart() noexcept {}
  // Fills HitTest with the item under the pixel; 1 when one was hit.
  virtual int32_t HitTest(int32_t x, int32_t y) noexcept;
  virtual bool PointPixelX(int32_t series, int32_t point, int32_t* out) noexcept;
  virtual bool PointPixelY(int32_t series, int32_t point, int32_t* out) noexcept;
  virtual int32_t AxisPixelX(int32_t end) noexcept { return 0; }
  virtual int32_t AxisPixelY(int32_t end) noexcept { return 0; }
  virtual int32_t SeriesMinPixel(int32_t series) noexcept { return 0; }
  virtual int32_t SeriesMaxPixel(int32_t series) noexcept { return 0; }
  virtual void DrawLegendSymbol(int32_t entry, const ChartRect& rect) noexcept;
  virtual void AnimateValue(int32_t series, int32_t point, double* value) noexcept;
  virtual uint32_t GetPointColourOverride(int32_t series, int32_t point) noexcept { return kNotGiven; }
  virtual int32_t GetSeriesCount() noexcept;
  virtual int32_t GetLogicalSeriesCount(int32_t n) noexcept;
  virtual std::u16string GetSeriesLabel(int32_t series) noexcept;
  // The first series of the next item after `series` (0 before the first
  // entry), -1 after the last.
  virtual int32_t NextSeries(int32_t series) noexcept;
  virtual CChart* GetLinkedChart() noexcept { return nullptr; }
  virtual void SetLinkedChartName(const std::u16string& name) noexcept;
  virtual void SetLinkedChart(CChart* chart) noexcept {}
  // Whether the kind draws in this build.
  virtual bool bDraws() const noexcept { return false; }

  // The source host of the series' sources.
  IExecContext* pSourceContext() noexcept override { return pExecContext; }
  void* pSourceDataAccess() noexcept override { return pGetDataAccess(); }
  const char16_t* pszSourceChartName() noexcept override { return sChartName.c_str(); }
  void* pSourceHandle() noexcept override;

  // The drawing entry: the requested parameters become effective and the
  // chart goes to its destination. False with nLastError set.
  bool Render(bool bRefresh) noexcept;
  // The first steps of every drawing: the areas cleared, the requested
  // parameters copied into the effective ones with the kind's fixes, and
  // the bound series read again.
  void PrepareDrawing() noexcept;
  // Draws on a device context of the caller (an image being made): the
  // surface made over it through the drawing gate.
  bool RenderOnDc(uint32_t dc) noexcept;
  // The drawing gate "MainPnt", asked once and kept; null without one.
  IDrawingObjectFactory* pGetPaintGate() noexcept;
  bool SetDeviceContext(uint32_t dc) noexcept;
  void AttachSurface(ISurface* surface) noexcept;
  void SetExecContext(IExecContext* context) noexcept;
  // The old resolver released, the new one referenced.
  void SetNameResolver(IChartNameResolver* resolver) noexcept;
  void* pGetDataAccess() noexcept;
  // Whether the chart draws sample data (no series while the component is
  // in sample mode).
  bool bSampleMode() const noexcept;
  int32_t nLastPointNumber() noexcept;
  int32_t nFirstPointNumber() noexcept;
  int32_t nPointCount() noexcept;
  // The value of a series at a point, animated; sample data when the chart
  // has none. False without a value.
  bool bGetValue(int32_t series, int32_t point, double* out) noexcept;
  std::u16string GetPointLabel(int32_t point) noexcept;
  int32_t nPointOfLabel(const char16_t* text) noexcept;
  void SetAxisBounds(double low, double high, int32_t axis) noexcept;
  bool GetItemPosition(int32_t axis, int32_t series, int32_t point, int32_t* out, CXError* error) noexcept;
  void ReportWarning(int32_t code) noexcept;
  // The requested host: kind 0 with this host, its resolution taken.
  void SetHost(IChartHost* host) noexcept;
  void DetachDestination() noexcept;
  // The chart's handle made when it has none (the chart then owns it), and
  // the chart marked attached to its host.
  void AttachToDestination() noexcept;
  // One drawing on the surface (or device context) the host hands out;
  // false with nLastError set when it hands out neither.
  bool DrawIntoDestination(bool bRefresh) noexcept;
  // The drawing rectangle: the host's, else the chart rectangle of the
  // parameters, else (0, 0, 639, 479); with margins taken off when asked.
  bool bGetDrawingRect(ChartRect* out, bool bMargins) noexcept;

  ChartOwner* pOwner = nullptr;
  std::u16string sChartName;
  uint32_t hSurfaceDC = 0;
  int32_t bMemoryDC = 0;
  IDrawingObjectFactory* pPaintGate = nullptr;
  void* pDCObject = nullptr;
  ISurface* pSurface = nullptr;
  IRangeListener* pRangeListener = nullptr;
  ChartParams EffectiveParams;
  ChartParams RequestedParams;
  CChartSeriesList Series;
  int32_t nLastError = kChartNoError;
  int32_t nValuesPerItem = 1;
  ChartRect rcChart{};
  ChartRect rcPlot{};
  ChartRect rcPlotFrame{};
  const void* pCurrencyTable = nullptr;
  IExecContext* pExecContext = nullptr;
  void* pDataAccess = nullptr;
  int32_t bModified = 0;
  uintptr_t pUserData = 0;
  uintptr_t pUserData2 = 0;
  CChartHandle* pLanguageObject = nullptr;
  ChartRect rcAreas[kAreaCount]{};
  HitTestResult HitResult;
  int32_t bHitCached = 0;
  int32_t nHitX = 0, nHitY = 0;
  CChart* pSelf = this;
  int32_t bAttached = 0;
  int32_t bOwnsHandle = 0;
  int32_t bPrivate = 0;
  int32_t nFirstXOrientation = -1;
  int32_t bDrawnOnce = 0;
  ChartRect rcTitle{};
  ChartRect rcLegend{};
  int32_t nAnimSteps = 0;
  int32_t nAnimStep = -1;
  int32_t bBoundsSetByProgram = 0;
  IChartNameResolver* pNameResolver = nullptr;

 protected:
  // The title band, then the legend, taken off rcChart (automatic layout),
  // or drawn in their stored rectangles (after the plot).
  void DrawTitleAndLegend() noexcept;
};

// The chart type codes of the factory's table.
inline constexpr int32_t kLastChartType = 36;

}  // namespace charts
