// The chart functions of elements 60 to 89: label sources, colours, hole
// size, pixel positions, options, the secondary axis, three-value points,
// axis values and settings, value marks, custom axis labels, category
// colours and flags, hosts, waterfall colours, axis display, value reads,
// nodes, the chart text and the bounds with notification.
#include <cstring>

#include "charts/chart/Chart.h"
#include "charts/component/ChartComponent.h"
#include "charts/handle/ChartHandle.h"
#include "charts/language/ChartFunctions.h"
#include "charts/language/ChartOperations.h"
#include "charts/language/ChartOptions.h"
#include "charts/params/DestinationHost.h"
#include "common/charts/ChartSettings.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace charts::functions {

namespace {

constexpr int32_t kTypeThreeValues = 34;
// Passed as the outline colour, this value switches the automatic outline on. For a category
// colour it means that no colour is given.
constexpr uint32_t kDerivedOutline = 0xFF000001;
// The codes run downwards: -10001 is index 0 of adAxisValues, -10002 index 1 and -10003 index 2.
constexpr int32_t kAxisCodeFirst = -10001, kAxisCodeThird = -10003;

ChartSettingsRecord& Settings(ChartCall& c) noexcept { return c.chart->RequestedParams.ChartSettings; }

// Fills a fresh settings record and takes the colour from it, so the defaults stay defined in
// InitChartSettings alone. The index must already be within anColours.
int32_t nDefaultColour(uint32_t index) noexcept {
  ChartSettingsRecord defaults;
  InitChartSettings(defaults);
  return defaults.anColours[index];
}

// Either parameter set may name the type. A chart just switched to it accepts three-value points
// before the request has become effective.
bool bThreeValueChart(const CChart& chart) noexcept {
  return chart.EffectiveParams.ChartSettings.Type == kTypeThreeValues ||
         chart.RequestedParams.ChartSettings.Type == kTypeThreeValues;
}

// A value that cannot be read comes back as 0.0, which the caller cannot tell from a stored 0.
double dValueOf(ChartCall& c, int32_t series, int32_t point) noexcept {
  double value = 0;
  return c.chart->Series.GetValue(series, point, &value) ? value : 0.0;
}

// Reports the X range to the listener, if there is one. The lower bound is the one just requested.
// The upper bound is the fixed one if set, otherwise the value GetXRange computes.
void NotifyX(ChartCall& c) noexcept {
  if (!c.chart->pRangeListener) return;
  double low = 0, high = 0;
  c.chart->GetXRange(&low, &high);
  const AxisSettings& axes = c.chart->RequestedParams.AxisSettings1;
  c.chart->pRangeListener->XRangeChanged(axes.dXMin, axes.bXMaxFixed ? axes.dXMax : high);
}

}  // namespace

void GetLabelAutoRead(ChartCall& c) {
  const CChartSource* source = c.chart->Series.pLabels ? c.chart->Series.pLabels->pSource() : nullptr;
  c.ReturnBoolean(source && source->bAutoRead);
}

void SetLabelAutoRead(ChartCall& c) {
  CChartSource* source = c.chart->Series.pLabels ? c.chart->Series.pLabels->pSource() : nullptr;
  if (source) source->bAutoRead = c.bBool(0) ? 1 : 0;
}

void ValueAtPixel(ChartCall& c) { c.ReturnReal(c.chart->dPixelToValueX(c.nInt(0))); }

void GetColour(ChartCall& c) {
  const int32_t index = c.nInt(0);
  if (index < 0 || index > 7) {
    c.Raise(kErrBadArgument, index);
    c.ReturnInteger(-1);
    return;
  }
  if (index == kColourOutline) Settings(c).bAutoOutline = 0;
  // The colour comes from EffectiveParams while SetColour writes to RequestedParams, so a colour
  // just set need not be the one returned here.
  c.ReturnInteger(c.chart->EffectiveParams.ChartSettings.anColours[index]);
}

