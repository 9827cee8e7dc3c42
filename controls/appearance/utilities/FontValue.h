#pragma once
// The logical font of a language font value (type 65).
#include "platform/gdi/Records.h"

class CFontDesc;

// Height from the size in points at 96 dots per inch, weight 700 when bold
// else 500; italic, underline and strike-out keep their raw flag bits; the
// face name is cut to 31 characters.
void FontValueToLogFont(const CFontDesc& font, platform::gdi::LogFont* lf) noexcept;
