/*
 * Keeps a chart's series in slots that callers number from 1 and the vector from 0, each filled
 * slot holding one reference to its series. The point range, extremes and flags over all series
 * are running totals: TakeSeries folds one series in and can only widen them, so removing,
 * replacing or rereading series goes through RecomputeStats, which starts afresh. Sources work in
 * two steps: SetSource binds one and marks it pending, and a later Refresh does the reading.
 */
#include "charts/series/SeriesList.h"

#include <algorithm>
#include <set>
#include <string>

namespace charts {

namespace {

// At most this many series slots.
constexpr int32_t kMostSeries = 65536;

}  // namespace

CChartSeriesList::CChartSeriesList() noexcept : pLabels(CChartLabelSeries::pCreate()) {}

CChartSeriesList::~CChartSeriesList() {
  Clear();
  if (pLabels) pLabels->Release();
}

void CChartSeriesList::Clear() noexcept {
  for (CChartSeries* series : apSeries)
    if (series) series->Release();
  apSeries.clear();
  RecomputeStats();
}

CChartSeries* CChartSeriesList::GetSeries(int32_t n, bool bCreate) noexcept {
  // The limit keeps a stray number from growing the vector without bound. Number 65536 is still
  // accepted and lands in index 65535, the highest index PutSeries takes too.
  if (n <= 0 || n > kMostSeries) return nullptr;
  try {
    if (size_t(n) > apSeries.size()) {
      if (!bCreate) return nullptr;
      // Slots skipped over stay null: creating series 5 in an empty list leaves slots 1 to 4
      // empty, which is why the loops over apSeries test each pointer.
      apSeries.resize(size_t(n), nullptr);
    }
  } catch (...) {
    return nullptr;
  }
  // Taken only after the resize, which may move the vector's storage and would leave an earlier
  // reference dangling.
  CChartSeries*& slot = apSeries[size_t(n) - 1];
  if (!slot && bCreate) {
    slot = CChartSeries::pCreate(kPaletteColour, nDefaultLineWidth);
    if (slot) slot->nIndex = n - 1;
  }
  return slot;
}

void CChartSeriesList::RemoveSeries(int32_t index) noexcept {
  if (index < 0 || size_t(index) >= apSeries.size()) return;
  if (apSeries[size_t(index)]) apSeries[size_t(index)]->Release();
  apSeries.erase(apSeries.begin() + index);
  // The series behind the gap move down one slot, so their stored index must follow: after
  // removing index 1 of four, the series from 2 and 3 become 1 and 2.
  for (size_t i = size_t(index); i < apSeries.size(); ++i)
    if (apSeries[i]) apSeries[i]->nIndex = int32_t(i);
  RecomputeStats();
}

bool CChartSeriesList::PutSeries(int32_t index, CChartSeries* series) noexcept {
  if (index < 0 || index >= kMostSeries) return false;
  try {
    if (size_t(index) >= apSeries.size()) apSeries.resize(size_t(index) + 1, nullptr);
  } catch (...) {
    return false;
  }
  // The new reference is taken before the old one is dropped, so putting a series into the slot it
  // already fills cannot free it in between.
  if (series) series->AddRef();
  if (apSeries[size_t(index)]) apSeries[size_t(index)]->Release();
  apSeries[size_t(index)] = series;
  RecomputeStats();
  return true;
}

void CChartSeriesList::TakeSeries(const CChartSeries& series) noexcept {
  nFirstPoint = std::min(nFirstPoint, series.nFirstPoint);
  nLastPoint = std::max(nLastPoint, series.nLastPoint);
  // A series without points, or with its minimum above its maximum, must not touch the extremes.
  if (series.nLastPoint >= series.nFirstPoint && series.dMin <= series.dMax) {
    dMinAll = std::min(dMinAll, series.dMin);
    dMaxAll = std::max(dMaxAll, series.dMax);
    if (series.bSecondaryAxis) {
      dMinY2 = std::min(dMinY2, series.dMin);
      dMaxY2 = std::max(dMaxY2, series.dMax);
    } else {
      dMinY = std::min(dMinY, series.dMin);
      dMaxY = std::max(dMaxY, series.dMax);
    }
  }
  if (!series.bIntegral) bAllIntegral = 0;
  if (series.bSecondaryAxis) bHasY2Series = 1;
  if (series.bValuesSet) bHasSetValues = 1;
}

void CChartSeriesList::RecomputeStats() noexcept {
  nFirstPoint = INT32_MAX;
  nLastPoint = INT32_MIN;
  // The start values are inverted so that the first series replaces both: with values from 3 to 7,
  // min(DBL_MAX, 3) gives 3 and max(-DBL_MAX, 7) gives 7. With nothing to take, each minimum stays
  // above its maximum, which marks the range as empty.
  dMinAll = dMinY = dMinY2 = DBL_MAX;
  dMaxAll = dMaxY = dMaxY2 = -DBL_MAX;
  bAllIntegral = 1;
  bHasY2Series = 0;
  bHasSetValues = 0;
  for (const CChartSeries* series : apSeries)
    if (series) TakeSeries(*series);
}

bool CChartSeriesList::SetValue(int32_t n, int32_t point, double value) noexcept {
  CChartSeries* series = GetSeries(n, true);
  if (!series || !series->bSetValue(point, value)) return false;
  // Folding in the one changed series avoids a pass over the whole list for each value stored.
  TakeSeries(*series);
  return true;
}

bool CChartSeriesList::AppendValue(int32_t n, double value) noexcept {
  CChartSeries* series = GetSeries(n, true);
  if (!series || !series->AppendValue(value)) return false;
  TakeSeries(*series);
  return true;
}

bool CChartSeriesList::GetValue(int32_t n, int32_t point, double* out) const noexcept {
  if (n <= 0 || size_t(n) > apSeries.size() || !apSeries[size_t(n) - 1]) return false;
  return apSeries[size_t(n) - 1]->bGetValue(point, out);
}

bool CChartSeriesList::GetPreviousValue(int32_t n, int32_t point, double* out) const noexcept {
  if (n <= 0 || size_t(n) > apSeries.size() || !apSeries[size_t(n) - 1]) return false;
  return apSeries[size_t(n) - 1]->bGetPreviousValue(point, out);
}

bool CChartSeriesList::CopyFrom(CChartSeriesList& other, bool bDeep) noexcept {
  // Clear would otherwise release the very series that are to be copied.
  if (&other == this) return true;
  Clear();
  try {
    apSeries.resize(other.apSeries.size(), nullptr);
  } catch (...) {
    return false;
  }
  for (size_t i = 0; i < other.apSeries.size(); ++i) {
    CChartSeries* source = other.apSeries[i];
    if (!source) continue;
    if (bDeep) {
      apSeries[i] = source->pDuplicate();
    } else {
      source->AddRef();
      apSeries[i] = source;
    }
  }
  if (bDeep) {
    CChartLabelSeries* labels = other.pLabels ? other.pLabels->pDuplicate() : nullptr;
    // The present labels are given up only once a duplicate exists, so a failed duplicate leaves
    // the list with the labels it had.
    if (labels) {
      if (pLabels) pLabels->Release();
      pLabels = labels;
    }
  } else {
    // The exchange needs no counting, as each list still owns one label series, but it does change
    // the other list.
    std::swap(pLabels, other.pLabels);
  }
  nDefaultLineWidth = other.nDefaultLineWidth;
  nDefaultSeriesKind = other.nDefaultSeriesKind;
  RecomputeStats();
  return true;
}

bool CChartSeriesList::Refresh(ISourceHost* chart) noexcept {
  // Marking comes before reading. A source with bAutoRead at 0 is not marked here, yet is still
  // read below if SetSource left it pending.
  for (CChartSeries* series : apSeries)
    if (series && series->pSource() && series->pSource()->bAutoRead) series->pSource()->bReadPending = 1;
  if (pLabels && pLabels->pSource() && pLabels->pSource()->bAutoRead) pLabels->pSource()->bReadPending = 1;
  bool bAll = true;
  for (size_t i = 0; i < apSeries.size(); ++i) {
    CChartSeries* series = apSeries[i];
    CChartSource* source = series ? series->pSource() : nullptr;
    // The read stands left of the && so that an earlier failure does not keep the remaining
    // sources from being read.
    if (source && source->bReadPending) bAll = source->bRead(chart, int32_t(i) + 1) && bAll;
  }
  RecomputeStats();
  CChartSource* labels = pLabels ? pLabels->pSource() : nullptr;
  if (labels && labels->bReadPending) bAll = labels->bRead(chart, -1) && bAll;
  return bAll;
}

bool CChartSeriesList::SetSource(int32_t n, const SourceDescription& description, int32_t* error) noexcept {
  if (description.nKind < kSourceValues || description.nKind > kSourceProvider) {
    *error = kErrSourceKind;
    return false;
  }
  CChartSeries* series = nullptr;
  if (n != -1) {
    series = GetSeries(n, true);
    if (!series) {
      *error = kErrSourceContext;
      return false;
    }
  }
  CChartSource* previous = series ? series->pSource() : pLabels ? pLabels->pSource() : nullptr;
  CChartSource* source = pNewSource(description.nKind, series, series ? nullptr : pLabels);
  if (!source) {
    *error = kErrSourceContext;
    return false;
  }
  if (previous) source->bAutoRead = previous->bAutoRead;
  if (description.nKind == kSourceValues && !previous) source->bAutoRead = 0;
  // Set before binding because a refused source is attached as well; while the mark stands, the
  // next Refresh tries it.
  source->bReadPending = 1;
  if (series) series->ResetStats(false);
  int32_t refusal = 0;
  const bool bBound = source->bBind(description, &refusal);
  if (series) series->SetSourceObject(source);
  else if (pLabels) pLabels->SetSourceObject(source);
  // A refusal that names no number is reported as kErrSourceContext, for example when a control
  // source gets a description-only binding with an empty name.
  if (!bBound) {
    *error = refusal ? refusal : kErrSourceContext;
    return false;
  }
  // Leaves an accepted source pending whatever binding did to the flag, so it is read once even
  // when bAutoRead is 0.
  source->bReadPending = 1;
  return true;
}

void CChartSeriesList::Snapshot() noexcept {
  for (CChartSeries* series : apSeries)
    if (series) series->Snapshot();
}

}  // namespace charts
