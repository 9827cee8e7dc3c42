#pragma once
// The image of a page drawn at the left of its caption's rectangle, in the
// middle of its height; the rectangle left for the caption's text.
#include "platform/ui/Types.h"

class CImageInterface;
class CPaintContext;

platform::ui::Rect DrawPageImage(CPaintContext& context, CImageInterface* image, const platform::ui::Rect& caption) noexcept;
