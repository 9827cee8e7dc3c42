#pragma once
// The fixed records of a chart's parameters that callers read and write by
// pointer: the font entry (100 bytes), the axis settings (168 bytes) and the
// view settings (72 bytes). Each starts with its own size in bytes; fields
// keep their offsets, doubles on multiples of 8 with explicit padding.
#include <cstddef>
#include <cstdint>

#include "common/charts/ChartSettings.h"
#include "platform/gdi/Records.h"

namespace charts {

// One of the five fonts of a chart with its colour.
struct FontEntry {
  int32_t nSize;  // 100
  platform::gdi::LogFont font;
  int32_t nColour;
};
static_assert(sizeof(FontEntry) == 100 && offsetof(FontEntry, nColour) == 96);

enum FontEntryIndex : uint32_t {
  kFontTitle = 0,
  kFontAxis = 1,
  kFontLegend = 2,
  kFontLabel = 3,
  kFontValue = 4,
  kFontEntryCount = 5,
};

// Axis settings: in AxisSettings1 the X and Y axes and axis kind 3; in
// AxisSettings2 the Y fields stand for the secondary Y axis.
struct AxisSettings {
  int32_t nSize;  // 168
  int32_t bXStepAuto;
  double dXStep;
  int32_t bYStepAuto, nPad20;
  double dYStep;
  int32_t bXMinFixed, nPad36;
  double dXMin;
  int32_t bXMaxFixed, nPad52;
  double dXMax;
  int32_t bYBoundsFixed, nPad68;
  double dYMin;
  double dYMax;
  int32_t QuadrillageX;
  int32_t QuadrillageY;
  int32_t bXGradRoundUp;
  int32_t nXTextOrientation;
  int32_t nYTextOrientation;
  int32_t bStep4Auto;
  double dStep4;
  int32_t bBounds4Fixed, nPad124;
  double dMin4;
  double dMax4;
  int32_t nXAxisSetting, nYAxisSetting, nY2AxisSetting;
  int32_t bShowXAxis, bShowYAxis;
  int32_t nPad164;
};
static_assert(sizeof(AxisSettings) == 168);
static_assert(offsetof(AxisSettings, dYStep) == 24 && offsetof(AxisSettings, dXMin) == 40);
static_assert(offsetof(AxisSettings, dYMin) == 72 && offsetof(AxisSettings, QuadrillageX) == 88);
static_assert(offsetof(AxisSettings, bStep4Auto) == 108 && offsetof(AxisSettings, dMin4) == 128);
static_assert(offsetof(AxisSettings, nXAxisSetting) == 144 && offsetof(AxisSettings, bShowXAxis) == 156);

struct ViewSettingsRecord {
  int32_t nSize, nPad4;  // 72
  double d8, d16, d24;
  int32_t n32;
  uint8_t b36, nPad37[3];
  float f40, f44;
  int32_t n48, n52;
  uint32_t anColours[3];
  int32_t n68;
};
static_assert(sizeof(ViewSettingsRecord) == 72);
static_assert(offsetof(ViewSettingsRecord, n32) == 32 && offsetof(ViewSettingsRecord, f40) == 40 &&
              offsetof(ViewSettingsRecord, anColours) == 56);

void InitFontEntry(FontEntry& entry, int32_t height, uint8_t charset) noexcept;
void InitAxisSettings(AxisSettings& settings) noexcept;
void InitViewSettings(ViewSettingsRecord& settings) noexcept;

// The character set of new fonts: the run's, 0 when it has none (127).
uint8_t nChartCharset() noexcept;

}  // namespace charts
