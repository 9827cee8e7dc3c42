#pragma once
// CChartSeriesList: a chart's numbered value series (numbers from 1; a slot
// may be empty), its category-label series, and the point range and value
// extremes over all of them that the drawing and the axes read.
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

#include "charts/series/ChartSeries.h"
#include "charts/series/LabelSeries.h"
#include "charts/sources/ChartSource.h"

namespace charts {

class CChartSeriesList {
 public:
  CChartSeriesList() noexcept;
  ~CChartSeriesList();
  CChartSeriesList(const CChartSeriesList&) = delete;
  CChartSeriesList& operator=(const CChartSeriesList&) = delete;
  // False when the label series could not be made.
  bool bReady() const noexcept { return pLabels != nullptr; }

  // Releases every series, empties the list and resets the statistics.
  void Clear() noexcept;
  // Series n (from 1); an empty slot gets a new series with bCreate. Null
  // for n <= 0 or without memory.
  CChartSeries* GetSeries(int32_t n, bool bCreate) noexcept;
  // Removes slot index (from 0) and releases its series.
  void RemoveSeries(int32_t index) noexcept;
  // Puts a series into slot index (from 0), sharing it; null empties it.
  bool PutSeries(int32_t index, CChartSeries* series) noexcept;
  void RecomputeStats() noexcept;
  bool SetValue(int32_t n, int32_t point, double value) noexcept;
  bool AppendValue(int32_t n, double value) noexcept;
  bool GetValue(int32_t n, int32_t point, double* out) const noexcept;
  bool GetPreviousValue(int32_t n, int32_t point, double* out) const noexcept;
  // Deep: every series and the labels duplicated. Shallow: the series
  // shared and the two label series exchanged.
  bool CopyFrom(CChartSeriesList& other, bool bDeep) noexcept;
  // Reads the bound series again; the AND of every source's answer.
  bool Refresh(ISourceHost* chart) noexcept;
  // Binds series n (-1: the labels) to a new source; false with the error.
  bool SetSource(int32_t n, const SourceDescription& description, int32_t* error) noexcept;
  int32_t nSeriesCount() const noexcept { return int32_t(apSeries.size()); }
  void Snapshot() noexcept;

  std::vector<CChartSeries*> apSeries;
  CChartLabelSeries* pLabels = nullptr;
  int32_t nFirstPoint = INT32_MAX;
  int32_t nLastPoint = INT32_MIN;
  double dMinAll = DBL_MAX, dMaxAll = -DBL_MAX;
  double dMinY = DBL_MAX, dMaxY = -DBL_MAX;
  double dMinY2 = DBL_MAX, dMaxY2 = -DBL_MAX;
  int32_t nDefaultLineWidth = 0;
  int32_t nDefaultSeriesKind = 0;
  int32_t bAllIntegral = 1;
  int32_t bHasY2Series = 0;
  int32_t bHasSetValues = 0;
  int32_t bLabelsDrawn = 0;

 private:
  void TakeSeries(const CChartSeries& series) noexcept;
};

}  // namespace charts
