#pragma once
// The text routine of the page's text: it measures and draws text on a
// device context with the rules of the platform's DrawTextEx, and measures
// a run of characters with its tabs expanded.
#include <cstdint>

#include "platform/gdi/Records.h"

// The parameter record of the text routine (20 bytes).
struct DrawTextParams {
  uint32_t cbSize = 20;
  int32_t iTabLength = 8;
  int32_t iLeftMargin = 0;
  int32_t iRightMargin = 0;
  uint32_t uiLengthDrawn = 0;
};

// The flag sets the text box uses: measuring, and counting what fits.
inline constexpr uint32_t kMeasureTextFlags = 0x2CF0;
inline constexpr uint32_t kCountTextFlags = 0x8F0;
// The characters of a line the routine measures and draws; the rest of a
// longer line is used up unseen.
inline constexpr int32_t kTextLineLimit = 1024;

// Measures (DT_CALCRECT: the rectangle's right and bottom are set) or draws
// the text (length -1: up to its terminator) into the rectangle; answers
// the height of its lines, 0 on error. The record, when given, supplies the
// tab length and margins and receives the characters used.
int32_t nDrawTextEx(platform::gdi::Hdc dc, const char16_t* text, int32_t length, platform::gdi::Rect* rect,
                    uint32_t format, DrawTextParams* params) noexcept;

// The width of the first count characters (tabs at every 8 average
// character widths) in the low 16 bits and the font's character height in
// the high 16 bits; a count below 1 measures 0.
uint32_t nTextExtentTabbed(platform::gdi::Hdc dc, const char16_t* text, int32_t count) noexcept;
// The same width whole: the text box measures with it, so that a text
// wider than 65535 dots is not taken for a narrow one.
int32_t nTabbedWidth(platform::gdi::Hdc dc, const char16_t* text, int32_t count) noexcept;
