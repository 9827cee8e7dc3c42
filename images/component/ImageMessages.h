#pragma once
// The texts of this component's messages that the image library shows: the
// names of the picture formats, the information texts and the detail of a
// file that gave no picture; and the component's message table, where its
// error objects find these texts.
#include <cstdint>
#include <string>

#include "common/component/MessageTable.h"

enum ImageMessage : uint32_t {
  kMessageFilterTitle = 627,
  kMessageJpegName = 1081,
  kMessageIconName = 1085,
  kMessageBmpName = 1086,
  kMessageGifName = 1087,
  kMessageJpegInfo = 1092,  // (format name, width, height, bits per pixel)
  kMessageNoInfo = 1093,
  kMessagePngName = 3590,
  kMessageReducedFilterTitle = 3806,
  kMessageNoImageRead = 4663,      // the text of error 250004
  kMessageFileGaveNoImage = 4684,  // (path)
};

// The message's text; an empty text for a number this component lacks.
const char16_t* ImageMessageText(uint32_t number) noexcept;
// The message's text with its inserts (%1 a wide text, %n!d! a number).
std::u16string FormatImageMessage(uint32_t number, ...) noexcept;
// A picture's description: its format name (the text of `formatName`),
// width, height and bits per pixel, tab-separated.
std::u16string DescribePicture(uint32_t formatName, int32_t width, int32_t height, int32_t bits) noexcept;

// The table, built on first use; it lives as long as the library.
const CMessageTable& ImageMessageTable() noexcept;
// The message lookup of the component's module descriptor.
bool bLookUpImageMessage(MessageLookup* request) noexcept;
