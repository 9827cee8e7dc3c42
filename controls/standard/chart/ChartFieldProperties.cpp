// The chart field's language properties.
#include <algorithm>
#include <cstring>
#include <limits>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/chart/ChartField.h"

namespace {

constexpr uint32_t kTitleText = 0;

void SetDouble(CTypedValue* out, double x) noexcept {
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &x, sizeof x);
  out->AttachRaw(kTypeReal64, data);
}

}  // namespace

uint32_t CChartField::nMainTextIndex() noexcept {
  switch (pParamRecord->word[kParamKind]) {
    case 0: case 3: case 10: case 23: case 25: case 26: case 29: case 30: case 31: case 36:
      return 4;
    case 5:
      return 6;
    case 6: case 7: case 8:
      return 5;
    case 32:
      return 11;
    default:
      return 3;
  }
}

ILanguageObject* CChartField::SetProperty4(CTypedValue* value) noexcept {
  if (pChart()) SyncParams(true, false);
  const uint32_t index = nMainTextIndex();
  SetText(index, TextOf(value));
  bSyncText(index, false);
  return this;
}

ILanguageObject* CChartField::GetProperty4(CTypedValue* out) noexcept {
  if (pChart()) SyncParams(true, false);
  const uint32_t index = nMainTextIndex();
  bSyncText(index, true);
  out->SetString(Text(index).c_str());
  return this;
}

// The chart's integer option: from a boolean or a 32-bit integer, else 0.
ILanguageObject* CChartField::SetProperty24(CTypedValue* value) noexcept {
  CChart* chart = pChart();
  if (!chart) return this;
  const uint8_t type = value->nLowType();
  const bool integer = type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32;
  chart->SetIntegerOption(integer ? IntOf(value) : 0);
  return this;
}

ILanguageObject* CChartField::GetProperty27(CTypedValue* out) noexcept {
  bSyncSeries(true);
  out->SetBoolean(nLiveSeries() == 0);
  return this;
}

ILanguageObject* CChartField::SetProperty35(CTypedValue* value) noexcept {
  SetText(kTitleText, TextOf(value));
  bSyncText(kTitleText, false);
  return this;
}

ILanguageObject* CChartField::GetProperty35(CTypedValue* out) noexcept {
  bSyncText(kTitleText, true);
  out->SetString(Text(kTitleText).c_str());
  return this;
}

ILanguageObject* CChartField::SetProperty52(CTypedValue* value) noexcept {
  storedValue_ = *value;
  return this;
}

ILanguageObject* CChartField::GetProperty52(CTypedValue* out) noexcept {
  *out = storedValue_;
  return this;
}

// Animation is never on for a chart.
ILanguageObject* CChartField::SetProperty78(CTypedValue*) noexcept {
  CTypedValue off;
  off.SetInt32(0);
  return CImageField::SetProperty78(&off);
}

ILanguageObject* CChartField::GetProperty78(CTypedValue* out) noexcept {
  out->SetInt32(0);
  return this;
}

ILanguageObject* CChartField::SetProperty82(CTypedValue* value) noexcept { return SetProperty78(value); }

ILanguageObject* CChartField::GetProperty82(CTypedValue* out) noexcept { return GetProperty78(out); }

ILanguageObject* CChartField::GetRange(ChartAxis axis, bool high, CTypedValue* out) noexcept {
  if (CChart* chart = pChart()) {
    double low = 0.0, top = 0.0;
    chart->GetVisibleRange(axis, &low, &top);
    SetDouble(out, high ? top : low);
  }
  return this;
}

ILanguageObject* CChartField::GetProperty177(CTypedValue* out) noexcept { return GetRange(ChartAxis::kFirst, false, out); }
ILanguageObject* CChartField::GetProperty178(CTypedValue* out) noexcept { return GetRange(ChartAxis::kFirst, true, out); }
ILanguageObject* CChartField::GetProperty179(CTypedValue* out) noexcept { return GetRange(ChartAxis::kSecond, false, out); }
ILanguageObject* CChartField::GetProperty180(CTypedValue* out) noexcept { return GetRange(ChartAxis::kSecond, true, out); }
ILanguageObject* CChartField::GetProperty244(CTypedValue* out) noexcept { return GetRange(ChartAxis::kThird, false, out); }
ILanguageObject* CChartField::GetProperty245(CTypedValue* out) noexcept { return GetRange(ChartAxis::kThird, true, out); }

ILanguageObject* CChartField::SetProperty262(CTypedValue* value) noexcept {
  const int64_t scaled = int64_t(std::max(IntOf(value), 0)) * 10;
  nScaled = scaled > std::numeric_limits<int32_t>::max() ? 300 : int32_t(scaled);
  return this;
}

ILanguageObject* CChartField::GetProperty262(CTypedValue* out) noexcept {
  out->SetInt32(nScaled / 10);
  return this;
}

ILanguageObject* CChartField::SetProperty288(CTypedValue* value) noexcept {
  nOverlayColour = uint32_t(IntOf(value));
  RepaintIfShown();
  return this;
}

ILanguageObject* CChartField::GetProperty288(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(nOverlayColour));
  return this;
}

ILanguageObject* CChartField::SetProperty289(CTypedValue* value) noexcept {
  nOverlayThickness = std::max(IntOf(value), 1);
  RepaintIfShown();
  return this;
}

ILanguageObject* CChartField::GetProperty289(CTypedValue* out) noexcept {
  out->SetInt32(nOverlayThickness);
  return this;
}

ILanguageObject* CChartField::SetProperty290(CTypedValue* value) noexcept {
  nOverlayOpacity = uint8_t(IntOf(value) & 0xFF);
  RepaintIfShown();
  return this;
}

ILanguageObject* CChartField::GetProperty290(CTypedValue* out) noexcept {
  out->SetInt32(nOverlayOpacity);
  return this;
}
