#pragma once
// The chart component as the chart field calls it: its gate "GrfGate"
// (class 42 of component 6) hands out the chart factory, which makes the
// charts, their series and their extra-data objects from stored blocks. A
// chart computes and draws itself; the field keeps it in step through its
// records. When the component is missing the gate is null and the field
// works on its own copies and draws no chart.
#include <cstdint>

#include "platform/ui/Types.h"

class CXError;
class ILanguageObject;
struct ChartAxisRecord;
struct ChartFontRecord;
struct ChartParamRecord;
struct ChartViewRecord;

inline constexpr uint32_t kChartGateClass = 42;
inline constexpr uint32_t kChartComponent = 6;
inline constexpr char16_t kChartGateName[] = u"GrfGate";

// A series or the extra-data object of a chart: reference counted, and
// stored as the bytes it serialises itself into.
class CChartSeries {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // The stored form: a buffer the object frees again through FreeBuffer.
  virtual bool bSerialise(uint32_t* length, uint8_t** buffer) noexcept = 0;
  virtual void FreeBuffer(uint8_t* buffer) noexcept = 0;
  virtual void SetFromText(const char16_t* text) noexcept = 0;
  // The series as text; null when it has none.
  virtual const char16_t* pszText() noexcept = 0;
  virtual ILanguageObject* pLanguageObject() noexcept = 0;

 protected:
  ~CChartSeries() = default;
};

// What the chart tells its field (the field's notify interface).
class IChartFieldNotify {
 public:
  virtual void PermitZoomHorizontal(int32_t on) noexcept = 0;
  virtual void PermitZoomVertical(int32_t on) noexcept = 0;
  virtual void ReportRange1(double low, double high) noexcept = 0;
  virtual void ReportRange2(double low, double high) noexcept = 0;
  virtual void CancelZoom() noexcept = 0;

 protected:
  ~IChartFieldNotify() = default;
};

// What the chart asks its field about its options.
class IChartFieldOptions {
 public:
  virtual int32_t nOptionB(int32_t asked) noexcept = 0;
  virtual bool bKindAllowsOptions(int32_t asked) noexcept = 0;
  virtual bool bIsOptionKind(int32_t asked) noexcept = 0;
  virtual void SetOptionA(int32_t asked, int32_t value) noexcept = 0;

 protected:
  ~IChartFieldOptions() = default;
};

// The axes the chart converts and zooms.
enum class ChartAxis : int32_t { kFirst = 0, kSecond = 1, kThird = 2 };
// The rectangles the chart computes for its layout.
enum class ChartRectangle : int32_t { kA = 0, kB = 1, kC = 2 };

class CChart {
 public:
  virtual void Rename(const char16_t* name) noexcept = 0;
  virtual const char16_t* pszName() noexcept = 0;
  virtual void Detach(int32_t how) noexcept = 0;
  virtual void SetNotify(IChartFieldNotify* notify) noexcept = 0;
  virtual void SetOptions(IChartFieldOptions* options) noexcept = 0;
  virtual void SetContext(void* first, void* second) noexcept = 0;

  // Texts 0-13; a null answer means the chart has none to give.
  virtual const char16_t* pszText(uint32_t index) noexcept = 0;
  virtual bool bSetText(uint32_t index, const char16_t* text) noexcept = 0;
  virtual bool bGetFont(uint32_t index, ChartFontRecord* record) noexcept = 0;
  virtual bool bSetFont(uint32_t index, const ChartFontRecord* record) noexcept = 0;
  virtual bool bGetAxes(ChartAxisRecord* record) noexcept = 0;
  virtual bool bSetAxes(const ChartAxisRecord* record) noexcept = 0;
  virtual uint64_t nGetParams(ChartParamRecord* record) noexcept = 0;
  virtual uint64_t nSetParams(const ChartParamRecord* record) noexcept = 0;
  virtual bool bGetView(ChartViewRecord* record) noexcept = 0;
  virtual bool bSetView(const ChartViewRecord* record) noexcept = 0;
  virtual bool bGetFlags(int32_t* flags16) noexcept = 0;
  virtual bool bSetFlags(const int32_t* flags16) noexcept = 0;

  // Series: the answers carry a reference for the caller.
  virtual uint32_t nSeriesCount() noexcept = 0;
  virtual CChartSeries* pSeriesAt(uint32_t index) noexcept = 0;
  virtual bool bClearSeries() noexcept = 0;
  virtual void SetSeries(uint32_t index, CChartSeries* series) noexcept = 0;
  virtual CChartSeries* pExtra() noexcept = 0;
  virtual void SetExtra(CChartSeries* extra) noexcept = 0;
  virtual CChartSeries* pSeriesNamed(const char16_t* name) noexcept = 0;
  // A new element at the index from a request block (its first word its
  // size); null when the chart cannot make it.
  virtual CChartSeries* pNewElement(uint32_t index, const int32_t* request) noexcept = 0;

  // Pixels and values along an axis, the visible range and the zoom checks.
  virtual double dPixelToValue(ChartAxis axis, int32_t pixel) noexcept = 0;
  virtual int32_t nValueToPixel(ChartAxis axis, double value) noexcept = 0;
  virtual void GetVisibleRange(ChartAxis axis, double* low, double* high) noexcept = 0;
  virtual void SetVisibleRange(ChartAxis axis, double low, double high) noexcept = 0;
  virtual bool bIsValueAxis(ChartAxis axis) noexcept = 0;
  virtual int32_t nFirstIndex() noexcept = 0;
  virtual int32_t nLastIndex() noexcept = 0;

  // Writes the rectangle as four words: left, top, right, bottom.
  virtual void GetRectangle(ChartRectangle which, int32_t* ltrb) noexcept = 0;
  virtual void Click(void* first, void* second) noexcept = 0;
  virtual int32_t nOption(int32_t a, int32_t b) noexcept = 0;
  virtual void SetIntegerOption(int32_t value) noexcept = 0;
  // Draws the chart into the device context over the field's client area.
  virtual void Draw(platform::ui::Hdc dc, int32_t width, int32_t height) noexcept = 0;

 protected:
  ~CChart() = default;
};

class CChartFactory {
 public:
  virtual void Release() noexcept = 0;
  virtual CChart* pCreateChart(const char16_t* name, int32_t kind) noexcept = 0;
  virtual void DestroyChart(CChart* chart) noexcept = 0;
  // A series (or extra object) built from a stored block.
  virtual CChartSeries* pBuildSeries(const uint8_t* block, uint32_t size, void* context, CChart* chart,
                                     void* languageContext) noexcept = 0;
  virtual CChartSeries* pBuildExtra(const uint8_t* block, uint32_t size, void* context, CChart* chart,
                                    void* languageContext) noexcept = 0;
  virtual CChartSeries* pNewExtra() noexcept = 0;

 protected:
  ~CChartFactory() = default;
};

class IChartGate {
 public:
  virtual void Release() noexcept = 0;
  // The factory (with a reference for the caller) for the machine's
  // service object, or for a context object of the field.
  virtual CChartFactory* pFactoryFromService(void* service) noexcept = 0;
  virtual CChartFactory* pFactoryFromContext(void* context, CXError* error, int32_t flags) noexcept = 0;

 protected:
  ~IChartGate() = default;
};
