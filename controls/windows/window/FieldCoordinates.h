#pragma once
// Rectangles from one field's coordinates into another's.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;

// Where a field's coordinates start: the client origin of its own window,
// its position in its parent window, or the client origin of that parent.
enum FieldOrigin : int32_t { kOwnClientOrigin = 0, kPositionInParent = 1, kParentClientOrigin = 2 };

// Moves `rect` from a's coordinates (of origin kind aKind) into b's. An
// unknown kind of a leaves the rectangle where it stands before b's origin
// is taken off; an unknown kind of b stops there. For b's own client origin
// the distance between b's recorded position and where its window stands
// now counts too.
void ConvertFieldRect(platform::ui::Rect* rect, CField* a, int32_t aKind, CField* b, int32_t bKind) noexcept;