void SetColour(ChartCall& c) {
  const int32_t index = c.nInt(0), colour = c.nInt(1);
  if (index < 0 || index > 7) {
    c.Raise(kErrBadArgument, index);
    c.ReturnInteger(-1);
    return;
  }
  const int32_t previous = c.chart->EffectiveParams.ChartSettings.anColours[index];
  // -3 restores the default colour and -1 leaves the colour alone. The legend background is the
  // exception: there -1 is stored like any other value.
  if (colour == -3) Settings(c).anColours[index] = nDefaultColour(uint32_t(index));
  else if (colour != -1 || index == kColourLegendBack) Settings(c).anColours[index] = colour;
  // Any other colour given for the outline, -1 and -3 included, turns the automatic outline off.
  if (index == kColourOutline) Settings(c).bAutoOutline = uint32_t(colour) == kDerivedOutline ? 1 : 0;
  c.ReturnInteger(previous);
}

void SetHoleSize(ChartCall& c) { Settings(c).nHoleSize = c.nInt(0); }

void PixelPosition(ChartCall& c) {
  int32_t pixel = 0;
  CTypedValue value;
  // If no position can be found, the value is returned as constructed, so the program does not
  // mistake the failure for pixel 0.
  if (c.chart->GetItemPosition(c.nInt(0), c.nInt(1), c.nInt(2), &pixel, c.pError())) value.SetInt32(pixel);
  c.ReturnValue(value);
}

void SetOption(ChartCall& c) {
  const CTypedValue* value = c.pValue(1);
  if (value) WriteOption(*c.chart, c.nInt(0), *value);
}

void GetOption(ChartCall& c) { c.ReturnValue(ReadOption(*c.chart, c.nInt(0))); }

void SetSecondaryAxis(ChartCall& c) {
  // Clears an earlier error, so that nLastError afterwards speaks of this call.
  c.chart->nLastError = kChartNoError;
  CChartSeries* series = c.chart->Series.GetSeries(c.nInt(0), true);
  if (!series) {
    c.chart->nLastError = kErrNoSeries;
    return;
  }
  series->SetSecondaryAxis(c.bBool(1));
  // The statistics are recomputed after the flag has changed, so that they take the new axis
  // assignment into account.
  c.chart->Series.RecomputeStats();
}

// Adds one point by appending the three arguments to series 1, 2 and 3 in turn. If a series
// refuses its value, those already appended to the earlier series remain.
void AppendThree(ChartCall& c) {
  if (!bThreeValueChart(*c.chart)) {
    c.chart->nLastError = kErrNotType34;
    return;
  }
  for (int32_t n = 1; n <= 3; ++n)
    if (!c.chart->Series.AppendValue(n, c.dReal(uint32_t(n - 1)))) {
      c.chart->nLastError = kErrNoSeries;
      return;
    }
}

void SetAxisValue(ChartCall& c) {
  const int32_t code = c.nInt(0);
  // Codes outside the three are ignored without an error. This check also keeps the index below
  // within 0 to 2.
  if (code > kAxisCodeFirst || code < kAxisCodeThird) return;
  Settings(c).adAxisValues[kAxisCodeFirst - code] = c.dReal(1);
}

void GetAxisValue(ChartCall& c) {
  const int32_t code = c.nInt(0);
  if (code > kAxisCodeFirst || code < kAxisCodeThird) {
    c.ReturnReal(0.0);
    return;
  }
  c.ReturnReal(c.chart->EffectiveParams.ChartSettings.adAxisValues[kAxisCodeFirst - code]);
}

void AddValueMark(ChartCall& c) { c.chart->RequestedParams.ValueMarks.Add(c.dReal(0), c.nInt(1)); }

void SetAxisSetting(ChartCall& c) {
  AxisSettings& axes = c.chart->RequestedParams.AxisSettings1;
  switch (c.nInt(0)) {
    case 1: axes.nXAxisSetting = c.nInt(1); break;
    case 0: axes.nYAxisSetting = c.nInt(1); break;
    case 2: axes.nY2AxisSetting = c.nInt(1); break;
    default: break;
  }
}

void SetExtraColour(ChartCall& c) {
  Settings(c).bExtraColourOn = c.bBool(0) ? 1 : 0;
  Settings(c).nExtraColour = c.nInt(1);
}

void SetExtraColourOnly(ChartCall& c) {
  Settings(c).bExtraColourOn = c.bBool(0) ? 1 : 0;
  Settings(c).nExtraColour = 0;
}

