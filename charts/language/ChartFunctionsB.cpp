// The chart functions of elements 30 to 59: fonts, axis bounds, values of
// items, pictures, orientation, masks, series kinds, sources, links and
// the hit information.
#include <cstring>
#include <utility>

#include "charts/chart/Chart.h"
#include "charts/component/ChartComponent.h"
#include "charts/handle/ChartHandle.h"
#include "charts/language/ChartFunctions.h"
#include "charts/language/ChartOperations.h"
#include "charts/render/ChartPicture.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace charts::functions {

namespace {

ChartSettingsRecord& Settings(ChartCall& c) noexcept { return c.chart->RequestedParams.ChartSettings; }

// Fetches series n, passing true as the second argument where the read-only functions pass false.
// A failure is recorded as kErrNoSeries here, so callers need only test for null and must not go
// on with a null series.
CChartSeries* pSeries(ChartCall& c, int32_t n) noexcept {
  CChartSeries* series = c.chart->Series.GetSeries(n, true);
  if (!series) c.chart->nLastError = kErrNoSeries;
  return series;
}

// Spreads four consecutive real arguments, starting at argument index first, over the four series
// of a one-based item. A null point appends to each series, otherwise *point names the position to
// overwrite. Values stored before a failure stay in place.
void StoreFour(ChartCall& c, int32_t item, const int32_t* point, uint32_t first) noexcept {
  if (item <= 0) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  for (int32_t i = 0; i < 4; ++i) {
    // Item 1 uses series 1 to 4 and item 2 uses series 5 to 8, since 4 * (2 - 1) + 1 + i runs from
    // 5 to 8. GetFourPart relies on the same layout.
    const int32_t n = 4 * (item - 1) + 1 + i;
    const double value = c.dReal(first + uint32_t(i));
    const bool bDone = point ? c.chart->Series.SetValue(n, *point, value) : c.chart->Series.AppendValue(n, value);
    if (!bDone) {
      c.chart->nLastError = kErrNoSeries;
      return;
    }
  }
}

// The chart is held by a language object that does not hold it for this
// caller (a chart the report engine created).
bool bHeldElsewhere(const CChart& chart) noexcept {
  return chart.pLanguageObject && !chart.bOwnsHandle && chart.pLanguageObject->bRegistered();
}

// Binds a data source to a series, where -1 stands for the category labels. fixedArguments tells
// how many arguments precede the texts: BindSource passes 3, so its texts are numbered 4 to 6, and
// BindLabelSource passes 2, so its texts are 3 to 5.
void SetSourceOf(ChartCall& c, int32_t series, int32_t kind, uint32_t fixedArguments) {
  if (kind < 0 || kind > 5) {
    c.Raise(kErrBadArgument, kind);
    c.ReturnBoolean(false);
    return;
  }
  c.chart->SetExecContext(c.pContext());
  SourceDescription description;
  description.nKind = kind;
  description.pChart = c.chart;
  description.sText1 = c.ExtraText(fixedArguments + 1);
  // The number of texts read depends on the kind: an array source takes two, a data file three and
  // the other kinds just one.
  if (kind == kSourceArray || kind == kSourceDataFile) description.sText2 = c.ExtraText(fixedArguments + 2);
  if (kind == kSourceDataFile) description.sText3 = c.ExtraText(fixedArguments + 3);
  int32_t error = 0;
  const bool bBound = c.chart->Series.SetSource(series, description, &error);
  // A refused binding that leaves no error code raises nothing, and the caller sees only the false
  // result.
  if (!bBound && error != kChartNoError && error != 0) c.Raise(error);
  c.ReturnBoolean(bBound);
}

// Converts one field of the cached hit into a return value. The caller must have passed kind
// through bHitKindApplies first, because the default branch uses it unchecked as an array index.
void ReturnHit(ChartCall& c, int32_t kind) {
  const HitTestResult& hit = c.chart->HitResult;
  CTypedValue value;
  switch (kind) {
    case 0: value.SetInt32(hit.nSeries); break;
    case 1: value.SetInt32(hit.nPoint); break;
    case 6: value.SetString(hit.sLabel.c_str()); break;
    default: {
      const double parts[4] = {hit.dValue1, hit.dValue2, hit.dValue3, hit.dValue4};
      // Kinds 2 to 5 map to indexes 0 to 3, so kind 4 returns dValue3.
      const double part = parts[kind - 2];
      // A part that holds the no-value marker leaves the result as it was constructed, so the
      // program can tell a missing value from a real 0.
      if (!bIsNoValue(part)) {
        value.SetType(kTypeReal64);
        std::memcpy(value.pData(), &part, sizeof part);
      }
    }
  }
  c.ReturnValue(value);
}

// The kind's condition: 0-2 always, 3-5 need that many values per item, 6
// the ring tree chart; false (an empty result) when it fails.
bool bHitKindApplies(ChartCall& c, int32_t kind) noexcept {
  // Outside 0 to 6 an error is raised. A valid kind that does not suit this chart gives an empty
  // value without an error. In both cases the return value is already set, so callers just return.
  if (kind < 0 || kind > 6) {
    c.Raise(kErrNotForThisKind);
    c.ReturnValue(CTypedValue());
    return false;
  }
  // The test is kind - 1: kind 3 needs two values per item, kind 4 three and kind 5 four. Kind 6
  // looks at the effective chart type, not the requested one.
  const bool bApplies = kind <= 2 || (kind <= 5 && c.chart->nValuesPerItem >= kind - 1) ||
                        (kind == 6 && c.chart->EffectiveParams.ChartSettings.Type == kLastChartType);
  if (!bApplies) c.ReturnValue(CTypedValue());
  return bApplies;
}

}  // namespace

