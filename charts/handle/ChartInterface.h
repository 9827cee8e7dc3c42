/*
 * Fixes a binary contract rather than behaviour: two abstract classes whose virtual functions sit
 * at known positions, and one plain record. From an IChart pointer a caller gets series as
 * IChartSeries pointers, settings as records that are fetched and put back by pairs of operations,
 * and the chart object itself from slot 88. IChartControl is the smaller surface held by language
 * values; ChartCall turns such a pointer into a handle before it asks for the chart. Both classes
 * carry AddRef and Release, and neither can be deleted through its pointer.
 */
#pragma once
// IChart: the interface through which a chart is held outside the chart
// engine, by the report engine's and the windows' chart controls and by
// the language's chart-control values. Operations in slot order; records
// exchanged by pointer start with their own size in bytes. Every
// operation tolerates a handle whose chart is gone (0 or null).
#include <cstdint>

class CRefString;
class CXError;
class CTypedValue;

namespace charts {

// Forward declarations are enough because only pointers to these types cross the interface. Code
// that looks inside one of them has to include the header that defines it.
class CChart;
class IChartHost;
class IChartSeries;
class IRangeListener;
struct AxisSettings;
struct FontEntry;
struct ViewSettingsRecord;
}  // namespace charts
// Declared at global scope, between the two namespace blocks, on purpose of lookup: the same line
// inside charts would name a different type, and slots 28 and 29 would no longer accept the global
// record.
struct ChartSettingsRecord;

