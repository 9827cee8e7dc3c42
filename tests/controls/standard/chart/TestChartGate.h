#pragma once
// A chart component for the chart field's tests: the gate "GrfGate" behind
// a component manager, its factory, charts that keep what they are given
// and draw a known picture (the visible part of the first axis in blue on
// red, one pixel a value), and series that store their bytes.
#include <cstring>
#include <string>
#include <vector>

#include "common/component/ComponentManager.h"
#include "controls/standard/chart/ChartComponent.h"
#include "controls/standard/chart/ChartRecords.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"

namespace charttest {

inline constexpr platform::gdi::ColourRef kBackground = platform::gdi::Rgb(255, 0, 0);
inline constexpr platform::gdi::ColourRef kVisible = platform::gdi::Rgb(0, 0, 255);
// The same colours as pixels of a screenshot (0xRRGGBB).
inline constexpr uint32_t kBackgroundPixel = 0xFF0000, kVisiblePixel = 0x0000FF;

// A series starts with a count of 1, which belongs to whoever created it, and deletes itself when
// the count reaches zero. The live total drops in Release, not in a destructor, so a series must
// end through Release to be counted.
class CTestSeries final : public CChartSeries {
 public:
  CTestSeries(std::vector<uint8_t> bytes, int& alive) : bytes(std::move(bytes)), alive(alive) { ++alive; }
  void AddRef() noexcept override { ++count; }
  void Release() noexcept override {
    // The total is lowered before the delete because alive is a member and can't be reached
    // afterwards.
    if (--count == 0) {
      --alive;
      delete this;
    }
  }
  // The caller owns the returned buffer and gives it back through FreeBuffer, which matches the
  // new[] here. The buffer has one byte more than the reported length, so an empty series yields
  // length 0 and a one-byte buffer.
  bool bSerialise(uint32_t* length, uint8_t** buffer) noexcept override {
    *length = uint32_t(bytes.size());
    *buffer = new uint8_t[bytes.size() + 1];
    // An empty vector may return a null data pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(*buffer, bytes.data(), bytes.size());
    return true;
  }
  void FreeBuffer(uint8_t* buffer) noexcept override { delete[] buffer; }
  void SetFromText(const char16_t* text) noexcept override { this->text = text; }
  const char16_t* pszText() noexcept override { return text.c_str(); }
  ILanguageObject* pLanguageObject() noexcept override { return reinterpret_cast<ILanguageObject*>(this); }
  std::vector<uint8_t> bytes;
  std::u16string text;
  int count = 1;
  int& alive;
};

class CTestChart final : public CChart {
 public:
  CTestChart(const char16_t* name, int32_t kind, int& alive) : name(name), alive(alive) {
    InitAxisRecord(axes);
    InitParamRecord(params);
    InitViewRecord(view);
    for (ChartFontRecord& font : fonts) InitFontRecord(font);
    // Stored after InitParamRecord so that filling the record can't overwrite it.
    params.word[kParamKind] = kind;
  }
  // Gives up only the chart's own references; a series that someone else still holds lives on.
  ~CTestChart() {
    for (CChartSeries* s : series) s->Release();
    if (extra) extra->Release();
  }
  void Rename(const char16_t* to) noexcept override { name = to; }
  const char16_t* pszName() noexcept override { return name.c_str(); }
  void Detach(int32_t) noexcept override { ++detaches; }
  // The calls to the field happen inside this one, so zooms must be set beforehand and the field
  // must be ready to receive them. Null just clears the pointer.
  void SetNotify(IChartFieldNotify* to) noexcept override {
    notify = to;
    // A chart that can zoom tells its field at once, with the ranges of
    // its axes.
    if (!notify || !zooms) return;
    notify->PermitZoomHorizontal(1);
    notify->PermitZoomVertical(1);
    notify->ReportRange1(0.0, 1000.0);
    notify->ReportRange2(0.0, 1000.0);
  }
  void SetOptions(IChartFieldOptions* to) noexcept override { options = to; }
  void SetContext(void*, void*) noexcept override { ++contexts; }
  // Null means the text was never set, which differs from a text set to an empty string.
  const char16_t* pszText(uint32_t i) noexcept override { return i < 14 && hasText[i] ? texts[i].c_str() : nullptr; }
  // The index must be below 14. Setting text 3 and then text 0 leaves "text3 text0 " in the log,
  // so a test can check the order.
  bool bSetText(uint32_t i, const char16_t* t) noexcept override {
    log += "text" + std::to_string(i) + " ";
    texts[i] = t;
    hasText[i] = true;
    return true;
  }
  bool bGetFont(uint32_t i, ChartFontRecord* r) noexcept override { return *r = fonts[i], true; }
  bool bSetFont(uint32_t i, const ChartFontRecord* r) noexcept override { return fonts[i] = *r, true; }
  bool bGetAxes(ChartAxisRecord* r) noexcept override { return *r = axes, true; }
  bool bSetAxes(const ChartAxisRecord* r) noexcept override { return axes = *r, true; }
  uint64_t nGetParams(ChartParamRecord* r) noexcept override { return *r = params, 1; }
  uint64_t nSetParams(const ChartParamRecord* r) noexcept override { return params = *r, 1; }
  bool bGetView(ChartViewRecord* r) noexcept override { return *r = view, true; }
  bool bSetView(const ChartViewRecord* r) noexcept override { return view = *r, true; }
  // The 16 bytes are the four int32_t values of flags, so the caller's array needs room for four.
  bool bGetFlags(int32_t* f) noexcept override { return std::memcpy(f, flags, 16), true; }
  bool bSetFlags(const int32_t* f) noexcept override { return std::memcpy(flags, f, 16), true; }
  uint32_t nSeriesCount() noexcept override { return uint32_t(series.size()); }
  // The caller receives its own reference and must release it. The index must be below
  // nSeriesCount.
  CChartSeries* pSeriesAt(uint32_t i) noexcept override {
    series[i]->AddRef();
    return series[i];
  }
  bool bClearSeries() noexcept override {
    for (CChartSeries* s : series) s->Release();
    series.clear();
    return true;
  }
  // Slots may be filled out of order: setting index 2 on an empty chart makes three slots, with 0
  // and 1 null until they are set. The chart adds its own reference and the caller keeps its own.
  void SetSeries(uint32_t i, CChartSeries* s) noexcept override {
    if (series.size() <= i) series.resize(i + 1, nullptr);
    s->AddRef();
    series[i] = s;
  }
  CChartSeries* pExtra() noexcept override {
    if (extra) extra->AddRef();
    return extra;
  }
  // The new reference is taken before the old one is dropped, so setting the same series again
  // can't destroy it.
  void SetExtra(CChartSeries* e) noexcept override {
    e->AddRef();
    if (extra) extra->Release();
    extra = e;
  }
  // Returns the first match with a reference added for the caller. The cast requires each stored
  // series to be a CTestSeries, as those from the factory are.
  CChartSeries* pSeriesNamed(const char16_t* n) noexcept override {
    for (CChartSeries* s : series)
      if (static_cast<CTestSeries*>(s)->text == n) return s->AddRef(), s;
    return nullptr;
  }
  CChartSeries* pNewElement(uint32_t, const int32_t* request) noexcept override {
    lastRequest = request[0];
    return nullptr;
  }
  // One pixel a value on both axes.
  double dPixelToValue(ChartAxis, int32_t pixel) noexcept override { return pixel; }
  // The cast drops the fraction, so 12.9 becomes pixel 12.
  int32_t nValueToPixel(ChartAxis, double value) noexcept override { return int32_t(value); }
  void GetVisibleRange(ChartAxis axis, double* low, double* high) noexcept override {
    *low = range[int(axis)][0];
    *high = range[int(axis)][1];
  }
  void SetVisibleRange(ChartAxis axis, double low, double high) noexcept override {
    range[int(axis)][0] = low;
    range[int(axis)][1] = high;
  }
  bool bIsValueAxis(ChartAxis) noexcept override { return true; }
  int32_t nFirstIndex() noexcept override { return 0; }
  int32_t nLastIndex() noexcept override { return 0; }
  // Gives each rectangle distinct numbers: value 0 yields 10, 11, 12, 13 and value 1 yields 20,
  // 21, 22, 23, so a mixed-up rectangle or edge shows.
  void GetRectangle(ChartRectangle which, int32_t* ltrb) noexcept override {
    const int32_t base = 10 * (int32_t(which) + 1);
    for (int32_t i = 0; i < 4; ++i) ltrb[i] = base + i;
  }
  void Click(void*, void*) noexcept override { ++clicks; }
  int32_t nOption(int32_t a, int32_t b) noexcept override { return a + b; }
  void SetIntegerOption(int32_t value) noexcept override { integerOption = value; }
  void Draw(platform::ui::Hdc dc, int32_t width, int32_t height) noexcept override {
    namespace gdi = platform::gdi;
    const gdi::Hgdi red = gdi::CreateSolidBrush(kBackground), blue = gdi::CreateSolidBrush(kVisible);
    gdi::FillRect(dc, {0, 0, width, height}, red);
    // Painted after the red, which would otherwise cover it. FillRect leaves out the right edge,
    // so a range of 100 to 300 colours columns 100 to 299.
    gdi::FillRect(dc, {int32_t(range[0][0]), 0, int32_t(range[0][1]), height}, blue);
    gdi::DeleteObject(red);
    gdi::DeleteObject(blue);
    ++draws;
  }

