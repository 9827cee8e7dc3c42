#include "drawing/pictures/SaveOptions.h"

namespace {

constexpr int32_t kKindBmp = 1, kKindGif = 3, kKindPng = 8, kKindGifWithTransparency = 100, kKindJpegWithOptions = 101;
constexpr int32_t kDefaultJpegQuality = 80;
constexpr uint32_t kGifTransparentColour = 0xFF00FF;

// The records the kinds read; rewritten on every save of the process.
struct {
  int32_t alpha, transparentGiven;
  uint32_t transparentColour;
  int32_t alphaWord;
} g_png;
struct {
  uint32_t size;
  int32_t quality;
  int32_t flags;
  uint32_t inner;
} g_jpeg;
uint32_t g_gif[2];

}  // namespace

ImageSaveKind SaveKindOf(const PictureSaveOptions& o) noexcept {
  switch (o.format) {
    case kSaveFormatBmp:
      return {kKindBmp, uintptr_t(uint32_t(o.value))};
    case kSaveFormatPng:
      g_png = {1, o.flagA, o.transparentColour, o.valueB};
      return {kKindPng, reinterpret_cast<uintptr_t>(&g_png)};
    case kSaveFormatJpeg:
      // The option object's inner value is not offered: 0.
      g_jpeg = {16, o.value == -1 ? kDefaultJpegQuality : o.value, o.valueC, 0};
      return {kKindJpegWithOptions, reinterpret_cast<uintptr_t>(&g_jpeg)};
    case kSaveFormatGif:
      if (!o.flagA) return {kKindGif, uintptr_t(uint32_t(o.value))};
      g_gif[0] = uint32_t(o.value);
      g_gif[1] = kGifTransparentColour;
      return {kKindGifWithTransparency, reinterpret_cast<uintptr_t>(g_gif)};
    default:
      return {};
  }
}
