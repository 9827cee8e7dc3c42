#pragma once
// The chart settings record (344 bytes) that a chart's parameters hold and
// that the windows' chart control keeps in its description: type, title and
// legend positions, the 3-D and axis flags, the eight chart colours, the
// stored layout rectangles and the options of the chart kinds. The record is
// exchanged by pointer and stored as it lies in memory, so every field sits
// at a fixed offset (doubles on multiples of 8, with explicit padding) and
// the one routine below gives its defaults to every holder.
#include <cstddef>
#include <cstdint>

struct ChartSettingsRecord {
  int32_t nSize;                  // 344
  int32_t Type;                   // chart type code
  int32_t PositionTitre;          // 0 none, 3 top, 4 bottom
  int32_t PosLegende;             // 0 none, 1 right, 2 left, 3 top, 4 bottom
  int32_t Profondeur;             // depth of the 3-D effect
  int32_t Degrade;                // gradient fills
  int32_t AxeXOrizontal;          // X axis drawn horizontally
  int32_t AxeHDroite;             // direction of the horizontal axis
  int32_t AxeVHaut;               // direction of the vertical axis
  int32_t nWord9, nWord10;
  int32_t bLogarithmic;
  int32_t Espacement;             // spacing between items
  int32_t nMarkerSize;            // half size of point markers, 0..20
  int32_t bLinkPoints;
  int32_t Lissage;                // smoothing
  double dStartAngle;             // radians, pie and ring kinds
  int32_t anColours[8];           // axis, its face, grid, its face, border, legend background, outline, rising
  int32_t nPenKind;               // line-style word of every pen
  int32_t bPersistent;
  int32_t nOpacity;
  int32_t nBandHeight, nBandWidth;
  int32_t bTextsAfterPlot;        // stored title and legend rectangles, drawn after the plot
  int32_t rcStoredLegend[4];      // top, left, bottom, right
  int32_t rcStoredTitle[4];       // top, left, bottom, right
  int32_t anBandSizes[4];         // left, right, top, bottom
  int32_t nReferenceHeight, nReferenceWidth;
  int32_t nHoleSize;              // percent; below 1 the kind's own
  int32_t bAutoOutline;           // outlines derived from the fill colours
  int32_t nMissingValueMode;
  int32_t bMargin;                // 7 pixels off each side of the drawing rectangle
  int32_t nGradientDirection;
  int32_t bDateAxis;
  int32_t nOption3, nOption4;
  int32_t nTypeWord54;            // cleared for the chart types 29, 30 and 31
  int32_t nPaletteRow;
  int32_t nDefaultOffset;         // explosion of a sector without its own; -1 counts as 0
  int32_t bLegendAutoSize;
  int32_t bRoundedLegend;
  int32_t nBubbleSizeRule, nBubbleSizePercent;
  int32_t nWord61, nWord62;
  int32_t nOption17Word;
  int32_t nFunnelNeckHeight, nFunnelNeckWidth, nFunnelMode;
  int32_t nOption19Word;
  int32_t bFunnelFirstPointIsBase;
  int32_t bExtraColourOn;
  int32_t nExtraColour;
  int32_t nPad71;
  double adAxisValues[3];         // axis codes -10001, -10002, -10003
  int32_t nWord78, nWord79;
  int32_t anWaterfallColours[5];
  int32_t nWord85;
};
static_assert(sizeof(ChartSettingsRecord) == 344);
static_assert(offsetof(ChartSettingsRecord, dStartAngle) == 64 && offsetof(ChartSettingsRecord, anColours) == 72);
static_assert(offsetof(ChartSettingsRecord, nOpacity) == 112 && offsetof(ChartSettingsRecord, nHoleSize) == 184);
static_assert(offsetof(ChartSettingsRecord, nPaletteRow) == 220 && offsetof(ChartSettingsRecord, adAxisValues) == 288);
static_assert(offsetof(ChartSettingsRecord, anWaterfallColours) == 320);

// Indexes of anColours.
enum ChartColour : int32_t {
  kColourAxis = 0,
  kColourBorder = 4,
  kColourLegendBack = 5,
  kColourOutline = 6,
};

// The defaults of a new record.
void InitChartSettings(ChartSettingsRecord& settings) noexcept;
