/*
 * Answers the colour and opacity queries by passing a destination and a point to a query function
 * and returning its integer. The four handlers differ only in the query and in whether the
 * destination is an argument or the library's current one. They share one routine, which shifts
 * the point's slots accordingly.
 */
#include "drawing/elements/PixelHandlers.h"

#include <cstring>

#include "drawing/component/DrawingLibrary.h"
#include "drawing/elements/CallArguments.h"
#include "drawing/functions/PixelFunctions.h"

namespace {

int32_t Int(void** arguments, uint32_t index) {
  // A coordinate left out counts as 0.
  int32_t value = 0;
  if (arguments && arguments[index]) std::memcpy(&value, arguments[index], sizeof value);
  return value;
}

IDrawingDestination* Destination(void** arguments) {
  IDrawingDestination* destination = nullptr;
  if (arguments && arguments[0]) std::memcpy(&destination, arguments[0], sizeof destination);
  return destination;
}

using Query = int32_t (*)(IDrawingDestination*, int32_t, int32_t) noexcept;

// The given destination with the point after it, or the current one.
void Answer(void* call, CComponentBase* library, void** arguments, bool withDestination, Query query) {
  if (!library) return;
  // With a destination, x and y are in slots 1 and 2; without one, in slots 0 and 1. The
  // destination may be null and is passed to the query as it is.
  const uint32_t first = withDestination ? 1 : 0;
  IDrawingDestination* destination =
      withDestination ? Destination(arguments) : static_cast<CDrawingLibrary*>(library)->pDestination();
  CallArguments(call).ReturnInteger(query(destination, Int(arguments, first), Int(arguments, first + 1)));
}

}  // namespace

void PixelColourHandler(void* call, CComponentBase* library, void** a) { Answer(call, library, a, true, nPixelColour); }
void PixelColourHereHandler(void* call, CComponentBase* library, void** a) {
  Answer(call, library, a, false, nPixelColour);
}
void PixelOpacityHandler(void* call, CComponentBase* library, void** a) { Answer(call, library, a, true, nPixelOpacity); }
void PixelOpacityHereHandler(void* call, CComponentBase* library, void** a) {
  Answer(call, library, a, false, nPixelOpacity);
}
