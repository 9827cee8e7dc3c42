/*
 * Holds the table of element names for the chart component and serves it in two forms: a lookup of
 * one name by its number, and a sealed block of all names together. Both read the same table, so a
 * renamed element changes in both at once. The lookup depends on each entry standing at the
 * position given by its number. The block is produced on first request and kept for the rest of
 * the run, while the lookup needs no preparation and can be called at any time.
 */
#include "charts/language/ChartNames.h"

#include <vector>

#include "common/component/NamesBlockWriter.h"

namespace charts {

namespace {

// In the order of the element tables: functions by element number + 1,
// constants by sequence number, then the series properties and the type.
constexpr CNumberedName kNames[] = {
    {1, u"grCreate"}, {2, u"grType"}, {3, u"grTitle"}, {4, u"grDestination"},
    {5, u"grReserved4"}, {6, u"grReserved5"}, {7, u"grAddData"}, {8, u"grSeriesColour"},
    {9, u"grSeriesLabel"}, {10, u"grCategoryLabel"}, {11, u"grLabels"}, {12, u"grLegend"},
    {13, u"grGrid"}, {14, u"grAxisTitle"}, {15, u"grGraduate"}, {16, u"grSpacing"},
    {17, u"grDepth"}, {18, u"grLinkPoints"}, {19, u"grPointSize"}, {20, u"grAddPair"},
    {21, u"grReserved20"}, {22, u"grDraw"}, {23, u"grReserved22"}, {24, u"grReserved23"},
    {25, u"grDeleteData"}, {26, u"grDelete"}, {27, u"grReleaseDestination"}, {28, u"grReserved27"},
    {29, u"grReserved28"}, {30, u"grExplode"}, {31, u"grDeclareFont"}, {32, u"grTitleFont"},
    {33, u"grAxisFont"}, {34, u"grLegendFont"}, {35, u"grLabelFont"}, {36, u"grBounds"},
    {37, u"grExists"}, {38, u"grIncrementData"}, {39, u"grReserved38"}, {40, u"grAddStock"},
    {41, u"grReserved40"}, {42, u"grSmoothing"}, {43, u"grPictureFile"}, {44, u"grReserved43"},
    {45, u"grSaveImage"}, {46, u"grGradient"}, {47, u"grOrientation"}, {48, u"grPairLabel"},
    {49, u"grPairColour"}, {50, u"grMask"}, {51, u"grReserved50"}, {52, u"grReserved51"},
    {53, u"grSeriesKind"}, {54, u"grReserved53"}, {55, u"grToXML"}, {56, u"grFromXML"},
    {57, u"grAutoRead"}, {58, u"grSource"}, {59, u"grLink"}, {60, u"grHitInfo"},
    {61, u"grLabelSource"}, {62, u"grLabelAutoRead"}, {63, u"grXValue"}, {64, u"grColour"},
    {65, u"grHoleSize"}, {66, u"grPosition"}, {67, u"grOption"}, {68, u"grSecondaryAxis"},
    {69, u"grAdd3D"}, {70, u"grAxisValue"}, {71, u"grAddMark"}, {72, u"grAxisSetting"},
    {73, u"grExtraColour"}, {74, u"grRemoveMark"}, {75, u"grAddAxisLabel"}, {76, u"grRemoveAxisLabel"},
    {77, u"grCategoryColour"}, {78, u"grCategoryFlag"}, {79, u"grAttach"}, {80, u"grWaterfallColour"},
    {81, u"grShowAxis"}, {82, u"grValue"}, {83, u"grStockValue"}, {84, u"grPairValue"},
    {85, u"grValue3D"}, {86, u"grSetNodeValue"}, {87, u"grNodeValue"}, {88, u"grNodeColour"},
    {89, u"grText"}, {90, u"grBoundsNotify"}, {91, u"grPie"}, {92, u"grBar"},
    {93, u"grLine"}, {94, u"grPie3D"}, {95, u"grBar3D"}, {96, u"grScatter"},
    {97, u"grLegendNone"}, {98, u"grLegendRight"}, {99, u"grLegendLeft"}, {100, u"grLegendTop"},
    {101, u"grLegendBottom"}, {102, u"grShowValues"}, {103, u"grShowPercent"}, {104, u"grShowLabels"},
    {105, u"grAxisY"}, {106, u"grAxisX"}, {107, u"grCandlestick"}, {108, u"grStockBar"},
    {109, u"grRangeBar"}, {110, u"grStackedBar"}, {111, u"grHorizontal"}, {112, u"grVertical"},
    {113, u"grAxisTitleY"}, {114, u"grAxisTitleX"}, {115, u"grAxisTitleZ"}, {116, u"grConstant116"},
    {117, u"grConstant117"}, {118, u"grConstant118"}, {119, u"grConstant119"}, {120, u"grConstant120"},
    {121, u"grTextsForZero"}, {122, u"grConstant122"}, {123, u"grConstant123"}, {124, u"grConstant124"},
    {125, u"grConstant125"}, {126, u"grConstant126"}, {127, u"grConstant127"}, {128, u"grConstant128"},
    {129, u"grConstant129"}, {130, u"grConstant130"}, {131, u"grConstant131"}, {132, u"grConstant132"},
    {133, u"grConstant133"}, {134, u"grConstant134"}, {135, u"grConstant135"}, {136, u"grConstant136"},
    {137, u"grConstant137"}, {138, u"grConstant138"}, {139, u"grConstant139"}, {140, u"grConstant140"},
    {141, u"grConstant141"}, {142, u"grConstant142"}, {143, u"grConstant143"}, {144, u"grConstant144"},
    {145, u"grConstant145"}, {146, u"grConstant146"}, {147, u"grUnchanged"}, {148, u"grAutomatic"},
    {149, u"grSeriesKind0"}, {150, u"grSeriesKind1"}, {151, u"grSeriesKind2"}, {152, u"grSeriesKind3"},
    {153, u"grSeriesKind4"}, {154, u"grSeriesKind5"}, {155, u"grMarkerCircle"}, {156, u"grMarkerDiamond"},
    {157, u"grMarkerTriangle"}, {158, u"grConstant158"}, {159, u"grConstant159"}, {160, u"grConstant160"},
    {161, u"grConstant161"}, {162, u"grConstant162"}, {163, u"grConstant163"}, {164, u"grConstant164"},
    {165, u"grColourAxis"}, {166, u"grColourAxisFace"}, {167, u"grColourGrid"}, {168, u"grColourGridFace"},
    {169, u"grColourBorder"}, {170, u"grColourLegendBackground"}, {171, u"grColourOutline"}, {172, u"grColourRising"},
    {173, u"grPaletteColour"}, {174, u"grDoughnut"}, {175, u"grHalfPie"}, {176, u"grArea"},
    {177, u"grRadar"}, {178, u"grTextsAutomatic"}, {179, u"grTextsHorizontal"}, {180, u"grTextsVertical"},
    {181, u"grXAxis"}, {182, u"grYAxis"}, {183, u"grAxisMinimum"}, {184, u"grAxisMaximum"},
    {185, u"grAllSeries"}, {186, u"grAllData"}, {187, u"grBubble"}, {188, u"grConstant188"},
    {189, u"grPieSimple"}, {190, u"grFunnel"}, {191, u"grAreaSimple"}, {192, u"grConstant192"},
    {193, u"grConstant193"}, {194, u"grThreeValues"}, {195, u"grZAxis"}, {196, u"grMissingBreaks"},
    {197, u"grMissingSkipped"}, {198, u"grMissingAsZero"}, {199, u"grFontNormal"}, {200, u"grFontUnderline"},
    {201, u"grFontItalic"}, {202, u"grTitleNone"}, {203, u"grTitleTop"}, {204, u"grWaterfall"},
    {205, u"grWaterfallRole0"}, {206, u"grWaterfallRole1"}, {207, u"grWaterfallRole2"}, {208, u"grWaterfallRole3"},
    {209, u"grWaterfallRole4"}, {210, u"grRingTree"}, {211, u"grConstant211"}, {212, u"grDrillDown"},
    {213, u"grRadialLabels"}, {214, u"grConstant214"}, {215, u"grShownLevels"}, {216, u"SeriesColour"},
    {217, u"SeriesName"}, {218, u"SeriesLineWidth"}, {219, u"SeriesAutoRead"}, {220, u"SeriesMinimum"},
    {221, u"SeriesMaximum"}, {222, u"SeriesSourceKind"}, {223, u"SeriesSource"}, {224, u"SeriesSecondaryAxis"},
    {225, u"DonnéeGraphe"}, {226, u"Value"}, {227, u"Colour"},
};
// Adding or dropping an entry without changing kChartNameCount stops the build here. The 227
// entries are 90 functions, 125 constants, 9 properties, 1 type and 2 members. Only the number of
// entries is checked: two swapped entries or a repeated number would still compile, and the lookup
// would then answer with an empty name for them. The order of the table must therefore be kept by
// hand.
static_assert(sizeof kNames / sizeof kNames[0] == kChartNameCount);

}  // namespace

// Turns a one-based number into a name by direct indexing, without a search. The result points to
// static text, so the caller must neither free nor change it, and it stays valid throughout the
// run. Functions are numbered one above their element number: element 59, the hit information, is
// found under 60.
const char16_t* pszChartElementName(uint32_t number) noexcept {
  // Number 60 reads kNames[59], whose own number is 60, and gives grHitInfo. The range test must
  // come first, since number 0 would wrap to a huge unsigned index. The last comparison guards
  // against an entry that stands in the wrong place.
  if (number >= 1 && number <= kChartNameCount && kNames[number - 1].number == number)
    return kNames[number - 1].name.data();  // a literal: terminated
  // Unknown numbers get an empty string and not null, so callers can read the result without a
  // null test.
  return u"";
}

// The span only refers to the bytes and does not own them. Callers may keep it, but must not
// expect a private copy.
std::span<const uint8_t> ChartNamesBlock() noexcept {
  // The first call builds the block, and the language guarantees that this happens once even when
  // several threads arrive together. Since the function is noexcept, an exception leaving the
  // builder would end the program, so a failure has to arrive as an empty vector. Such an empty
  // result is kept too, and later calls do not try again.
  static const std::vector<uint8_t> sealed = CNamesBlockWriter::SealSameInEveryColumn(kChartNameCount, kNames);
  // Converts to a span over the vector's own storage. This stays valid because the vector is
  // static and is not modified after it has been built.
  return sealed;
}

}  // namespace charts