void RemoveValueMark(ChartCall& c) { c.chart->RequestedParams.ValueMarks.RemoveValue(c.dReal(0)); }

void RemoveAllValueMarks(ChartCall& c) { c.chart->RequestedParams.ValueMarks.Clear(); }

void AddAxisLabel(ChartCall& c) {
  const std::u16string text = c.Text(2);
  if (text.empty()) return;
  CRefString label;
  // A nonzero result means the text could not be copied, and then no label is added.
  if (label.nAssignWide(text.data(), int32_t(text.size())) != 0) return;
  c.chart->RequestedParams.LabelLists.Add(c.nInt(0), label, c.dReal(1));
}

void RemoveAxisLabel(ChartCall& c) { c.chart->RequestedParams.LabelLists.Remove(c.nInt(0), c.dReal(1)); }

void ClearAxisLabels(ChartCall& c) {
  const int32_t kind = c.nInt(0);
  if (kind == -1) c.chart->RequestedParams.LabelLists.ClearAll();
  else c.chart->RequestedParams.LabelLists.ClearKind(kind);
}

void ClearAllAxisLabels(ChartCall& c) { c.chart->RequestedParams.LabelLists.ClearAll(); }

void SetCategoryColour(ChartCall& c) {
  int32_t colour = c.nInt(1);
  // Both ways of asking for an automatic colour are turned into kNotGiven before the label series
  // sees them.
  if (uint32_t(colour) == kDerivedOutline || colour == kAutomaticColour) colour = int32_t(kNotGiven);
  CChartLabelSeries* labels = c.chart->Series.pLabels;
  if (!labels || !labels->SetLabelColour(c.nInt(0), colour)) c.chart->nLastError = kErrNoSeries;
}

void SetCategoryFlag(ChartCall& c) {
  CChartLabelSeries* labels = c.chart->Series.pLabels;
  if (!labels || !labels->SetLabelFlag(c.nInt(0), c.nInt(1))) c.chart->nLastError = kErrNoSeries;
}

void AttachToObject(ChartCall& c) {
  auto* destination = static_cast<IDrawingDestination*>(c.pPointer(0));
  CChart& chart = *c.chart;
  if (chart.pLanguageObject && !chart.bOwnsHandle && chart.pLanguageObject->bRegistered()) {
    chart.nLastError = kErrHeldElsewhere;
    return;
  }
  // The new host is created before the old destination is detached, so a failure here leaves the
  // chart with the destination it had.
  CDestinationHost* host = CDestinationHost::pCreate(destination);
  if (!host) {
    chart.nLastError = kErrNoDestination;
    return;
  }
  chart.DetachDestination();
  chart.SetHost(host);
  // Drops the reference obtained from pCreate. The chart must hold its own by now, so this line
  // has to stay after SetHost.
  host->Release();
}

void SetWaterfallColour(ChartCall& c) {
  const int32_t index = c.nInt(0), colour = c.nInt(1);
  // kNotGiven keeps the colour already set for this index, and an index outside 0 to 4 is ignored.
  if (index < 0 || index > 4 || uint32_t(colour) == kNotGiven) return;
  Settings(c).anWaterfallColours[index] = colour;
}

void SetShowAxis(ChartCall& c) {
  AxisSettings& axes = c.chart->RequestedParams.AxisSettings1;
  if (c.nInt(0) == 0) axes.bShowYAxis = c.bBool(1) ? 1 : 0;
  else if (c.nInt(0) == 1) axes.bShowXAxis = c.bBool(1) ? 1 : 0;
}

void GetValue(ChartCall& c) {
  const int32_t series = c.nInt(0);
  if (series == 0) {
    c.chart->nLastError = kErrOutOfRange;
    c.ReturnReal(0.0);
    return;
  }
  c.ReturnReal(dValueOf(c, series, c.nInt(1)));
}

