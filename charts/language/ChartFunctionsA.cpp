// The chart functions of elements 0 to 29: creation, type, title, values
// and series, display flags, legend, grid, axis titles and steps, item
// pairs, drawing, deleting data and charts, offsets.
#include <algorithm>
#include <cstdlib>

#include "charts/chart/Chart.h"
#include "charts/component/ChartComponent.h"
#include "charts/handle/ChartHandle.h"
#include "charts/language/ChartFunctions.h"
#include "charts/language/ChartOperations.h"
#include "charts/render/ChartColours.h"

namespace charts::functions {

namespace {

ChartSettingsRecord& Settings(ChartCall& c) noexcept { return c.chart->RequestedParams.ChartSettings; }

// Series n made when missing; 60004 pending when it cannot be.
CChartSeries* pSeries(ChartCall& c, int32_t n) noexcept {
  // The second argument asks for creation; lookups that must not add a series pass false.
  CChartSeries* series = c.chart->Series.GetSeries(n, true);
  if (!series) c.chart->nLastError = kErrNoSeries;
  return series;
}

// Accepts 0, 3 and 4. -1 means "leave as it is" and is no error, while another value such as 1 or
// 2 sets the error and keeps the old position.
void SetPosition(ChartCall& c, int32_t position) noexcept {
  if (position == -1) return;
  if (position == 0 || position == 3 || position == 4) Settings(c).PositionTitre = position;
  else c.chart->nLastError = kErrOutOfRange;
}

void SetTitle(ChartCall& c, const std::u16string& text) {
  c.chart->RequestedParams.aStrings[kTextTitle] = text;
  // A title at position 0 moves to 3 as soon as it gets a non-empty text; an empty text leaves the
  // position alone.
  if (!text.empty() && Settings(c).PositionTitre == 0) Settings(c).PositionTitre = 3;
}

// The item group of n: series k(n - 1) + 1 to kn for k values per item.
void StoreItem(ChartCall& c, int32_t item, int32_t values, const double* parts, const int32_t* point) noexcept {
  // Items count from 1, so 0 and negatives are refused before a series number is computed from
  // them.
  if (item <= 0) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  CChartSeriesList& list = c.chart->Series;
  for (int32_t i = 0; i < values; ++i) {
    // With 2 values per item, item 3 goes to series 5 and 6.
    const int32_t n = values * (item - 1) + 1 + i;
    // A null point appends to the end of each series; otherwise the value goes to that point.
    const bool bDone = point ? list.SetValue(n, *point, parts[i]) : list.AppendValue(n, parts[i]);
    if (!bDone) {
      c.chart->nLastError = kErrNoSeries;
      // Parts stored before the failure stay in their series; nothing is rolled back.
      return;
    }
  }
}

}  // namespace

void CreateChart(ChartCall& c) {
  if (!c.pLibrary()) return;
  // The argument count includes the chart name, so fewer than 3 means the flag read by bBool(1)
  // was not passed, and the chart is then persistent.
  const bool bPersistent = c.nCallArguments() < 3 || c.bBool(1);
  c.chart = pCreateNamedChart(*c.pLibrary(), c.ChartName(), c.nInt(0), bPersistent);
  if (!c.chart) c.Raise(kErrNoMemory);
}

void SetType(ChartCall& c) {
  const int32_t type = c.nInt(0);
  // The unsigned comparison also refuses negatives: -1 becomes 4294967295, far above the last
  // type.
  if (uint32_t(type) > uint32_t(kLastChartType)) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  Settings(c).Type = type;
  if (type == 29 || type == 30 || type == 31) Settings(c).nTypeWord54 = 0;
}

void GetType(ChartCall& c) { c.ReturnInteger(c.chart->EffectiveParams.ChartSettings.Type); }

void SetTitlePosition(ChartCall& c) { SetPosition(c, c.nInt(0)); }

void SetTitleText(ChartCall& c) { SetTitle(c, c.Text(0)); }

void SetTitleTextPosition(ChartCall& c) {
  // Text first, then position. With the title at 0, a call with a text and position 0 goes to 3
  // and back to 0; in the reverse order it would end at 3 and the caller's 0 would be lost.
  SetTitle(c, c.Text(0));
  SetPosition(c, c.nInt(1));
}

// A control of a window as the chart's host needs the control's chart-host
// interface, which no control of this build gives.
void AttachToControl(ChartCall& c) { c.chart->nLastError = kErrNoDestination; }

void AppendValue(ChartCall& c) {
  const int32_t series = c.nInt(0);
  if (series <= 0) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  if (!c.chart->Series.AppendValue(series, c.dReal(1))) c.chart->nLastError = kErrNoSeries;
}

void SetValue(ChartCall& c) {
  const int32_t series = c.nInt(0);
  if (series <= 0) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  if (!c.chart->Series.SetValue(series, c.nInt(1), c.dReal(2))) c.chart->nLastError = kErrNoSeries;
}

void SetSeriesColour(ChartCall& c) {
  if (CChartSeries* series = pSeries(c, c.nInt(0))) series->SetColour(c.nInt(1));
}

void SetSeriesName(ChartCall& c) {
  if (CChartSeries* series = pSeries(c, c.nInt(0))) series->SetName(c.Text(1).c_str());
}

void SetCategoryLabel(ChartCall& c) {
  CChartLabelSeries* labels = c.chart->Series.pLabels;
  // The source's pending flag is cleared before the label is stored, and stays cleared even if
  // SetLabel then fails.
  if (labels && labels->pSource()) labels->pSource()->bReadPending = 0;
  if (!labels || !labels->SetLabel(c.nInt(0), c.Text(1).c_str())) c.chart->nLastError = kErrNoSeries;
}

void SetDisplayFlag(ChartCall& c) {
  ChartParams& p = c.chart->RequestedParams;
  // The order of this array is the numbering callers use, so a new flag belongs at the end, with
  // the bound below raised to match.
  int32_t* const flags[4] = {&p.bShowValues, &p.bShowPercent, &p.bShowLabels, &p.bTextsForZero};
  const int32_t which = c.nInt(0);
  if (which >= 0 && which < 4) *flags[which] = c.bBool(1) ? 1 : 0;
}

void SetLegendPosition(ChartCall& c) {
  const int32_t position = c.nInt(0);
  if (position < 0 || position > 4) c.chart->nLastError = kErrOutOfRange;
  else Settings(c).PosLegende = position;
}

void SetGrid(ChartCall& c) {
  AxisSettings& axes = c.chart->RequestedParams.AxisSettings1;
  (c.bBool(0) ? axes.QuadrillageY : axes.QuadrillageX) = c.nInt(1);
}

void SetAxisTitle(ChartCall& c) {
  const int32_t kind = c.nInt(1);
  // Kind 1 and unknown kinds share the last text slot, and no error is set for them.
  const uint32_t index = kind == 0 ? kTextAxisKind0 : kind == 2 ? kTextAxisKind2 : kind == 3 ? kTextAxisKind3 : kTextAxisOther;
  c.chart->RequestedParams.aStrings[index] = c.Text(0);
}

void SetStep(ChartCall& c) { SetGraduationStep(*c.chart, c.dReal(0), 1); }

void SetStepOfKind(ChartCall& c) { SetGraduationStep(*c.chart, c.dReal(0), c.nInt(1)); }

void SetSpacing(ChartCall& c) { Settings(c).Espacement = c.nInt(0); }

void SetDepth(ChartCall& c) {
  const int32_t depth = c.nInt(0);
  // The sign is dropped, so -15 gives 15. INT32_MIN has no positive counterpart and std::abs on it
  // is undefined, hence the separate case.
  Settings(c).Profondeur = depth == INT32_MIN ? INT32_MAX : std::abs(depth);
}

void SetLinkPoints(ChartCall& c) { Settings(c).bLinkPoints = c.bBool(0) ? 1 : 0; }

// Out-of-range sizes are pulled to the nearest limit without an error: 35 gives 20 and -4 gives 0.
void SetMarkerSize(ChartCall& c) { Settings(c).nMarkerSize = std::clamp(c.nInt(0), 0, 20); }

void AppendPair(ChartCall& c) {
  const int32_t item = c.nInt(0);
  // A new first series of the pair takes the palette colour of the item.
  CChartSeriesList& list = c.chart->Series;
  const int32_t first = 2 * item - 1;
  // Read before StoreItem, which can add series. An empty list in sample mode counts as 4 series,
  // so items 1 and 2 (first series 1 and 3) are not new, while item 3 (first series 5) is.
  const int32_t count = list.nSeriesCount() == 0 && c.chart->bSampleMode() ? 4 : list.nSeriesCount();
  const bool bNew = item > 0 && first > count;
  const double parts[2] = {c.dReal(1), c.dReal(2)};
  StoreItem(c, item, 2, parts, nullptr);
  // An error already pending on the chart also skips the colour, not just one set by this append.
  if (bNew && c.chart->nLastError == kChartNoError) {
    if (CChartSeries* series = list.GetSeries(first, false))
      series->SetColour(int32_t(nPaletteColour(c.chart->RequestedParams.ChartSettings.nPaletteRow, item)));
  }
}

// Unlike AppendPair, this gives no palette colour to a series it brings into being.
void SetPair(ChartCall& c) {
  const int32_t point = c.nInt(1);
  const double parts[2] = {c.dReal(2), c.dReal(3)};
  StoreItem(c, c.nInt(0), 2, parts, &point);
}

void DrawChart(ChartCall& c) {
  // The three arguments select the overload that draws a chart for a library, not this function
  // again.
  if (c.pLibrary()) DrawChart(*c.pLibrary(), c.chart, c.pContext());
}

void DeleteAllData(ChartCall& c) { RemoveAllData(*c.chart); }

void DeleteSeries(ChartCall& c) {
  CChart& chart = *c.chart;
  const int32_t n = c.nInt(0);
  if (n == -1) {
    for (int32_t i = chart.Series.nSeriesCount(); i-- > 0;)
      if (CChartSeries* series = chart.Series.apSeries[size_t(i)]) {
        // Slots in the list can be null, and the statistics are recomputed after each reset.
        series->ResetStats(true);
        chart.Series.RecomputeStats();
      }
    return;
  }
  if (n == -2) {
    RemoveAllData(chart);
    return;
  }
  const int32_t k = chart.nValuesPerItem > 0 ? chart.nValuesPerItem : 1;
  // Indexes here start at 0 and run downwards, so a removal does not shift those still to go: with
  // k = 2, item 3 removes 5, then 4.
  for (int32_t i = k; i-- > 0;) chart.Series.RemoveSeries(int32_t(int64_t(k) * (n - 1) + i));
}

void DeleteItem(ChartCall& c) {
  CChart& chart = *c.chart;
  const int32_t n = c.nInt(0);
  const int32_t k = chart.nValuesPerItem > 0 ? chart.nValuesPerItem : 1;
  for (int32_t i = k; i-- > 0;) {
    const int32_t index = int32_t(int64_t(k) * (n - 1) + i);
    if (c.nInt(1) == -1) {
      // GetSeries counts from 1 while RemoveSeries counts from 0, hence the + 1. A missing series
      // is skipped, not created.
      if (CChartSeries* series = chart.Series.GetSeries(index + 1, false)) series->ResetStats(true);
      chart.Series.RecomputeStats();
    } else {
      chart.Series.RemoveSeries(index);
    }
  }
}

void DeleteChart(ChartCall& c) {
  CChart* chart = c.chart;
  // The destination is released even when the chart itself is kept by the tests that follow.
  ReleaseDestination(*chart);
  if (!c.bByName() || !c.pLibrary()) return;
  // A chart whose language object is registered stays in the library.
  if (chart->pLanguageObject && chart->pLanguageObject->bRegistered()) return;
  // Cleared before the deletion so that the call does not keep a pointer to a destroyed chart; the
  // local pointer still supplies the name.
  c.chart = nullptr;
  c.pLibrary()->DeleteChart(chart->sChartName);
}

void ReleaseDestination(ChartCall& c) { ReleaseDestination(*c.chart); }

// Stored as given, without the sign removal and limit of 100 that SetPointOffset applies.
void SetDefaultOffset(ChartCall& c) { Settings(c).nDefaultOffset = c.nInt(0); }

void SetPointOffset(ChartCall& c) {
  const int32_t value = c.nInt(1);
  // -30 gives 30 and -250 gives 100; INT32_MIN is handled apart because std::abs cannot represent
  // its result.
  const int32_t magnitude = value == INT32_MIN ? 100 : std::min(std::abs(value), 100);
  try {
    c.chart->RequestedParams.SetPointOffset(c.nInt(0), magnitude);
  } catch (...) {
    // Whatever is thrown while storing the offset ends here as the memory error, so it does not
    // reach the caller.
    c.chart->nLastError = kErrNoMemory;
  }
}

}  // namespace charts::functions