  std::u16string name, texts[14];
  bool hasText[14] = {};
  ChartFontRecord fonts[5];
  int32_t integerOption = -1;
  ChartAxisRecord axes;
  ChartParamRecord params;
  ChartViewRecord view;
  int32_t flags[4] = {};
  std::vector<CChartSeries*> series;
  CChartSeries* extra = nullptr;
  // Low and high for each axis, indexed by the ChartAxis value; the first two start with the
  // ranges that SetNotify reports.
  double range[3][2] = {{0, 1000}, {0, 1000}, {0, 0}};
  IChartFieldNotify* notify = nullptr;
  IChartFieldOptions* options = nullptr;
  std::string log;
  bool zooms = true;
  int detaches = 0, contexts = 0, clicks = 0, draws = 0, lastRequest = 0;
  int& alive;
};

class CTestChartFactory final : public CChartFactory {
 public:
  void Release() noexcept override { --held; }
  CChart* pCreateChart(const char16_t* name, int32_t kind) noexcept override {
    created.push_back(kind);
    last = new CTestChart(name, kind, seriesAlive);
    // Set before the chart is returned, since SetNotify reads it. Changing the factory's flag
    // affects only charts created later.
    last->zooms = zooms;
    ++charts;
    return last;
  }
  void DestroyChart(CChart* chart) noexcept override {
    // Only the newest chart is tracked, so destroying it leaves null instead of going back to an
    // older one.
    if (chart == last) last = nullptr;
    --charts;
    // The cast makes the delete run the CTestChart destructor, which releases the series.
    delete static_cast<CTestChart*>(chart);
  }
  // Copies the block, so the caller may free it afterwards. The count goes 1 here, 2 after
  // SetSeries, 1 when the caller releases, and 0 when the chart is destroyed.
  CChartSeries* pBuildSeries(const uint8_t* block, uint32_t size, void*, CChart*, void*) noexcept override {
    return new CTestSeries(std::vector<uint8_t>(block, block + size), seriesAlive);
  }
  CChartSeries* pBuildExtra(const uint8_t* block, uint32_t size, void*, CChart*, void*) noexcept override {
    return new CTestSeries(std::vector<uint8_t>(block, block + size), seriesAlive);
  }
  CChartSeries* pNewExtra() noexcept override { return new CTestSeries({}, seriesAlive); }
  CTestChart* last = nullptr;
  std::vector<int32_t> created;
  bool zooms = true;
  int held = 0, charts = 0, seriesAlive = 0;
};

class CTestChartGate final : public IChartGate {
 public:
  void Release() noexcept override { --count; }
  CChartFactory* pFactoryFromService(void*) noexcept override {
    ++factory.held;
    return &factory;
  }
  CChartFactory* pFactoryFromContext(void*, CXError*, int32_t) noexcept override { return pFactoryFromService(nullptr); }
  CTestChartFactory factory;
  int count = 0;
};

// The component manager that loads the chart component (when present).
class CChartManager final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    // The name is compared by its characters, not its address, and only once both ids match; it
    // must not be null then.
    if (!present || classId != kChartGateClass || component != kChartComponent || name != std::u16string(u"GrfGate"))
      return nullptr;
    ++gate.count;
    // The cast comes before the conversion to void*, which loses the type, so the caller must cast
    // back to exactly IChartGate*.
    return static_cast<IChartGate*>(&gate);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CTestChartGate gate;
  // When false, requests get null and the gate's count stays unchanged, as if the component were
  // not installed.
  bool present = true;
};

}  // namespace charttest