void DeclareFont(ChartCall& c) {
  if (c.pLibrary()) c.pLibrary()->DeclareFont(uint32_t(c.nInt(0)), c.nInt(1), c.nInt(2), c.Text(3).c_str(), 0);
}

void DeclareFontWithColour(ChartCall& c) {
  if (c.pLibrary())
    c.pLibrary()->DeclareFont(uint32_t(c.nInt(0)), c.nInt(1), c.nInt(2), c.Text(3).c_str(), c.nInt(4));
}

template <uint32_t Entry>
void SetFontByNumber(ChartCall& c) {
  if (c.pLibrary()) c.pLibrary()->SetChartFont(*c.chart, uint32_t(c.nInt(0)), Entry);
}

template <uint32_t Entry>
void SetFontByValue(ChartCall& c) {
  const auto* given = static_cast<const CFontDesc*>(c.pPointer(0));
  if (!given) return;
  ChartFont font;
  std::memcpy(font.sFace, given->szFace, sizeof font.sFace);
  // The face name is copied as a raw array, so the terminator is forced in case the given name
  // fills it.
  font.sFace[31] = 0;
  font.nStyle = given->nOne1;
  font.nPointSize = given->nSize;
  font.nColour = given->nMinus3;
  ApplyChartFont(font, c.chart->RequestedParams.Fonts[Entry]);
}

template void SetFontByNumber<kFontTitle>(ChartCall&);
template void SetFontByNumber<kFontAxis>(ChartCall&);
template void SetFontByNumber<kFontLegend>(ChartCall&);
template void SetFontByNumber<kFontLabel>(ChartCall&);
template void SetFontByValue<kFontTitle>(ChartCall&);
template void SetFontByValue<kFontAxis>(ChartCall&);
template void SetFontByValue<kFontLegend>(ChartCall&);
template void SetFontByValue<kFontLabel>(ChartCall&);

// Fixes only the lower X bound and hands the upper one back to automatic. SetXMinimumNotify makes
// the same change but clears bBoundsSetByProgram and informs the range listener.
void SetXMinimum(ChartCall& c) {
  AxisSettings& axes = c.chart->RequestedParams.AxisSettings1;
  axes.bXMinFixed = 1;
  axes.dXMin = c.dReal(0);
  axes.bXMaxFixed = 0;
  c.chart->bBoundsSetByProgram = 1;
}

void SetBounds(ChartCall& c) { SetAxisBoundsOfKind(*c.chart, c.dReal(0), c.dReal(1), 1, true); }

void SetBoundsOfKind(ChartCall& c) { SetAxisBoundsOfKind(*c.chart, c.dReal(0), c.dReal(1), c.nInt(2), true); }

void ChartExists(ChartCall& c) { c.ReturnBoolean(c.chart != nullptr); }

void AddToValue(ChartCall& c) {
  const int32_t series = c.nInt(0), point = c.nInt(1);
  if (series <= 0) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  double value = 0;
  // A point that cannot be read counts as 0, so adding 5 to a missing point tries to store 5.
  if (!c.chart->Series.GetValue(series, point, &value)) value = 0;
  if (!c.chart->Series.SetValue(series, point, value + c.dReal(2))) c.chart->nLastError = kErrNoSeries;
}

void AppendFour(ChartCall& c) { StoreFour(c, c.nInt(0), nullptr, 1); }

void SetFour(ChartCall& c) {
  const int32_t point = c.nInt(1);
  StoreFour(c, c.nInt(0), &point, 2);
}

void SetSmoothing(ChartCall& c) { Settings(c).Lissage = c.bBool(0) ? 1 : 0; }

