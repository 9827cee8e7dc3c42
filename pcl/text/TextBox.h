#pragma once
// The text of a page item, measured or drawn into its box: the text is
// broken into lines of code-page runs and its first line is drawn at the
// box's top left, segment by segment, cut at the box's right edge.
#include <cstdint>

#include "platform/gdi/Records.h"

enum TextBoxMode : int32_t { kTextBoxDraw = 0, kTextBoxMeasure = 1 };

// Measuring keeps the box's left and top and sets its right and bottom to
// the text's extent (answers 0); drawing answers the text's character
// count. The caller sets the target's background mode and text colour.
int32_t nDrawTextBox(const char16_t* text, platform::gdi::Hdc dc, platform::gdi::Hgdi font,
                     platform::gdi::Rect* box, int32_t mode) noexcept;
