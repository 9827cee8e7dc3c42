#pragma once
// The save options record that callers hand to a picture's saves, and the
// image component's save kind and options it becomes.
#include <cstdint>

// Size-prefixed, 32-bit words in this order.
struct PictureSaveOptions {
  int32_t size = 44;
  int32_t value = -1;  // JPEG quality (-1: 80), GIF colour count, BMP reduction
  uint32_t transparentColour = 0xFF00FF;
  int32_t flagA = 0;
  int32_t valueB = 0;
  int32_t valueC = 0;
  uint32_t jpegOptionObject = 0;
  int32_t format = 0;  // 0 BMP, 1 PNG, 3 JPEG, 4 GIF, 5 multi-page
  int32_t reserved[2] = {};
  uint32_t extraObject = 0;
};
static_assert(sizeof(PictureSaveOptions) == 44);

inline constexpr int32_t kSaveFormatBmp = 0;
inline constexpr int32_t kSaveFormatPng = 1;
inline constexpr int32_t kSaveFormatJpeg = 3;
inline constexpr int32_t kSaveFormatGif = 4;
inline constexpr int32_t kSaveFormatMultiPage = 5;

// The image component's save kind (0: refused) and its option word: a
// plain value or the address of a record rewritten on every save.
struct ImageSaveKind {
  int32_t kind = 0;
  uintptr_t options = 0;
};
// `options` holds at least the words up to the format (callers check).
ImageSaveKind SaveKindOf(const PictureSaveOptions& options) noexcept;
