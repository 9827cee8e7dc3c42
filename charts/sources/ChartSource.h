#pragma once
// The data sources of a chart's series: every series and the category-label
// series own one CChartSource that can refill them, from a text of values,
// a procedure of the application, an item of a data file, an array
// variable, a list or table control, or an outside value provider. The
// series list makes a source from a source description and asks it to read
// again when the chart is refreshed.
#include <cstdint>
#include <string>

class CTypedValue;
class IExecContext;

namespace charts {

class CChartSeries;
class CChartLabelSeries;

// The kinds of source.
enum SourceKind : int32_t {
  kSourceValues = 0,
  kSourceProcedure = 1,
  kSourceDataFile = 2,
  kSourceArray = 3,
  kSourceListControl = 4,
  kSourceTableColumn = 5,
  kSourceProvider = 6,
};

// An outside value provider (kind 6), in slot order.
class IValueProvider {
 public:
  virtual int32_t AddRef() noexcept = 0;                                                         // 0
  virtual int32_t Release() noexcept = 0;                                                        // 1
  // 2: the value of a point; a value of type 0 or 1 ends the series.
  virtual void GetValue(void* chart, void* series, int32_t point, CTypedValue* out) noexcept = 0;
  virtual void Attach(void* series, const char16_t* text1, const char16_t* text2,
                      const char16_t* text3) noexcept = 0;                                        // 3
  virtual void Detach(void* series) noexcept = 0;                                                // 4
  virtual IValueProvider* pClone(void* series, uint32_t flags) noexcept = 0;                     // 5

 protected:
  ~IValueProvider() = default;
};

// What a source reads through: the chart it belongs to.
class ISourceHost {
 public:
  // The caller's execution context kept by the chart, or null.
  virtual IExecContext* pSourceContext() noexcept = 0;
  // The database context of that execution context (taken once), or null.
  virtual void* pSourceDataAccess() noexcept = 0;
  virtual const char16_t* pszSourceChartName() noexcept = 0;
  // The chart handle handed to providers.
  virtual void* pSourceHandle() noexcept = 0;

 protected:
  ~ISourceHost() = default;
};

struct SourceDescription {
  int32_t nKind = kSourceValues;
  ISourceHost* pChart = nullptr;
  std::u16string sText1, sText2, sText3;
  bool bDescriptionOnly = false;
  IValueProvider* pProvider = nullptr;
};

class CChartSource {
 public:
  virtual ~CChartSource();                                              // 0
  virtual std::u16string Text1() const;                                 // 1
  virtual std::u16string Text2() const { return {}; }                   // 2
  virtual std::u16string Text3() const { return {}; }                   // 3
  virtual void SetTexts(const SourceDescription& description);          // 4
  virtual int32_t nKind() const noexcept = 0;                           // 5
  // 6: the same texts, flags and kind for another series; null without memory.
  virtual CChartSource* pClone(CChartSeries* series) const noexcept = 0;
  // 7: reads the series again (series -1: the category labels).
  virtual bool bRead(ISourceHost* chart, int32_t series) noexcept = 0;
  // 8: whether the description is accepted; the refusal's number in *error.
  virtual bool bBind(const SourceDescription& description, int32_t* error) noexcept = 0;
  // 9: the name check of the kinds that name something.
  virtual bool bSetName(ISourceHost* chart, const SourceDescription& description, int32_t* error) noexcept {
    return true;
  }

  // The text property 8 of the series shows.
  virtual std::u16string DescriptionText() const { return Text1(); }

  CChartSeries* pSeries = nullptr;
  CChartLabelSeries* pLabels = nullptr;
  int32_t bAutoRead = 1;
  int32_t bReadPending = 1;

 protected:
  CChartSource() noexcept = default;
  // Before a read: bReadPending cleared and the series' values reset.
  void BeginRead() noexcept;
  bool Append(const CTypedValue* value, uint16_t kind) noexcept;
  // An element of a variable, as the variable source reads it.
  bool AppendFromSource(const CTypedValue* value, uint16_t kind) noexcept;
  bool AppendText(const char16_t* text, size_t length) noexcept;
  void Reserve(uint32_t count) noexcept;
  std::u16string m_text1;
};

// The kind-0 source of a new series: no text, not read again.
CChartSource* pNewValuesSource(CChartSeries* series) noexcept;
// A source of the kind for a series (labels when series is null and labels
// is given); null for a kind outside 0..6 or without memory.
CChartSource* pNewSource(int32_t kind, CChartSeries* series, CChartLabelSeries* labels) noexcept;

// The errors of the sources.
enum SourceError : int32_t {
  kErrSourceKind = 60003,
  kErrSourceContext = 60015,
  kErrNoProcedure = 60016,
  kErrNoDataFile = 60017,
  kErrNoItem = 60018,
  kErrNoMember = 60020,
  kErrColumnNumber = 60021,
  kErrNotAnArray = 60022,
};

}  // namespace charts
