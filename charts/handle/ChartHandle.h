/*
 * Declares one object with two faces, one for callers that work on the chart and one for the
 * language's control values, both backed by the same chart pointer. Handle and chart have separate
 * lifetimes: the count decides when the handle is deleted, while ForgetChart, Detach and Close can
 * take the chart away earlier. For this reason methods that need the chart test pChart first. A
 * handle must come from pCreate, which also registers it for pFromControl, and must end through
 * Release, which takes it out again.
 */
#pragma once
// CChartHandle: the small reference-counted object that stands for one
// chart outside the chart engine (IChart), and the chart-control interface
// the language's chart-control values point at. The chart keeps a pointer
// back to its handle (pLanguageObject); a handle whose chart is gone
// answers 0 or null.
#include <atomic>
#include <cstdint>

#include "charts/handle/ChartInterface.h"

namespace charts {

// A forward declaration is enough, since this header only stores and returns pointers to the
// chart.
class CChart;

// Final, with a private constructor and destructor: it cannot be derived from, made on the stack
// or deleted from outside.
class CChartHandle final : public IChart, public IChartControl {
 public:
  // A new handle for the chart (count 0: the maker adds the first
  // reference), which becomes the chart's language object.
  static CChartHandle* pCreate(CChart* chart, bool bRegistered, bool bOwnsChart) noexcept;
  // The handle of a chart-control interface, or null.
  static CChartHandle* pFromControl(IChartControl* control) noexcept;
  // Gives the address under which the handle is registered, the one pFromControl expects. No
  // reference is added.
  IChartControl* pInterface() noexcept { return this; }
  // The chart goes: the handle forgets it.
  void ForgetChart(CChart* chart) noexcept {
    // A call for some other chart changes nothing, so a handle that has since moved to a new chart
    // keeps it.
    if (pChart == chart) pChart = nullptr;
  }

