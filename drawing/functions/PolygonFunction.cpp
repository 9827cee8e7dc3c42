/*
 * Turns the two argument forms of a polygon into one list of points, without drawing it. Both
 * readers clear the list, hold the count against their limit before reserving memory, and then
 * read pair by pair. The answer has to be checked before the list is used, since a refused
 * argument list can leave the points read so far in it.
 */
#include "drawing/functions/PolygonFunction.h"

#include <new>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/component/DrawingModule.h"

namespace {

constexpr uint32_t kFirstNumericType = 2;
constexpr uint32_t kLastNumericType = 15;

void Raise(CDrawingLibrary& library, uint32_t error, uint32_t parameter) {
  // Without an error object nothing is recorded, and the caller's false is the only sign of the
  // refusal.
  if (CXError* errors = library.pGetError()) errors->SetError(DrawingModuleInfo(), error, parameter);
}

}  // namespace

bool bPointsFromArguments(CDrawingLibrary& library, uint32_t count, const std::vector<PolygonArgument>& arguments,
                          std::vector<DrawPoint>& points) noexcept {
  points.clear();
  if (count > kMaximumArgumentPoints) {
    Raise(library, kErrorTooManyPoints, count);
    return false;
  }
  try {
    points.reserve(count);
  } catch (const std::bad_alloc&) {
    Raise(library, kErrorNoPointBuffer, count);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 2 * size_t(i);
    // Point i needs arguments 2i and 2i + 1: with a count of 3 and five arguments, the third point
    // asks for index 5 and is refused.
    if (at + 1 >= arguments.size() || !arguments[at].present || !arguments[at + 1].present) {
      // An argument that could not be read may have left its own error.
      if (!library.pGetError() || !library.pGetError()->bIsError()) Raise(library, kErrorTooManyPoints, count);
      return false;
    }
    const uint32_t type = arguments[at].typeCode & 0xFF;
    if (type < kFirstNumericType || type > kLastNumericType) {
      // For the second point, i = 1, this reports 4: the count is 1 and the first pair 2 and 3.
      Raise(library, kErrorPointNotANumber, 2 * (i + 1));
      return false;
    }
    points.push_back({arguments[at].value, arguments[at + 1].value});
  }
  return true;
}

bool bPointsFromArray(CDrawingLibrary& library, IArrayArgument& array, std::vector<DrawPoint>& points) noexcept {
  points.clear();
  const int32_t dimensions = array.nDimensionCount();
  // A single dimension is treated as rows of two, so one loop serves both forms. Columns after the
  // second are skipped: with rows of 3, point 2 is read at 6 and 7.
  const int32_t rowLength = dimensions == 1 ? 2 : array.nDimensionSize(1);
  if ((dimensions != 1 && dimensions != 2) || rowLength < 2) {
    Raise(library, kErrorUnusablePoints, 0);
    return false;
  }
  // An odd last element is dropped: 7 elements give 3 points.
  const uint32_t count = dimensions == 1 ? uint32_t(array.nElementCount()) / 2 : uint32_t(array.nDimensionSize(0));
  if (count > kMaximumArrayPoints) {
    Raise(library, kErrorTooManyPoints, count);
    return false;
  }
  try {
    points.reserve(count);
  } catch (const std::bad_alloc&) {
    Raise(library, kErrorNoPointBuffer, count);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t at = int32_t(i) * rowLength;
    DrawPoint point{};
    if (!array.bElementInteger(at, &point.x, library.pGetError()) ||
        !array.bElementInteger(at + 1, &point.y, library.pGetError())) {
      // The element read was handed the error object itself, so nothing is raised here.
      points.clear();
      return false;
    }
    points.push_back(point);
  }
  return true;
}