void GetFourPart(ChartCall& c) {
  const int32_t item = c.nInt(0), part = c.nInt(2);
  if (item == 0) {
    c.chart->nLastError = kErrOutOfRange;
    c.ReturnReal(0.0);
    return;
  }
  // Parts 2, 3 and 4 are the first three series of the item and any other part is the fourth. For
  // item 2, part 2 reads series 5, part 4 reads series 7 and part 1 reads series 8.
  const int32_t series = part == 2 ? 4 * item - 3 : part == 3 ? 4 * item - 2 : part == 4 ? 4 * item - 1 : 4 * item;
  c.ReturnReal(dValueOf(c, series, c.nInt(1)));
}

void GetPairPart(ChartCall& c) {
  const int32_t item = c.nInt(0);
  if (item == 0) {
    c.chart->nLastError = kErrOutOfRange;
    c.ReturnReal(0.0);
    return;
  }
  // For item 2, part 2 reads series 3 and any other part reads series 4.
  c.ReturnReal(dValueOf(c, c.nInt(2) == 2 ? 2 * item - 1 : 2 * item, c.nInt(1)));
}

void GetThreePart(ChartCall& c) {
  if (!bThreeValueChart(*c.chart)) {
    c.chart->nLastError = kErrNotType34;
    c.ReturnReal(0.0);
    return;
  }
  const int32_t part = c.nInt(1);
  // The part numbers do not follow the series order: part 0 is series 2, part 1 is series 1 and
  // anything else is series 3. The first argument is the point, since the chart has just one set
  // of three series.
  c.ReturnReal(dValueOf(c, part == 0 ? 2 : part == 1 ? 1 : 3, c.nInt(0)));
}

void SetNodeValue(ChartCall& c) { c.chart->SetNodeValue(c.Text(0).c_str(), 1, c.dReal(1)); }

void GetNodeValue(ChartCall& c) { c.ReturnReal(c.chart->GetNodeValue(c.Text(0).c_str(), 1)); }

void SetNodeColour(ChartCall& c) { c.chart->SetNodeColour(c.Text(0).c_str(), 1, c.nInt(1)); }

void GetSetText(ChartCall& c) {
  // The return value must be taken before the new text is stored, so that the program receives the
  // title as it stood before the call.
  GetText(c);
  const std::u16string text = c.Text(0);
  c.chart->RequestedParams.sText.nAssignWide(text.data(), int32_t(text.size()));
}

void GetText(ChartCall& c) {
  CRefString text;
  // The text pointer can be null, which is returned as an empty string. A std::u16string must not
  // be built from a null pointer.
  c.chart->GetTitleText(&text);
  const char16_t* chars = text.pszGet();
  c.ReturnText(chars ? std::u16string(chars, text.nWideLength()) : std::u16string());
}

void SetXMinimumNotify(ChartCall& c) {
  AxisSettings& axes = c.chart->RequestedParams.AxisSettings1;
  axes.bXMinFixed = 1;
  axes.dXMin = c.dReal(0);
  axes.bXMaxFixed = 0;
  c.chart->bBoundsSetByProgram = 0;
  // Has to come last, because NotifyX reads the bounds that were just written.
  NotifyX(c);
}

void SetBoundsNotify(ChartCall& c) {
  SetAxisBoundsOfKind(*c.chart, c.dReal(0), c.dReal(1), 1, false);
  c.chart->bBoundsSetByProgram = 0;
  // SetAxisBoundsOfKind returns nothing and reports a refusal only through nLastError. Testing it
  // keeps rejected bounds from reaching the listener.
  if (c.chart->nLastError == kChartNoError && c.chart->pRangeListener)
    c.chart->pRangeListener->XRangeChanged(c.dReal(0), c.dReal(1));
}

void SetBoundsOfKindNotify(ChartCall& c) {
  const int32_t kind = c.nInt(2);
  SetAxisBoundsOfKind(*c.chart, c.dReal(0), c.dReal(1), kind, false);
  c.chart->bBoundsSetByProgram = 0;
  if (c.chart->nLastError != kChartNoError || !c.chart->pRangeListener) return;
  // Only the X bounds (kind 1) and the Y bounds (kind 0) have a notification. Kinds 2 and 3 are
  // set without one.
  if (kind == 1) c.chart->pRangeListener->XRangeChanged(c.dReal(0), c.dReal(1));
  if (kind == 0) c.chart->pRangeListener->YRangeChanged(c.dReal(0), c.dReal(1));
}

}  // namespace charts::functions
