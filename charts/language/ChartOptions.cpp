/*
 * Moves single chart options between the language's typed values and the chart's parameter blocks.
 * Writing reduces the value to 0 or 1, an integer or a double and stores it in RequestedParams;
 * reading wraps a field of EffectiveParams in a new typed value. A written option therefore shows
 * in a read only once a drawing has copied the requested block into the effective one. Options 0,
 * 1 and 20 are read from the axis steps, and 19 is stored inverted.
 */
#include "charts/language/ChartOptions.h"

#include <cstring>

#include "charts/chart/Chart.h"
#include "common/component/ComponentGlue.h"
#include "common/values/TypeCodes.h"

namespace charts {

namespace {

// Run codes of the platforms on which option 19 always reads 1.
constexpr uintptr_t kRunCodeNoInterface = 30, kRunCodeSix = 6;

bool bIsBooleanOrInteger(const CTypedValue& value) noexcept {
  const uint8_t type = value.nLowType();
  return type == kTypeBoolean || type == 4 || type == kTypeInt32;
}

// The fallback serves only values of another type; a Boolean or integer whose conversion returns
// 100 or more gives 0. With option 0 (fallback 1), a real 0.0 gives 1 but an integer 0 gives 0.
int32_t nBoolean(const CTypedValue& value, int32_t otherwise) noexcept {
  if (!bIsBooleanOrInteger(value)) return otherwise;
  int32_t word = 0;
  return value.nGetInt32(&word) < 100 && word != 0 ? 1 : 0;
}

int32_t nInteger(const CTypedValue& value) noexcept {
  int32_t word = 0;
  return value.nGetInt32(&word) < 100 ? word : 0;
}

// Only an exact 64-bit real is read: an integer 5 is not converted and gives 0.0.
double dDouble(const CTypedValue& value) noexcept {
  if (value.nType() != kTypeReal64) return 0.0;
  double read = 0;
  std::memcpy(&read, value.pData(), sizeof read);
  return read;
}

CTypedValue Integer(int32_t word) noexcept {
  CTypedValue value;
  value.SetInt32(word);
  return value;
}

CTypedValue Boolean(int32_t word) noexcept {
  CTypedValue value;
  value.SetBoolean(word ? 1 : 0);
  return value;
}

CTypedValue Double(double number) noexcept {
  CTypedValue value;
  // The type is set first, so that pData() is the storage of a real when the bytes are copied in.
  value.SetType(kTypeReal64);
  std::memcpy(value.pData(), &number, sizeof number);
  return value;
}

uintptr_t nRunCode() noexcept {
  const uintptr_t* settings = component::Settings();
  return settings ? settings[kSettingRunCode] : 0;
}

}  // namespace

void WriteOption(CChart& chart, int32_t number, const CTypedValue& value) noexcept {
  ChartParams& p = chart.RequestedParams;
  ChartSettingsRecord& s = p.ChartSettings;
  switch (number) {
    case 0: p.AxisSettings1.bXStepAuto = nBoolean(value, 1); break;
    case 1: p.AxisSettings1.bYStepAuto = nBoolean(value, 1); break;
    case 2: s.nPenKind = nBoolean(value, 0); break;
    case 3: s.nOption3 = nBoolean(value, 0); break;
    case 4: s.nOption4 = nInteger(value); break;
    case 5: p.AxisSettings1.nXTextOrientation = nInteger(value); break;
    case 6: p.AxisSettings1.nYTextOrientation = nInteger(value); break;
    // Options 7 to 13 map to adOptions[0] to adOptions[6]; option 9 is adOptions[2].
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: p.adOptions[number - 7] = dDouble(value); break;
    case 15: s.nPaletteRow = nInteger(value); break;
    case 16: s.nDefaultOffset = nInteger(value); break;
    case 17: s.nOption17Word = nBoolean(value, 0); break;
    case 18: s.nFunnelMode = nInteger(value); break;
    // Stored inverted: true stores 0, while false or a value of another type stores 1.
    case 19: s.nOption19Word = bIsBooleanOrInteger(value) && nBoolean(value, 0) ? 0 : 1; break;
    case 21: p.bDrillDown = nBoolean(value, 0); break;
    case 22: p.bRadialLabels = nBoolean(value, 0); break;
    case 23: p.nMaxShownLevels = nInteger(value); break;
    default: break;
  }
}

CTypedValue ReadOption(CChart& chart, int32_t number) noexcept {
  ChartParams& p = chart.EffectiveParams;
  const ChartSettingsRecord& s = p.ChartSettings;
  switch (number) {
    // A step of 0.0 counts as automatic; the bXStepAuto flag that WriteOption sets is not
    // consulted.
    case 0: return Boolean(p.AxisSettings1.dXStep == 0.0);
    case 1: return Boolean(p.AxisSettings1.dYStep == 0.0);
    case 2: return Boolean(s.nPenKind);
    case 3: return Integer(s.nOption3);
    case 4: return Integer(s.nOption4);
    case 5: return Integer(p.AxisSettings1.nXTextOrientation);
    case 6: return Integer(p.AxisSettings1.nYTextOrientation);
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: return Double(p.adOptions[number - 7]);
    case 15: return Integer(s.nPaletteRow);
    case 16: return Integer(s.nDefaultOffset);
    case 17: return Boolean(s.nOption17Word);
    case 18: return Integer(s.nFunnelMode);
    case 19: {
      const uintptr_t run = nRunCode();
      return Boolean(run == kRunCodeNoInterface || run == kRunCodeSix ? 1 : !s.nOption19Word);
    }
    // Read-only, as WriteOption has no case for it, and answered as a real 1.0 or 0.0 rather than
    // a Boolean.
    case 20: return Double(chart.GetXStep() == 0.0 ? 1.0 : 0.0);
    case 21: return Boolean(p.bDrillDown);
    case 22: return Boolean(p.bRadialLabels);
    case 23: return Integer(p.nMaxShownLevels);
    default: return CTypedValue();
  }
}

}  // namespace charts
