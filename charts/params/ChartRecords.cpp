/*
 * Gives the fixed-size parameter records their starting values. Each routine zeroes the whole
 * record, padding included, then writes the size word and the defaults that are not zero, so the
 * clearing must come first.
 */
#include "charts/params/ChartRecords.h"

#include <cstring>

#include "common/text/TextService.h"

namespace charts {

namespace {
constexpr int32_t kNoCharset = 127;
}  // namespace

uint8_t nChartCharset() noexcept {
  CTextService* service = pTextService();
  const int32_t charset = service ? service->nCharset() : 0;
  return charset == kNoCharset ? 0 : uint8_t(charset);
}

void InitFontEntry(FontEntry& entry, int32_t height, uint8_t charset) noexcept {
  std::memset(&entry, 0, sizeof entry);
  entry.nSize = sizeof entry;
  entry.font.height = height;
  entry.font.charSet = charset;
  // The size of the literal includes its terminator.
  std::memcpy(entry.font.faceName, u"Arial", sizeof u"Arial");
}

// Bounds start as not fixed and steps as 0.0, the value that ReadOption reports as automatic.
void InitAxisSettings(AxisSettings& s) noexcept {
  std::memset(&s, 0, sizeof s);
  s.nSize = sizeof s;
  s.bXStepAuto = s.bYStepAuto = 1;
  s.QuadrillageY = 1;
  s.bXGradRoundUp = 1;
  s.bStep4Auto = 1;
  s.bShowXAxis = s.bShowYAxis = 1;
}

void InitViewSettings(ViewSettingsRecord& s) noexcept {
  std::memset(&s, 0, sizeof s);
  s.nSize = sizeof s;
  s.d16 = -0.349;
  s.d24 = 1.89;
  s.n32 = 1;
  s.b36 = 70;
  s.f40 = 1.28f;
  s.f44 = 0.8f;
  s.n48 = 15;
  s.anColours[0] = s.anColours[1] = s.anColours[2] = 0xD0D0D0;
}

}  // namespace charts
