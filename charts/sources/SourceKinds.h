#pragma once
// The seven kinds of series source (see ChartSource.h for what they share).
#include "charts/sources/ChartSource.h"

namespace charts {

// Kind 0: values separated by ";" in one text.
class CValuesSource final : public CChartSource {
 public:
  int32_t nKind() const noexcept override { return kSourceValues; }
  CChartSource* pClone(CChartSeries* series) const noexcept override;
  bool bRead(ISourceHost* chart, int32_t series) noexcept override;
  bool bBind(const SourceDescription& description, int32_t* error) noexcept override;
};

// Kind 1: a procedure of the application called for the points 1, 2, ...
// with the chart's name, the series number and the point number.
class CProcedureSource final : public CChartSource {
 public:
  int32_t nKind() const noexcept override { return kSourceProcedure; }
  CChartSource* pClone(CChartSeries* series) const noexcept override;
  bool bRead(ISourceHost* chart, int32_t series) noexcept override;
  bool bBind(const SourceDescription& description, int32_t* error) noexcept override;
  bool bSetName(ISourceHost* chart, const SourceDescription& description, int32_t* error) noexcept override;
};

// Kind 2: an item of a data file read in the order of a key.
class CDataFileSource final : public CChartSource {
 public:
  std::u16string Text2() const override { return m_item; }
  std::u16string Text3() const override { return m_key; }
  void SetTexts(const SourceDescription& description) override;
  int32_t nKind() const noexcept override { return kSourceDataFile; }
  CChartSource* pClone(CChartSeries* series) const noexcept override;
  bool bRead(ISourceHost* chart, int32_t series) noexcept override;
  bool bBind(const SourceDescription& description, int32_t* error) noexcept override;
  std::u16string DescriptionText() const override { return m_text1 + u"." + m_item; }

 private:
  std::u16string m_item, m_key;
};

// Kind 3: an array variable (of values, of structures with a member, or of
// two dimensions with a column).
class CArraySource final : public CChartSource {
 public:
  std::u16string Text2() const override { return m_member; }
  void SetTexts(const SourceDescription& description) override;
  int32_t nKind() const noexcept override { return kSourceArray; }
  CChartSource* pClone(CChartSeries* series) const noexcept override;
  bool bRead(ISourceHost* chart, int32_t series) noexcept override;
  bool bBind(const SourceDescription& description, int32_t* error) noexcept override;
  bool bSetName(ISourceHost* chart, const SourceDescription& description, int32_t* error) noexcept override;

 private:
  std::u16string m_member;
  int32_t m_column = -1;
};

// Kinds 4 and 5: the rows of a list control, or of a table's column named
// as table.column.
class CControlSource final : public CChartSource {
 public:
  explicit CControlSource(bool bColumn) noexcept : m_bColumn(bColumn) {}
  int32_t nKind() const noexcept override { return m_bColumn ? kSourceTableColumn : kSourceListControl; }
  CChartSource* pClone(CChartSeries* series) const noexcept override;
  bool bRead(ISourceHost* chart, int32_t series) noexcept override;
  bool bBind(const SourceDescription& description, int32_t* error) noexcept override;
  bool bSetName(ISourceHost* chart, const SourceDescription& description, int32_t* error) noexcept override;

 private:
  bool m_bColumn;
};

// Kind 6: an outside value provider asked for the points 1, 2, ...
class CProviderSource final : public CChartSource {
 public:
  ~CProviderSource() override;
  std::u16string Text2() const override { return m_text2; }
  std::u16string Text3() const override { return m_text3; }
  void SetTexts(const SourceDescription& description) override;
  int32_t nKind() const noexcept override { return kSourceProvider; }
  CChartSource* pClone(CChartSeries* series) const noexcept override;
  bool bRead(ISourceHost* chart, int32_t series) noexcept override;
  bool bBind(const SourceDescription& description, int32_t* error) noexcept override;

 private:
  std::u16string m_text2, m_text3;
  IValueProvider* m_provider = nullptr;
};

// The copy of the shared fields into a clone.
template <typename Kind>
Kind* pCloneOf(const Kind& source, CChartSeries* series) noexcept {
  Kind* copy = new (std::nothrow) Kind(source);
  if (copy) copy->pSeries = series;
  return copy;
}

}  // namespace charts
