#include "drawing/functions/PolygonFunction.h"

#include <new>

#include "common/errors/CXError.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/component/DrawingModule.h"

namespace {

constexpr uint32_t kFirstNumericType = 2;
constexpr uint32_t kLastNumericType = 15;

void Raise(CDrawingLibrary& library, uint32_t error, uint32_t parameter) {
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
    if (at + 1 >= arguments.size() || !arguments[at].present || !arguments[at + 1].present) {
      // An argument that could not be read may have left its own error.
      if (!library.pGetError() || !library.pGetError()->bIsError()) Raise(library, kErrorTooManyPoints, count);
      return false;
    }
    const uint32_t type = arguments[at].typeCode & 0xFF;
    if (type < kFirstNumericType || type > kLastNumericType) {
      Raise(library, kErrorPointNotANumber, 2 * (i + 1));
      return false;
    }
    points.push_back({arguments[at].value, arguments[at + 1].value});
  }
  return true;
}

bool bPointsFromArray(CDrawingLibrary& library, uint32_t dimensions, const std::vector<int32_t>& elements,
                      std::vector<DrawPoint>& points) noexcept {
  points.clear();
  if (dimensions != 1 && dimensions != 2) {
    Raise(library, kErrorUnusablePoints, 0);
    return false;
  }
  // One dimension holds x, y pairs; two hold one point a row of two.
  const size_t count = elements.size() / 2;
  if (count > kMaximumArrayPoints) {
    Raise(library, kErrorTooManyPoints, uint32_t(count));
    return false;
  }
  try {
    for (size_t i = 0; i < count; ++i) points.push_back({elements[2 * i], elements[2 * i + 1]});
  } catch (const std::bad_alloc&) {
    Raise(library, kErrorNoPointBuffer, uint32_t(count));
    return false;
  }
  return true;
}