namespace charts {

// The source description record of operation 34: {size (at most 20),
// kind, text1, text2, text3}.
struct SourceRecord {
  // With 4-byte pointers the record takes 4 + 4 + 3 * 4 = 20 bytes, the limit given above; with
  // 8-byte pointers the same fields take 32. Field order and widths are part of the contract, so a
  // new field can only go at the end.
  int32_t nSize;
  int32_t nKind;
  const char16_t* pszText1;
  const char16_t* pszText2;
  const char16_t* pszText3;
};

class IChart {
 public:
  // The trailing numbers are zero-based positions in the virtual table, 0 to 105, which makes 106
  // entries. Callers built separately depend on them, so an operation can't be inserted, removed
  // or reordered without rebuilding every user of the interface.
  virtual int32_t nKind() noexcept = 0;                                                   // 0: 5
  virtual int32_t nVersion() noexcept = 0;                                                // 1: 1
  virtual int32_t nComponent() noexcept = 0;                                              // 2: 6
  // Each identity operation holds a slot of its own even though the signatures are alike. Folding
  // these three into one would move AddRef from slot 6 to slot 4 and shift everything after it.
  virtual IChart* pIdentity3() noexcept = 0;                                              // 3-5
  virtual IChart* pIdentity4() noexcept = 0;
  virtual IChart* pIdentity5() noexcept = 0;
  virtual int32_t AddRef() noexcept = 0;                                                  // 6
  virtual int32_t Release() noexcept = 0;                                                 // 7
  virtual int32_t nReferenceCount() noexcept = 0;                                         // 8
  // Yes or no answers travel as int32_t, not bool, which gives them a fixed width across the
  // interface. Test them against zero rather than comparing them with true.
  virtual int32_t bHasChart() noexcept = 0;                                               // 9
  virtual int32_t bRegistered() noexcept = 0;                                             // 10
  virtual void Detach() noexcept = 0;                                                     // 11
  virtual const char16_t* pszName() noexcept = 0;                                         // 12
  virtual void Rename(const char16_t* name) noexcept = 0;                                 // 13
  virtual IChart* pIdentity14() noexcept = 0;                                             // 14, 15
  virtual IChart* pIdentity15() noexcept = 0;
  virtual void EndDrawing(int32_t flag, void* context) noexcept = 0;                      // 16
  virtual int32_t DrawWithContexts(void* execContext, void* dataAccess) noexcept = 0;     // 17
  virtual void SetContexts(void* execContext, void* dataAccess) noexcept = 0;             // 18
  virtual uintptr_t nOutsideWord() noexcept = 0;                                          // 19
  virtual void SetOutsideWord(uintptr_t word) noexcept = 0;                               // 20
  // 21: the area containing the point (area -1: the first that does).
  virtual int32_t nAreaAt(int32_t x, int32_t y, int32_t* rect, int32_t area) noexcept = 0;
  virtual const char16_t* pszText(uint32_t index) noexcept = 0;                           // 22
  virtual int32_t bSetText(uint32_t index, const char16_t* text) noexcept = 0;            // 23
  // In the paired operations 24 to 31 the getter takes the address of a record pointer and the
  // setter takes the record itself. Passing a record where the getter expects the address of a
  // pointer is a type error, so keep the two levels apart.
  virtual int32_t bGetFont(uint32_t index, FontEntry** record) noexcept = 0;              // 24
  virtual int32_t bSetFont(uint32_t index, const FontEntry* record) noexcept = 0;         // 25
  virtual int32_t bGetAxes(AxisSettings** record) noexcept = 0;                           // 26
  virtual int32_t bSetAxes(const AxisSettings* record) noexcept = 0;                      // 27
  virtual int32_t bGetSettings(ChartSettingsRecord** record) noexcept = 0;                // 28
  virtual int32_t bSetSettings(const ChartSettingsRecord* record) noexcept = 0;           // 29
  virtual int32_t bGetView(ViewSettingsRecord** record) noexcept = 0;                     // 30
  virtual int32_t bSetView(const ViewSettingsRecord* record) noexcept = 0;                // 31
  virtual IChartSeries* pSeriesAt(int32_t index) noexcept = 0;                            // 32
  virtual int32_t nSeriesCount() noexcept = 0;                                            // 33
  virtual IChartSeries* pAppendSeries(int32_t index, const SourceRecord* record) noexcept = 0;  // 34
  virtual int32_t bPutSeries(int32_t index, IChartSeries* series) noexcept = 0;           // 35
  virtual int32_t bRemoveSeries(IChartSeries* series) noexcept = 0;                       // 36
  virtual void RemoveSeriesAt(int32_t index) noexcept = 0;                                // 37
  virtual void RemoveAllSeries() noexcept = 0;                                            // 38
  virtual IChart* pIdentity39() noexcept = 0;                                             // 39
  virtual int32_t nBaseType(int32_t type) noexcept = 0;                                   // 40
  // The array comes with its element count because a pointer carries no length. The count must not
  // exceed the elements the caller's array really has; here it is written to, in slot 42 it is
  // read.
  virtual int32_t bGetDisplayFlags(int32_t* flags, int32_t count) noexcept = 0;           // 41
  virtual int32_t bSetDisplayFlags(const int32_t* flags, int32_t count) noexcept = 0;     // 42
  // An untyped pointer, as in slots 17, 18, 44, 89, 92 and 103: the compiler can't check what is
  // passed, so the caller and the implementation must agree on the concrete type.
  virtual void* pLabelSeries() noexcept = 0;                                              // 43
  virtual void SetLabelSeries(void* labels) noexcept = 0;                                 // 44
  virtual IChart* pIdentity45() noexcept = 0;                                             // 45
  virtual uintptr_t Zero46() noexcept = 0;                                                // 46
  virtual IChart* pIdentity47() noexcept = 0;                                             // 47
  virtual IChart* pIdentity48() noexcept = 0;                                             // 48
  virtual uintptr_t Zero49() noexcept = 0;                                                // 49
  virtual IChart* pIdentity50() noexcept = 0;                                             // 50
  virtual uintptr_t Zero51() noexcept = 0;                                                // 51
  virtual IChart* pIdentity52() noexcept = 0;                                             // 52
  virtual IChart* pIdentity53() noexcept = 0;                                             // 53
  virtual void Close() noexcept = 0;                                                      // 54
  virtual IChart* pIdentity55() noexcept = 0;                                             // 55
  virtual IChart* pIdentity56() noexcept = 0;                                             // 56
  // Five machine words, each wide enough for an integer or a pointer. The types say nothing about
  // their meaning, so a change in order or number compiles as long as the callers still pass five
  // words.
  virtual uintptr_t Forward57(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept = 0;  // 57
  virtual int32_t nFirstPoint() noexcept = 0;                                             // 58
  virtual int32_t nLastPoint() noexcept = 0;                                              // 59
  virtual double dMinAll() noexcept = 0;                                                  // 60
  virtual double dMaxAll() noexcept = 0;                                                  // 61
  virtual void SetFixedBounds(double low, double high, int32_t axis) noexcept = 0;        // 62
  virtual int32_t bXByValue() noexcept = 0;                                               // 63
  virtual double dXValueMin() noexcept = 0;                                               // 64-67
  virtual double dXValueMax() noexcept = 0;
  virtual double dYValueMin() noexcept = 0;
  virtual double dYValueMax() noexcept = 0;
  // Pixels are whole numbers and values are doubles, so converting a value to a pixel and back
  // can't restore it exactly. At two pixels per unit, for example, 1.0 and 1.1 lie only 0.2 pixel
  // apart and can share a pixel.
  virtual double dPixelToValueX(int32_t x) noexcept = 0;                                  // 68
  virtual double dPixelToValueY(int32_t y) noexcept = 0;                                  // 69
  virtual void GetBoundRect1(int32_t* rect) noexcept = 0;                                 // 70-72
  virtual void GetBoundRect2(int32_t* rect) noexcept = 0;
  virtual void GetPlotRect(int32_t* rect) noexcept = 0;
  // Give two valid addresses here and in slots 74, 100 and 101. The axis charts' own methods of
  // these names write both ends without testing the pointers.
  virtual void GetXRange(double* low, double* high) noexcept = 0;                         // 73
  virtual void GetYRange(double* low, double* high) noexcept = 0;                         // 74
  virtual int32_t nValueToPixelX(double v) noexcept = 0;                                  // 75
  virtual int32_t nValueToPixelY(double v) noexcept = 0;                                  // 76
  virtual int32_t bTypeHasAxes(int32_t type) noexcept = 0;                                // 77
  virtual void SetRangeListener(IRangeListener* listener) noexcept = 0;                   // 78
  virtual void SetOutsideWord2(uintptr_t word) noexcept = 0;                              // 79
  virtual uintptr_t nOutsideWord2() noexcept = 0;                                         // 80
  virtual int32_t bHasSetValues() noexcept = 0;                                           // 81
  virtual void SetAutomaticBounds(int32_t axis) noexcept = 0;                             // 82
  virtual uintptr_t Zero83() noexcept = 0;                                                // 83
  virtual IChart* pIdentity84() noexcept = 0;                                             // 84-87
  virtual IChart* pIdentity85() noexcept = 0;
  virtual IChart* pIdentity86() noexcept = 0;
  virtual IChart* pIdentity87() noexcept = 0;
  // Leads from the interface to the concrete chart. ChartCall takes null from the handle's method
  // of this name as having no chart, and other callers need the same test before using the result.
  virtual CChart* pGetChart() noexcept = 0;                                               // 88
  virtual void SetAttachment(void* object) noexcept = 0;                                  // 89
  virtual IChart* pClone() noexcept = 0;                                                  // 90
  virtual CChart* Forward91() noexcept = 0;                                               // 91
  virtual void SetNameResolver(void* resolver) noexcept = 0;                              // 92
  // Answers an interface pointer, whereas an axis chart keeps its link as a bare CChart pointer.
  // The two types are unrelated here and can't stand in for each other.
  virtual IChart* pLinkedChart() noexcept = 0;                                            // 93
  virtual void SetHost(IChartHost* host) noexcept = 0;                                    // 94
  virtual IChartHost* pHost() noexcept = 0;                                               // 95
  virtual void SetAnimationSteps(int32_t steps) noexcept = 0;                             // 96
  virtual void SetAnimationStep(int32_t step) noexcept = 0;                               // 97
  virtual int32_t Draw() noexcept = 0;                                                    // 98
  virtual uintptr_t Zero99() noexcept = 0;                                                // 99
  virtual void GetXDataRange(double* low, double* high) noexcept = 0;                     // 100
  virtual void GetYDataRange(double* low, double* high) noexcept = 0;                     // 101
  virtual int32_t nPointOffset(int32_t point) noexcept = 0;                               // 102
  virtual void* pNewDataValue(const char16_t* path) noexcept = 0;                         // 103
  // Needs a name distinct from that of slot 26. The Microsoft compiler groups overloaded virtual
  // functions of one name together in the table, which would break the match between declaration
  // order and slot number.
  virtual int32_t bGetAxes2(AxisSettings** record) noexcept = 0;                          // 104
  // 105: the pixel position (kind, series or axis code, point or axis-end
  // code) into a typed value; false with the error.
  virtual int32_t bPixelPosition(int32_t kind, int32_t series, int32_t point, CTypedValue* out,
                                 CXError* error) noexcept = 0;

 protected:
  // Protected, so deleting through an IChart pointer doesn't compile, and not virtual, because a
  // virtual destructor would take table entries and disturb the slot numbering.
  ~IChart() = default;
};
// Holds only while the interface is a single table pointer: a data member or a second polymorphic
// base would change the size and stop the build.
static_assert(sizeof(IChart) == sizeof(void*));

// The chart-control interface the language's chart-control values point at.
class IChartControl {
 public:
  // The numbering starts again at 0: this table is separate from IChart's, where AddRef is slot 6.
  // A pointer to one interface must not be reinterpreted as the other.
  virtual int32_t AddRef() noexcept = 0;     // 0
  virtual int32_t Release() noexcept = 0;    // 1
  virtual int32_t nZero() noexcept = 0;      // 2
  virtual int32_t nOne() noexcept = 0;       // 3
  virtual IChartControl* pSelf4() noexcept = 0;  // 4, 5
  virtual IChartControl* pSelf5() noexcept = 0;

 protected:
  ~IChartControl() = default;
};

}  // namespace charts
