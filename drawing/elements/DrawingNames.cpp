#include "drawing/elements/DrawingNames.h"

#include <string_view>
#include <vector>

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint8_t kFrontMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'S', 0x01};
constexpr uint8_t kBackMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'N', 'D'};

struct Name {
  uint32_t number;
  std::u16string_view name;  // the same in every column
};

// Functions 1-47, constants 48-69, colour properties 81-88, palette element 100.
constexpr Name kNames[] = {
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
    {81, u"Red"},              {82, u"Green"},           {83, u"Blue"},            {84, u"Alpha"},
    {85, u"Hue"},              {86, u"Saturation"},      {87, u"Lightness"},       {88, u"Value"},
    {100, u"Element"},
};

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> BuildOpened() {
  std::vector<uint8_t> head(4 + 4 * kDrawingNameCount);
  std::vector<uint8_t> data;
  PutU32(head, 0, kDrawingNameCount);
  size_t next = 0;
  for (uint32_t number = 1; number <= kDrawingNameCount; ++number) {
    PutU32(head, 4 * number, uint32_t(data.size()));
    if (next < std::size(kNames) && kNames[next].number == number) {
      for (uint8_t column = 1; column <= 3; ++column) {
        data.insert(data.end(), {column, column, column, 0});
        for (char16_t unit : kNames[next].name) data.insert(data.end(), {uint8_t(unit), uint8_t(unit >> 8)});
        data.insert(data.end(), {0, 0});
      }
      ++next;
    }
    data.push_back(0);
  }
  head.insert(head.end(), data.begin(), data.end());
  return head;
}

std::vector<uint8_t> BuildSealed() {
  const std::vector<uint8_t> opened = BuildOpened();
  CBinaryStream stream;
  if (!stream.Init(1, 0, 0, 0, nullptr) || !stream.WriteBytes(opened.data(), uint32_t(opened.size())) ||
      !stream.Encode())
    return {};
  std::vector<uint8_t> sealed(kFrontMarker, kFrontMarker + 8);
  sealed.resize(12);
  PutU32(sealed, 8, stream.nSize());
  sealed.insert(sealed.end(), stream.pData(), stream.pData() + stream.nSize());
  sealed.insert(sealed.end(), kBackMarker, kBackMarker + 8);
  return sealed;
}

}  // namespace

std::span<const uint8_t> DrawingNamesBlock() noexcept {
  static const std::vector<uint8_t> sealed = [] {
    try {
      return BuildSealed();
    } catch (...) {
      return std::vector<uint8_t>{};
    }
  }();
  return sealed;
}
