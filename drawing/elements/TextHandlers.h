#pragma once
// The handlers of the language's text functions: draw text (x, y, text
// [, colour [, literal]]), set font (face [, size [, style [, angle]]])
// and draw formatted text (x, y, text [, width [, height]]). The templates
// take the syntax's parameter count.
#include <cstdint>

class CComponentBase;

template <uint32_t Count>
void DrawTextHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void SetFontHandler(void* call, CComponentBase* library, void** arguments);
// Set font from a font description value (the machine's stack slot).
void SetFontFromDescriptionHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void FormattedTextHandler(void* call, CComponentBase* library, void** arguments);
