/*
 * Keeps the names of the component's functions, constants and types by number and seals them into
 * one block on first use. The numbers tie this list to the element records: a function record
 * carries its position plus one, so 10 has to remain DrawLine, and the constants run on from 48.
 * Numbers may be skipped, as 70 to 79 and 89 to 98 are. The highest number in use, 100, equals
 * kDrawingNameCount, which has to grow if a higher one is added.
 */
#include "drawing/elements/DrawingNames.h"

#include <vector>

#include "common/component/NamesBlockWriter.h"

namespace {

// Functions 1-47, constants 48-69, the colour type 80 and its properties
// 81-88, the palette type 99 and its element 100.
constexpr CNumberedName kNames[] = {
    {1, u"ImageToPixels"},     {2, u"ColourFromValue"},  {3, u"ColourMix"},        {4, u"ColourShade"},
    {5, u"ColourLighten"},     {6, u"ImageBlend"},       {7, u"ColourDarken"},     {8, u"BeginDrawing"},
    {9, u"EndDrawing"},        {10, u"DrawLine"},        {11, u"DrawPoint"},       {12, u"SetPen"},
    {13, u"SetBrush"},         {14, u"DrawRectangle"},   {15, u"DrawEllipse"},     {16, u"DrawSegmentA"},
    {17, u"DrawSegmentB"},     {18, u"DrawSegmentOutline"}, {19, u"FillArea"},      {20, u"DrawText"},
    {21, u"DrawPolygon"},      {22, u"SetFont"},         {23, u"SetRasterMode"},   {24, u"DrawGradient"},
    {25, u"SaveAsBitmap"},     {26, u"SaveAsJpeg"},      {27, u"SaveAsGif"},       {28, u"SaveAsPng"},
    {29, u"AdjustImage"},      {30, u"ResizeImage"},     {31, u"FlipImage"},       {32, u"MirrorImage"},
    {33, u"RotateImage"},      {34, u"AdjustOnce"},      {35, u"AdjustFirst"},     {36, u"AdjustSecond"},
    {37, u"AdjustThird"},      {38, u"PixelColour"},     {39, u"PixelOpacity"},    {40, u"NewColour"},
    {41, u"ColourFromObject"}, {42, u"ColourFromContext"}, {43, u"SetImageOption"}, {44, u"CopyImage"},
    {45, u"SaveAsIcon"},       {46, u"SaveAsTiff"},      {47, u"DrawFormattedText"},
    {48, u"pixRed"},           {49, u"pixGreen"},        {50, u"pixBlue"},         {51, u"pixAll"},
    {52, u"pixGrey"},          {53, u"drwConstant53"},   {54, u"drwConstant54"},   {55, u"drwConstant55"},
    {56, u"drwConstant56"},    {57, u"drwConstant57"},   {58, u"drwConstant58"},   {59, u"resizeMode4"},
    {60, u"resizeInside"},     {61, u"resizeMode6"},     {62, u"resizeCovering"},  {63, u"drwConstant63"},
    {64, u"drwConstant64"},    {65, u"drwConstant65"},   {66, u"drwConstant66"},   {67, u"resizeFlag"},
    {68, u"drwConstant68"},    {69, u"drwConstant69"},
    {80, u"Couleur"},          {81, u"Red"},              {82, u"Green"},           {83, u"Blue"},            {84, u"Alpha"},
    {85, u"Hue"},              {86, u"Saturation"},      {87, u"Lightness"},       {88, u"Value"},
    {99, u"Palette"},          {100, u"Element"},
};

}  // namespace

std::span<const uint8_t> DrawingNamesBlock() noexcept {
  // The first caller fills the static, and it lives until the program or library ends, so the
  // returned span stays valid that long. The names are given once and serve all columns of the
  // block.
  static const std::vector<uint8_t> sealed = CNamesBlockWriter::SealSameInEveryColumn(kDrawingNameCount, kNames);
  return sealed;
}
