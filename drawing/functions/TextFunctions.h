#pragma once
// The language's text functions on the current destination: a line of
// text at a point, the destination's current font,. Without a current destination
// they do nothing. An argument left out is the omitted marker (kOmitted).
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/surface/DrawingDescriptors.h"
#include "platform/gdi/Records.h"

class CDrawingLibrary;
class CFontDesc;

// Style bits of a font request.
enum FontStyle : int32_t {
  kFontUnderline = 2,
  kFontItalic = 4,
  kFontBold = 8,
  kFontStrikeOut = 16,
};

struct FontRequest {
  std::u16string_view face;
  int32_t size = 12;  // points
  int32_t style = 0;
  int32_t angle = 0;  // degrees
};

// The platform font of a request: its height in pixels at 96 per inch
// (doubled for a machine that draws at double size), quality 3 for a
// destination that keeps an alpha channel.
platform::gdi::LogFont LogFontOfRequest(const FontRequest& request, bool doubled, bool keepsAlpha) noexcept;
// The part of a text drawn on one line: up to its first line feed, without
// a carriage return just before it, at most `limit` characters.
std::u16string_view FirstLine(std::u16string_view text, size_t limit) noexcept;
// The format of a text call: top left, several lines, no clip.
TextFormatDesc TextFormatOfCall(uint32_t colour, uint32_t alpha, bool literal) noexcept;

void DrawTextFunction(CDrawingLibrary& library, int32_t x, int32_t y, const char16_t* text, uint32_t colour,
                      bool literal) noexcept;
void SetFontFunction(CDrawingLibrary& library, const FontRequest& request) noexcept;
// The platform font of a font description value: its face (31 characters
// at most), style bits, size rounded to pixels and character set.
platform::gdi::LogFont LogFontOfDescription(const CFontDesc& description, bool keepsAlpha) noexcept;
// The font of a font description value; a description with a colour also
// sets the pen, so that text drawn without a colour takes it.
void SetFontFunction(CDrawingLibrary& library, const CFontDesc& description) noexcept;
