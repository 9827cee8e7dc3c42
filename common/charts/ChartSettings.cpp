/*
 * Gives a chart settings record its starting state by clearing it whole and then setting the
 * fields whose default is not zero. Whatever the record held before is lost, so this must run
 * before a caller's own settings are applied.
 */
#include "common/charts/ChartSettings.h"

#include <cstring>

void InitChartSettings(ChartSettingsRecord& s) noexcept {
  // Clears the padding as well, which matters because the record is stored byte for byte.
  std::memset(&s, 0, sizeof s);
  s.nSize = sizeof s;
  s.Type = 2;
  s.PositionTitre = 3;
  s.Degrade = 1;
  s.AxeXOrizontal = s.AxeHDroite = s.AxeVHaut = 1;
  s.nWord9 = s.nWord10 = 1;
  s.Espacement = 10;
  s.nMarkerSize = 2;
  s.bLinkPoints = 1;
  // The order follows the indexes of anColours; the entry with the high byte set needs a cast
  // because it exceeds the int32_t range.
  const int32_t colours[8] = {0, 0xFFF0F0, 0xC8C8C8, 0xFFFFFF, 0xC0C0C0, int32_t(0xFF000000), 0, 0xFFFFFF};
  std::memcpy(s.anColours, colours, sizeof colours);
  s.nPenKind = 1;
  s.bPersistent = 1;
  s.nOpacity = 255;
  s.nHoleSize = -1;
  s.bAutoOutline = 1;
  s.bMargin = 1;
  s.nGradientDirection = 1;
  s.nPaletteRow = 1;
  s.nDefaultOffset = -1;
  s.bLegendAutoSize = 1;
  s.bRoundedLegend = 1;
  s.nBubbleSizeRule = 1;
  s.nBubbleSizePercent = 100;
  s.nWord62 = 1;
  s.nOption17Word = 1;
  s.nFunnelNeckHeight = s.nFunnelNeckWidth = 10;
  s.nOption19Word = 1;
  s.nExtraColour = 0xC0C0C0;
  s.adAxisValues[0] = 335.0;
  s.adAxisValues[1] = 0.0;
  s.adAxisValues[2] = 40.0;
  s.nWord78 = 1;
  const int32_t waterfall[5] = {-3, 0xBD814F, -3, 0x59BB9B, 255};
  std::memcpy(s.anWaterfallColours, waterfall, sizeof waterfall);
}
