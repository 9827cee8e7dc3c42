/*
 * Carries out chart operations on the component and on single charts: creating or re-typing by
 * name, drawing, releasing the destination, emptying the data and setting axis bounds and steps.
 * Settings are written to RequestedParams, and refusals are mostly left in the chart's nLastError.
 * Creating and drawing may replace the chart object, so callers must go on with the pointer they
 * get back.
 */
#include "charts/language/ChartOperations.h"

#include <cmath>

#include "charts/chart/Chart.h"
#include "charts/chart/ChartFactory.h"
#include "charts/component/ChartComponent.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {

// The settings every chart made or re-typed by name starts with.
void ApplyCreationSettings(ChartParams& p) noexcept {
  p.AxisSettings1.bXStepAuto = 0;
  p.AxisSettings1.bYStepAuto = 0;
  p.AxisSettings1.QuadrillageY = 0;
  ChartSettingsRecord& s = p.ChartSettings;
  s.nPenKind = 0;
  s.bAutoOutline = 0;
  s.bMargin = 0;
  s.nGradientDirection = 0;
  s.nOption3 = s.nOption4 = 0;
  s.nPaletteRow = 0;
  s.bRoundedLegend = 0;
  s.anColours[kColourBorder] = 0;
  s.anColours[kColourLegendBack] = 0xFFFFFF;
}

}  // namespace

CChart* pCreateNamedChart(CChartComponent& component, const std::u16string& name, int32_t type,
                          bool bPersistent) noexcept {
  CChart* chart = component.FindChart(name);
  // A chart that a language object refers to is kept and only emptied and re-typed, so that the
  // object's link to it stays valid. Any other chart of this name is deleted and made anew.
  if (chart && chart->pLanguageObject) {
    RemoveAllData(*chart);
    const ChartKindRow& row = ChartKindOf(type);
    chart->RequestedParams.ChartSettings.Type = row.nMappedType;
    if (type < 0 || type > kLastChartType) chart->nLastError = kErrOutOfRange;
    if (type == 29 || type == 30 || type == 31) chart->RequestedParams.ChartSettings.nTypeWord54 = 0;
  } else {
    if (chart) component.DeleteChart(name);
    chart = pCreateChart(type, &component.Owner());
    if (!chart) return nullptr;
    try {
      chart->sChartName = name;
      component.ChartSlot(name) = chart;
    } catch (...) {
      // Storing the name or making the slot can throw. The component does not have the chart yet,
      // so it is freed here.
      delete chart;
      return nullptr;
    }
  }
  chart->pOwner = &component.Owner();
  // The parameters are not persisted by this build: the word stays 0.
  chart->RequestedParams.ChartSettings.bPersistent = 0;
  (void)bPersistent;
  ApplyCreationSettings(chart->RequestedParams);
  return chart;
}

void DrawChart(CChartComponent& component, CChart*& chart, IExecContext* context) noexcept {
  chart->SetExecContext(context);
  // A requested host takes precedence over the one in effect.
  IChartHost* host = chart->RequestedParams.pHost ? chart->RequestedParams.pHost : chart->EffectiveParams.pHost;
  if (host && host->nKind() > 2 && host->bRedrawsItself()) {
    chart->Series.Refresh(chart);
    host->RedrawRefreshed();
    return;
  }
  // The chart may be exchanged for another object, which is why the caller's pointer is passed by
  // reference.
  chart = component.pEnsureKind(chart);
  chart->Render(true);
}

void ReleaseDestination(CChart& chart) noexcept {
  if (chart.EffectiveParams.nDestinationKind != kDestinationHost) return;
  chart.DetachDestination();
  chart.EffectiveParams.nDestinationKind = kDestinationNone;
}

void RemoveAllData(CChart& chart) noexcept {
  // Runs from the last series to the first, so a removal does not shift the indexes still to come.
  for (int32_t i = chart.Series.nSeriesCount(); i-- > 0;) chart.Series.RemoveSeries(i);
  if (chart.Series.pLabels) chart.Series.pLabels->Reset(false);
}

void SetAxisBoundsOfKind(CChart& chart, double low, double high, int32_t kind, bool bByProgram) noexcept {
  // Written as a negation so that NaN is refused as well, while equal bounds are accepted.
  if (!(low <= high) || kind < 0 || kind > 3) {
    chart.nLastError = kErrOutOfRange;
    return;
  }
  chart.SetAxisBounds(low, high, kind);
  if (bByProgram) chart.bBoundsSetByProgram = 1;
}

void SetGraduationStep(CChart& chart, double value, int32_t kind) noexcept {
  // The automatic markers must be recognised before fabs changes the sign. Otherwise -5 simply
  // becomes a step of 5.
  const bool bAutomatic = value == kAutomaticStep || value == kAutomaticStepConstant;
  const double step = bAutomatic ? 0.0 : std::fabs(value);
  AxisSettings& first = chart.RequestedParams.AxisSettings1;
  switch (kind) {
    case 1:
      first.bXStepAuto = bAutomatic;
      first.dXStep = step;
      break;
    case 0:
      first.bYStepAuto = bAutomatic;
      first.dYStep = step;
      break;
    case 2:
      chart.RequestedParams.AxisSettings2.bYStepAuto = bAutomatic;
      chart.RequestedParams.AxisSettings2.dYStep = step;
      break;
    case 3:
      first.bStep4Auto = bAutomatic;
      first.dStep4 = step;
      break;
    default:
      break;
  }
}

void SetAutomaticBounds(CChart& chart, int32_t kind) noexcept {
  AxisSettings& first = chart.RequestedParams.AxisSettings1;
  switch (kind) {
    case 0: first.bYBoundsFixed = 0; break;
    case 1: first.bXMinFixed = first.bXMaxFixed = 0; break;
    case 3: first.bBounds4Fixed = 0; break;
    default: chart.nLastError = kErrOutOfRange;
  }
}

}  // namespace charts
