/*
 * Draws a polygon whose points are passed as separate arguments, so their number is known only
 * from the first one. The handler reads the count, gathers the coordinates with their type codes,
 * has them turned into points, then looks for two colours behind them. Drawing happens only if the
 * point conversion succeeds.
 */
#include "drawing/elements/PolygonHandler.h"

#include <vector>

#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/elements/CallArguments.h"
#include "drawing/functions/PolygonFunction.h"
#include "drawing/functions/ShapeFunctions.h"

namespace {

constexpr uint32_t kFirstNumericType = 2;
constexpr uint32_t kLastNumericType = 15;

bool bNumeric(uint32_t type) noexcept {
  // Only the low byte of the code holds the type; the bits above it are ignored.
  return (type & 0xFF) >= kFirstNumericType && (type & 0xFF) <= kLastNumericType;
}

// The argument as the point reader takes it: a number is converted, any
// other type is passed on with its code for the reader to refuse.
PolygonArgument Read(const CallArguments& call, uint32_t position, CXError* error) {
  PolygonArgument argument;
  // A position past the end of the call gives a default argument and is not looked up in the
  // context.
  if (position > call.nCount()) return argument;
  argument.typeCode = call.nTypeCode(position);
  // A numeric argument counts as present only if its conversion succeeds; a non-numeric one is
  // marked present without being converted.
  argument.present = !bNumeric(argument.typeCode) || call.bInteger(position, &argument.value, error);
  return argument;
}

// A trailing colour: a boolean, unsigned or integer argument; else omitted.
uint32_t Colour(const CallArguments& call, uint32_t position, CXError* error) {
  // Past the last argument the type is 0, which matches none of the accepted codes, so the colour
  // is omitted. A failed conversion ends the same way.
  const uint32_t type = position <= call.nCount() ? call.nTypeCode(position) & 0xFF : 0;
  int32_t value = 0;
  if ((type == 1 || type == 4 || type == 8) && call.bInteger(position, &value, error)) return uint32_t(value);
  return kOmitted;
}

}  // namespace

void PolygonArgumentsHandler(void* callRecord, CComponentBase* component, void**) {
  if (!component) return;
  CDrawingLibrary& library = *static_cast<CDrawingLibrary*>(component);
  const CallArguments call(callRecord);
  int32_t given = 0;
  if (!library.pDestination() || !call.bInteger(1, &given, library.pGetError())) return;
  // A negative count becomes a very large unsigned number, fails the limit below and reaches the
  // point conversion with an empty list.
  const uint32_t count = uint32_t(given);
  std::vector<PolygonArgument> arguments;
  std::vector<DrawPoint> points;
  if (count <= kMaximumArgumentPoints) {
    // For three points, positions 2 to 7 hold x and y in turn, the fill colour is at 8 and the
    // line colour at 9.
    for (uint32_t position = 2; position < 2 + 2 * count; ++position)
      arguments.push_back(Read(call, position, library.pGetError()));
  }
  if (!bPointsFromArguments(library, count, arguments, points)) return;
  const uint32_t fill = Colour(call, 2 * count + 2, library.pGetError());
  const uint32_t line = Colour(call, 2 * count + 3, library.pGetError());
  DrawPolygonFunction(library, points, fill, line);
}