void SetPictureFile(ChartCall& c) {
  // A chart registered with a language object that does not own its handle keeps its destination.
  // The test comes before either parameter is touched, so a refusal changes nothing.
  if (bHeldElsewhere(*c.chart)) {
    c.chart->nLastError = kErrHeldElsewhere;
    return;
  }
  c.chart->RequestedParams.nDestinationKind = kDestinationImageFile;
  c.chart->RequestedParams.sImageFileName = c.Text(0);
}

void SaveImage(ChartCall& c) {
  CChart* chart = c.chart;
  chart->HitResult.bValid = 0;
  const int32_t effective = chart->EffectiveParams.nDestinationKind;
  // Refuses only when no host or image file is in effect and none has been requested either. A
  // destination that is requested but not yet effective is enough to go on.
  if (effective != kDestinationHost && effective != kDestinationImageFile &&
      chart->RequestedParams.nDestinationKind == kDestinationNone) {
    chart->nLastError = kErrNoDestination;
    c.ReturnBoolean(false);
    return;
  }
  // pEnsureKind may hand back another chart object, so both the local pointer and c.chart take its
  // result. The context and the drawing preparation must come after this, or they would go to the
  // old object.
  if (c.pLibrary()) chart = c.chart = c.pLibrary()->pEnsureKind(chart);
  chart->SetExecContext(c.pContext());
  chart->PrepareDrawing();
  const bool bSaved = bSaveAsPicture(*chart, c.Text(0), c.pError());
  // Writing the picture can succeed while the drawing recorded an error, hence both conditions.
  c.ReturnBoolean(bSaved && chart->nLastError == kChartNoError);
}

void SetGradient(ChartCall& c) { Settings(c).Degrade = c.bBool(0) ? 1 : 0; }

template <uint32_t Count>
void SetOrientation(ChartCall& c) {
  // Count is the number of arguments the program passed, and the missing ones take the defaults 1,
  // 1 and 3. With Count 1 and argument 0, AxeXOrizontal becomes false while AxeHDroite and
  // AxeVHaut are true.
  const int32_t a = Count > 0 ? c.nInt(0) : 1, h = Count > 1 ? c.nInt(1) : 1, v = Count > 2 ? c.nInt(2) : 3;
  // All three values are checked before the first is stored, so a bad one leaves the orientation
  // unchanged.
  if ((a != 0 && a != 1) || (h != 1 && h != 2) || (v != 3 && v != 4)) {
    c.chart->nLastError = kErrOutOfRange;
    return;
  }
  Settings(c).AxeXOrizontal = a == 1;
  Settings(c).AxeHDroite = h == 1;
  Settings(c).AxeVHaut = v == 3;
}

template void SetOrientation<0>(ChartCall&);
template void SetOrientation<1>(ChartCall&);
template void SetOrientation<2>(ChartCall&);
template void SetOrientation<3>(ChartCall&);

void SetPairLabel(ChartCall& c) {
  // A pair's name is kept on its first series: pair 2 consists of series 3 and 4, and the label
  // goes to series 3. SetPairColour colours both.
  if (CChartSeries* series = pSeries(c, 2 * c.nInt(0) - 1)) series->SetName(c.Text(1).c_str());
}

void SetPairColour(ChartCall& c) {
  const int32_t item = c.nInt(0);
  for (int32_t n : {2 * item - 1, 2 * item})
    if (CChartSeries* series = pSeries(c, n)) series->SetColour(c.nInt(1));
}

void SetMask(ChartCall& c) {
  static constexpr uint32_t kMasks[3] = {kTextValueMask, kTextPercentMask, kTextGraduationMask};
  const int32_t which = c.nInt(0);
  // An index outside 0 to 2 is ignored without an error.
  if (which >= 0 && which < 3) c.chart->RequestedParams.aStrings[kMasks[which]] = c.Text(1);
}

void SetSeriesKind(ChartCall& c) {
  const int32_t series = c.nInt(0), kind = c.nInt(1);
  if (kind < 0) {
    c.chart->nLastError = kErrSeriesKind;
    return;
  }
  // Series 0 addresses the whole chart: the default kind changes, and so does the style of every
  // series already present. The series array can contain null entries, which are skipped.
  if (series == 0) {
    c.chart->Series.nDefaultSeriesKind = kind;
    for (CChartSeries* each : c.chart->Series.apSeries)
      if (each) each->nStyle = kind;
    return;
  }
  if (CChartSeries* found = pSeries(c, series)) found->nStyle = kind;
}

void GetSeriesKind(ChartCall& c) {
  const CChartSeries* series = c.chart->Series.GetSeries(c.nInt(0), false);
  // A stored style of 0 is reported as 1. When the series is not found, the chart's default kind
  // is returned as it stands.
  c.ReturnInteger(series ? (series->nStyle == 0 ? 1 : series->nStyle) : c.chart->Series.nDefaultSeriesKind);
}