  // IChart.
  int32_t nKind() noexcept override { return 5; }
  int32_t nVersion() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return 6; }
  // The pIdentity methods return the handle itself without adding a reference, so their result
  // must not be released.
  IChart* pIdentity3() noexcept override { return this; }
  IChart* pIdentity4() noexcept override { return this; }
  IChart* pIdentity5() noexcept override { return this; }
  // Returns the new count; the first call after pCreate gives 1.
  int32_t AddRef() noexcept override { return ++m_references; }
  // Deletes the handle when the count reaches 0, so the pointer must not be used after the last
  // call.
  int32_t Release() noexcept override;
  // A snapshot: another thread can change the count before the caller looks at it.
  int32_t nReferenceCount() noexcept override { return m_references.load(); }
  // Turns to 0 once the chart is gone, while the handle itself stays valid.
  int32_t bHasChart() noexcept override { return pChart != nullptr; }
  int32_t bRegistered() noexcept override { return m_bRegistered; }
  // Does not drop a reference; the caller still has to call Release.
  void Detach() noexcept override;
  const char16_t* pszName() noexcept override;
  void Rename(const char16_t* name) noexcept override;
  IChart* pIdentity14() noexcept override { return this; }
  IChart* pIdentity15() noexcept override { return this; }
  void EndDrawing(int32_t flag, void* context) noexcept override;
  // Same as SetContexts followed by Draw, with the result of Draw.
  int32_t DrawWithContexts(void* execContext, void* dataAccess) noexcept override;
  void SetContexts(void* execContext, void* dataAccess) noexcept override;
  uintptr_t nOutsideWord() noexcept override;
  void SetOutsideWord(uintptr_t word) noexcept override;
  int32_t nAreaAt(int32_t x, int32_t y, int32_t* rect, int32_t area) noexcept override;
  const char16_t* pszText(uint32_t index) noexcept override;
  int32_t bSetText(uint32_t index, const char16_t* text) noexcept override;
  int32_t bGetFont(uint32_t index, FontEntry** record) noexcept override;
  int32_t bSetFont(uint32_t index, const FontEntry* record) noexcept override;
  int32_t bGetAxes(AxisSettings** record) noexcept override;
  int32_t bSetAxes(const AxisSettings* record) noexcept override;
  int32_t bGetSettings(ChartSettingsRecord** record) noexcept override;
  int32_t bSetSettings(const ChartSettingsRecord* record) noexcept override;
  int32_t bGetView(ViewSettingsRecord** record) noexcept override;
  int32_t bSetView(const ViewSettingsRecord* record) noexcept override;
  // The index counts from 0, while the series numbers of chart data values count from 1. The
  // result carries a reference.
  IChartSeries* pSeriesAt(int32_t index) noexcept override;
  int32_t nSeriesCount() noexcept override;
  IChartSeries* pAppendSeries(int32_t index, const SourceRecord* record) noexcept override;
  int32_t bPutSeries(int32_t index, IChartSeries* series) noexcept override;
  int32_t bRemoveSeries(IChartSeries* series) noexcept override;
  void RemoveSeriesAt(int32_t index) noexcept override;
  void RemoveAllSeries() noexcept override;
  IChart* pIdentity39() noexcept override { return this; }
  int32_t nBaseType(int32_t type) noexcept override;
  int32_t bGetDisplayFlags(int32_t* flags, int32_t count) noexcept override;
  int32_t bSetDisplayFlags(const int32_t* flags, int32_t count) noexcept override;
  void* pLabelSeries() noexcept override;
  void SetLabelSeries(void* labels) noexcept override;
  IChart* pIdentity45() noexcept override { return this; }
  // The Zero methods answer 0 whatever the state of the chart.
  uintptr_t Zero46() noexcept override { return 0; }
  IChart* pIdentity47() noexcept override { return this; }
  IChart* pIdentity48() noexcept override { return this; }
  uintptr_t Zero49() noexcept override { return 0; }
  IChart* pIdentity50() noexcept override { return this; }
  uintptr_t Zero51() noexcept override { return 0; }
  IChart* pIdentity52() noexcept override { return this; }
  IChart* pIdentity53() noexcept override { return this; }
  // Can drop a reference of its own accord, so callers should hold one if they use the handle
  // afterwards.
  void Close() noexcept override;
  IChart* pIdentity55() noexcept override { return this; }
  IChart* pIdentity56() noexcept override { return this; }
  // Ignores its five arguments and answers 0.
  uintptr_t Forward57(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept override { return 0; }
  int32_t nFirstPoint() noexcept override;
  // Answers 1 without a chart, where nFirstPoint answers 0.
  int32_t nLastPoint() noexcept override;
  double dMinAll() noexcept override;
  double dMaxAll() noexcept override;
  void SetFixedBounds(double low, double high, int32_t axis) noexcept override;
  int32_t bXByValue() noexcept override;
  double dXValueMin() noexcept override;
  double dXValueMax() noexcept override;
  double dYValueMin() noexcept override;
  double dYValueMax() noexcept override;
  double dPixelToValueX(int32_t x) noexcept override;
  double dPixelToValueY(int32_t y) noexcept override;
  void GetBoundRect1(int32_t* rect) noexcept override;
  void GetBoundRect2(int32_t* rect) noexcept override;
  void GetPlotRect(int32_t* rect) noexcept override;
  void GetXRange(double* low, double* high) noexcept override;
  void GetYRange(double* low, double* high) noexcept override;
  int32_t nValueToPixelX(double v) noexcept override;
  int32_t nValueToPixelY(double v) noexcept override;
  int32_t bTypeHasAxes(int32_t type) noexcept override;
  void SetRangeListener(IRangeListener* listener) noexcept override;
  void SetOutsideWord2(uintptr_t word) noexcept override;
  uintptr_t nOutsideWord2() noexcept override;
  int32_t bHasSetValues() noexcept override;
  void SetAutomaticBounds(int32_t axis) noexcept override;
  uintptr_t Zero83() noexcept override { return 0; }
  IChart* pIdentity84() noexcept override { return this; }
  IChart* pIdentity85() noexcept override { return this; }
  IChart* pIdentity86() noexcept override { return this; }
  IChart* pIdentity87() noexcept override { return this; }
  // The bare chart pointer, null when the chart is gone; it is valid only as long as the chart is.
  CChart* pGetChart() noexcept override { return pChart; }
  // Only stores the pointer; no reference is taken on the object.
  void SetAttachment(void* object) noexcept override;
  IChart* pClone() noexcept override;
  // Gives the same pointer as pGetChart.
  CChart* Forward91() noexcept override { return pChart; }
  void SetNameResolver(void* resolver) noexcept override;
  IChart* pLinkedChart() noexcept override;
  void SetHost(IChartHost* host) noexcept override;
  IChartHost* pHost() noexcept override;
  // To be set before the steps are counted, because SetAnimationStep compares each step with this
  // number to find the last one.
  void SetAnimationSteps(int32_t steps) noexcept override;
  void SetAnimationStep(int32_t step) noexcept override;
  int32_t Draw() noexcept override;
  uintptr_t Zero99() noexcept override { return 0; }
  void GetXDataRange(double* low, double* high) noexcept override;
  void GetYDataRange(double* low, double* high) noexcept override;
  int32_t nPointOffset(int32_t point) noexcept override;
  // The new value holds a reference on this handle and so keeps it alive, though not its chart.
  void* pNewDataValue(const char16_t* path) noexcept override;
  int32_t bGetAxes2(AxisSettings** record) noexcept override;
  int32_t bPixelPosition(int32_t kind, int32_t series, int32_t point, CTypedValue* out,
                         CXError* error) noexcept override;

  // IChartControl (the language's chart-control values).
  int32_t nZero() noexcept override { return 0; }
  int32_t nOne() noexcept override { return 1; }
  // Returns the control face without a new reference, as pSelf5 does.
  IChartControl* pSelf4() noexcept override { return this; }
  IChartControl* pSelf5() noexcept override { return this; }

  // Null when there is no chart. Draw may also point it to a different chart object, so it should
  // not be cached across a draw.
  CChart* pChart = nullptr;
  // Set once by pCreate and only reported by bRegistered; it is unrelated to the set of live
  // handles.
  int32_t m_bRegistered = 0;
  // When 1, Detach deletes the chart, Rename is allowed and nAreaAt finds no areas.
  int32_t bOwnsChart = 0;

 private:
  // Private, so that pCreate is the only way to a handle and none exists outside the live set.
  CChartHandle() noexcept = default;
  ~CChartHandle() = default;
  // Starts at 0, not 1, so a new handle needs an AddRef before its first Release.
  std::atomic<int32_t> m_references{0};
  void* m_attachment = nullptr;
};

}  // namespace charts
