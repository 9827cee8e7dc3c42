/*
 * Supplies what the kinds of source share: the factory that picks a class by kind, and the calls
 * through which a read clears and refills its target. A read calls BeginRead first and then
 * appends element by element. The target is the series if there is one, otherwise the labels.
 */
#include "charts/sources/ChartSource.h"

#include <new>

#include "charts/series/ChartSeries.h"
#include "charts/series/LabelSeries.h"
#include "charts/sources/SourceKinds.h"

namespace charts {

CChartSource::~CChartSource() {
  // The pointer carries no reference, so a series still set here must be alive when its source is
  // destroyed.
  if (pSeries) pSeries->ResetStats(false);
}

std::u16string CChartSource::Text1() const { return m_text1; }

void CChartSource::SetTexts(const SourceDescription& description) { m_text1 = description.sText1; }

void CChartSource::BeginRead() noexcept {
  // Cleared before any reading, so a read that fails later is not repeated until something marks
  // the source again.
  bReadPending = 0;
  if (pSeries) pSeries->ResetStats(true);
  if (pLabels) pLabels->Reset(true);
}

bool CChartSource::Append(const CTypedValue* value, uint16_t kind) noexcept {
  // The kind matters to labels only; a series gets the value alone.
  if (pSeries) return pSeries->AppendTypedValue(value);
  return pLabels && pLabels->AppendTypedValue(value, kind);
}

bool CChartSource::AppendFromSource(const CTypedValue* value, uint16_t kind) noexcept {
  if (pSeries) return pSeries->AppendFromSource(value);
  return pLabels && pLabels->AppendFromSource(value, kind);
}

bool CChartSource::AppendText(const char16_t* text, size_t length) noexcept {
  if (pSeries) return pSeries->AppendText(text, length);
  return pLabels && pLabels->AppendText(text, length);
}

void CChartSource::Reserve(uint32_t count) noexcept {
  if (pSeries) pSeries->Reserve(count);
  if (pLabels) pLabels->Reserve(count);
}

CChartSource* pNewValuesSource(CChartSeries* series) noexcept {
  CChartSource* source = pNewSource(kSourceValues, series, nullptr);
  if (source) {
    source->bAutoRead = 0;
    // A source starts out pending, so without this the next Refresh would read it.
    source->bReadPending = 0;
  }
  return source;
}

CChartSource* pNewSource(int32_t kind, CChartSeries* series, CChartLabelSeries* labels) noexcept {
  CChartSource* source = nullptr;
  switch (kind) {
    case kSourceValues: source = new (std::nothrow) CValuesSource; break;
    case kSourceProcedure: source = new (std::nothrow) CProcedureSource; break;
    case kSourceDataFile: source = new (std::nothrow) CDataFileSource; break;
    case kSourceArray: source = new (std::nothrow) CArraySource; break;
    case kSourceListControl: source = new (std::nothrow) CControlSource(false); break;
    case kSourceTableColumn: source = new (std::nothrow) CControlSource(true); break;
    case kSourceProvider: source = new (std::nothrow) CProviderSource; break;
    default: return nullptr;
  }
  if (!source) return nullptr;
  source->pSeries = series;
  // A series takes precedence, so a source never has both targets.
  source->pLabels = series ? nullptr : labels;
  source->bAutoRead = kind == kSourceValues ? 0 : 1;
  return source;
}

}  // namespace charts