// The parameters as XML text come with the persistence of the charts'
// parameters, which this build does not have.
void ParametersAsXml(ChartCall& c) {
  c.chart->nLastError = kErrNotForThisKind;
  c.ReturnAnsiText(std::string());
}

void ParametersFromXml(ChartCall& c) {
  c.chart->nLastError = kErrNotForThisKind;
  c.ReturnBoolean(false);
}

void GetAutoRead(ChartCall& c) {
  const int32_t series = c.nInt(0);
  const CChartSource* source = nullptr;
  // Series -1 reads the source of the category labels. A missing series or source gives false
  // without setting an error.
  if (series == -1) source = c.chart->Series.pLabels ? c.chart->Series.pLabels->pSource() : nullptr;
  else if (const CChartSeries* found = c.chart->Series.GetSeries(series, false)) source = found->pSource();
  c.ReturnBoolean(source && source->bAutoRead);
}

void SetAutoRead(ChartCall& c) {
  const int32_t series = c.nInt(0);
  const int32_t on = c.bBool(1) ? 1 : 0;
  if (series == -1) {
    if (c.chart->Series.pLabels && c.chart->Series.pLabels->pSource()) c.chart->Series.pLabels->pSource()->bAutoRead = on;
    return;
  }
  // Series 0 applies the flag to every series that has a source. Those without one are passed
  // over, as is a single series named by its number.
  if (series == 0) {
    for (CChartSeries* each : c.chart->Series.apSeries)
      if (each && each->pSource()) each->pSource()->bAutoRead = on;
    return;
  }
  if (CChartSeries* found = pSeries(c, series))
    if (found->pSource()) found->pSource()->bAutoRead = on;
}

void BindSource(ChartCall& c) { SetSourceOf(c, c.nInt(0), c.nInt(1), 3); }

void BindLabelSource(ChartCall& c) { SetSourceOf(c, -1, c.nInt(0), 2); }

void LinkChart(ChartCall& c) {
  static constexpr int32_t kLinkable[] = {1, 4, 5, 6, 7, 8, 9, 35};
  // Tests the requested type, so a type change counts here before it has taken effect.
  const int32_t type = Settings(c).Type;
  bool bAllowed = false;
  for (int32_t kind : kLinkable) bAllowed = bAllowed || kind == type;
  const std::u16string name = c.Text(0);
  if (!bAllowed) {
    c.chart->nLastError = kErrUnlinkable;
    c.ReturnBoolean(false);
    return;
  }
  // An empty name skips the search for the other chart and is stored as it is. A given name must
  // belong to an existing chart of type 2 or 24.
  if (!name.empty()) {
    const CChart* other = c.pLibrary() ? c.pLibrary()->FindChart(name) : nullptr;
    if (!other) {
      c.chart->nLastError = kErrNoChart;
      c.ReturnBoolean(false);
      return;
    }
    const int32_t otherType = other->RequestedParams.ChartSettings.Type;
    if (otherType != 2 && otherType != 24) {
      c.chart->nLastError = kErrUnlinkable;
      c.ReturnBoolean(false);
      return;
    }
  }
  c.chart->SetLinkedChartName(name);
  c.ReturnBoolean(true);
}

void HitInformationAt(ChartCall& c) {
  const int32_t kind = c.nInt(0);
  if (!bHitKindApplies(c, kind)) return;
  int32_t x = c.nInt(1), y = c.nInt(2);
  // Without a horizontal X axis the two coordinates change places, so (10, 20) is tested as (20,
  // 10). The cache below holds the swapped pair, so the swap has to come before the comparison.
  if (c.chart->EffectiveParams.ChartSettings.AxeXOrizontal == 0) std::swap(x, y);
  CChart& chart = *c.chart;
  // The hit test runs only when the position differs from the last one. A program that asks for
  // several kinds at one point therefore pays for a single test.
  if (!chart.bHitCached || chart.nHitX != x || chart.nHitY != y) {
    chart.HitResult.Reset();
    chart.HitTest(x, y);
    chart.bHitCached = 1;
    chart.nHitX = x;
    chart.nHitY = y;
  }
  ReturnHit(c, kind);
}

void HitInformation(ChartCall& c) {
  const int32_t kind = c.nInt(0);
  if (!bHitKindApplies(c, kind)) return;
  // Reuses the result of the last HitInformationAt call, so one must have come first. Otherwise
  // the answer is an empty value with kErrNoLastPosition.
  if (!c.chart->bHitCached) {
    c.chart->nLastError = kErrNoLastPosition;
    c.ReturnValue(CTypedValue());
    return;
  }
  ReturnHit(c, kind);
}

}  // namespace charts::functions
