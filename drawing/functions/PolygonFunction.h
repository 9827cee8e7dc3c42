#pragma once
// The polygon function of the language on the current destination: its
// points given one by one (at most 128) or as an array (at most 1000),
// checked before anything is drawn; a refused list sets error 610005 to
// 610008 on the library's error object and draws nothing.
#include <cstdint>
#include <vector>

#include "drawing/surface/DrawingDescriptors.h"

class CDrawingLibrary;
class IArrayArgument;

inline constexpr uint32_t kMaximumArgumentPoints = 128;
inline constexpr uint32_t kMaximumArrayPoints = 1000;

// One argument of the call as the function reads it: its type code (low
// byte) and its value as an integer; `present` false when it cannot be read.
struct PolygonArgument {
  bool present = false;
  uint32_t typeCode = 0;
  int32_t value = 0;
};

// The points of the separate-arguments form: `count`, then the arguments
// after it (pairs x, y). A count above 128 raises 610007 with the count, a
// missing argument 610007, an x that is not a number 610008 with its
// position (the first after the count is 2); false then.
bool bPointsFromArguments(CDrawingLibrary& library, uint32_t count, const std::vector<PolygonArgument>& arguments,
                          std::vector<DrawPoint>& points) noexcept;
// The points of a language array: one dimension holds x, y pairs, two hold
// a point a row (x and y its first two columns). Another number of
// dimensions, or rows of fewer than two columns, raises 610005; more than
// 1000 points 610007; an element that cannot be read as an integer leaves
// the array's error. False then.
bool bPointsFromArray(CDrawingLibrary& library, IArrayArgument& array, std::vector<DrawPoint>& points) noexcept;

// Drawing the checked points: DrawPolygonFunction (ShapeFunctions.h).
