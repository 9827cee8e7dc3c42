/*
 * Turns calls of the drawing functions, whose arguments arrive as an array of untyped pointers,
 * into typed calls on the library object or on the free drawing functions. Int, Colour and
 * Destination read the arguments and put a default in place of a missing one, so one template body
 * serves the short and the long syntaxes of a function. A handler given no library object returns
 * without drawing. The current destination lives in the library object; nothing is kept here
 * between calls.
 */
#include "drawing/elements/DrawingHandlers.h"

#include <cstring>
#include <vector>

#include "common/component/ArrayArgumentFace.h"
#include "common/component/DrawingInterfaces.h"
#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/GradientFunction.h"
#include "drawing/functions/PixelFunctions.h"
#include "drawing/functions/PolygonFunction.h"
#include "drawing/functions/ShapeFunctions.h"

namespace {

// Argument `index` of a syntax of `count` parameters as an integer; the
// default when the syntax has fewer or the call left it out.
int32_t Int(void** arguments, uint32_t count, uint32_t index, int32_t fallback) {
  // The range test comes first because the array has one pointer per declared parameter: index 5
  // of a four-parameter syntax would lie past its end.
  if (index >= count || !arguments || !arguments[index]) return fallback;
  int32_t value;
  // Copied bytewise, since nothing is known here about the alignment of an untyped argument.
  std::memcpy(&value, arguments[index], sizeof value);
  return value;
}

uint32_t Colour(void** arguments, uint32_t count, uint32_t index) {
  // kOmitted goes through int32_t and back, which keeps its 32 bits, so a left-out colour reaches
  // the drawing function as exactly kOmitted.
  return uint32_t(Int(arguments, count, index, int32_t(kOmitted)));
}

// A destination passed by reference: the argument holds its address.
IDrawingDestination* Destination(void** arguments, uint32_t index) {
  // No count is tested here, so the syntax must declare a parameter at `index`; the callers ask
  // for index 0 of syntaxes that have one.
  if (!arguments || !arguments[index]) return nullptr;
  IDrawingDestination* destination;
  std::memcpy(&destination, arguments[index], sizeof destination);
  return destination;
}

// An unchecked downcast: the object handed to a handler must really be a CDrawingLibrary.
CDrawingLibrary* Library(CComponentBase* library) { return static_cast<CDrawingLibrary*>(library); }

}  // namespace

void EndDrawingHandler(void*, CComponentBase* library, void**) {
  if (library) Library(library)->EndDrawing(nullptr);
}

// A left-out argument is read as nullptr, which makes this the same call as EndDrawingHandler's.
void EndDrawingOnHandler(void*, CComponentBase* library, void** arguments) {
  if (library) Library(library)->EndDrawing(Destination(arguments, 0));
}

template <uint32_t Count>
void BeginDrawingHandler(void*, CComponentBase* library, void** arguments) {
  if (library) Library(library)->BeginDrawing(Destination(arguments, 0), uint32_t(Int(arguments, Count, 1, 0)));
}

void RasterModeHandler(void*, CComponentBase* library, void** arguments) {
  if (library) Library(library)->SetRasterMode(Int(arguments, 1, 0, kRasterCopy));
}

template <uint32_t Count>
void LineHandler(void*, CComponentBase* library, void** a) {
  // With Count 4 the colour falls back to kOmitted and the last value to 1; Count 5 reads the
  // colour, Count 6 both.
  if (library)
    DrawLineFunction(*Library(library), Int(a, Count, 0, 0), Int(a, Count, 1, 0), Int(a, Count, 2, 0),
                     Int(a, Count, 3, 0), Colour(a, Count, 4), Int(a, Count, 5, 1));
}

template <uint32_t Count>
void PointHandler(void*, CComponentBase* library, void** a) {
  if (library)
    DrawPointFunction(*Library(library), Int(a, Count, 0, 0), Int(a, Count, 1, 0), Colour(a, Count, 2),
                      Int(a, Count, 3, 255));
}

template <uint32_t Count>
void PenHandler(void*, CComponentBase* library, void** a) {
  if (library)
    SetPenFunction(*Library(library), Colour(a, Count, 0), Int(a, Count, 1, 0), Int(a, Count, 2, 1),
                   Int(a, Count, 3, 255));
}

template <uint32_t Count>
void BrushHandler(void*, CComponentBase* library, void** a) {
  if (library) SetBrushFunction(*Library(library), Colour(a, Count, 0), Int(a, Count, 1, 0), Int(a, Count, 3, 255));
}

template <uint32_t Count>
void RectangleHandler(void*, CComponentBase* library, void** a) {
  // Four parameters pass kOmitted for both colours, five only for the second. The ellipse works
  // the same way.
  if (library)
    DrawRectangleFunction(*Library(library), Int(a, Count, 0, 0), Int(a, Count, 1, 0), Int(a, Count, 2, 0),
                          Int(a, Count, 3, 0), Colour(a, Count, 4), Colour(a, Count, 5));
}

template <uint32_t Count>
void EllipseHandler(void*, CComponentBase* library, void** a) {
  if (library)
    DrawEllipseFunction(*Library(library), Int(a, Count, 0, 0), Int(a, Count, 1, 0), Int(a, Count, 2, 0),
                        Int(a, Count, 3, 0), Colour(a, Count, 4), Colour(a, Count, 5));
}

template <uint32_t Count>
void GradientHandler(void*, CComponentBase* library, void** a) {
  if (!library) return;
  GradientArguments gradient;
  gradient.x1 = Int(a, Count, 0, 0);
  gradient.y1 = Int(a, Count, 1, 0);
  gradient.x2 = Int(a, Count, 2, 0);
  gradient.y2 = Int(a, Count, 3, 0);
  gradient.colour1 = Colour(a, Count, 4);
  gradient.colour2 = Colour(a, Count, 5);
  gradient.angle = Int(a, Count, 6, 0);
  // The middle colours fall back to -1, which is 0xFFFFFFFF once unsigned, rather than going
  // through Colour. Each is followed by its position, so GradientHandler<8> reads middle1 and
  // leaves position1 at -1.
  gradient.middle1 = uint32_t(Int(a, Count, 7, -1));
  gradient.position1 = Int(a, Count, 8, -1);
  gradient.middle2 = uint32_t(Int(a, Count, 9, -1));
  gradient.position2 = Int(a, Count, 10, -1);
  DrawGradientFunction(*Library(library), gradient);
}

void SegmentHandler(void*, CComponentBase* library, void**) {
  if (library) DrawSegmentFunction(*Library(library));
}

template <uint32_t Count>
void PolygonArrayHandler(void*, CComponentBase* library, void** arguments) {
  // The destination is tested before the array is read, so no points are gathered when there is
  // nothing to draw on.
  if (!library || !arguments || !arguments[0] || !Library(library)->pDestination()) return;
  std::vector<DrawPoint> points;
  // Here the argument pointer is itself the array object, whereas a destination's argument holds
  // the object's address. A failed conversion ends the call with nothing drawn.
  if (!bPointsFromArray(*Library(library), *static_cast<IArrayArgument*>(arguments[0]), points)) return;
  DrawPolygonFunction(*Library(library), points, Colour(arguments, Count, 1), Colour(arguments, Count, 2));
}

void FillAreaHandler(void*, CComponentBase* library, void**) {
  if (library) FillAreaFunction(Library(library)->pDestination());
}

// The element tables use this for ending a drawing on an object of another kind and for element
// 43.
void NothingHandler(void*, CComponentBase*, void**) {}

// The header only declares the templates and their bodies are here, so each count the element
// tables name needs its line below; a syntax with a new count does not link without one.
template void BeginDrawingHandler<1>(void*, CComponentBase*, void**);
template void BeginDrawingHandler<2>(void*, CComponentBase*, void**);
template void LineHandler<4>(void*, CComponentBase*, void**);
template void LineHandler<5>(void*, CComponentBase*, void**);
template void LineHandler<6>(void*, CComponentBase*, void**);
template void PointHandler<2>(void*, CComponentBase*, void**);
template void PointHandler<3>(void*, CComponentBase*, void**);
template void PointHandler<4>(void*, CComponentBase*, void**);
template void PenHandler<1>(void*, CComponentBase*, void**);
template void PenHandler<2>(void*, CComponentBase*, void**);
template void PenHandler<3>(void*, CComponentBase*, void**);
template void PenHandler<4>(void*, CComponentBase*, void**);
template void BrushHandler<1>(void*, CComponentBase*, void**);
template void BrushHandler<2>(void*, CComponentBase*, void**);
template void BrushHandler<3>(void*, CComponentBase*, void**);
template void BrushHandler<4>(void*, CComponentBase*, void**);
template void RectangleHandler<4>(void*, CComponentBase*, void**);
template void RectangleHandler<5>(void*, CComponentBase*, void**);
template void RectangleHandler<6>(void*, CComponentBase*, void**);
template void EllipseHandler<4>(void*, CComponentBase*, void**);
template void EllipseHandler<5>(void*, CComponentBase*, void**);
template void EllipseHandler<6>(void*, CComponentBase*, void**);
template void PolygonArrayHandler<1>(void*, CComponentBase*, void**);
template void PolygonArrayHandler<2>(void*, CComponentBase*, void**);
template void PolygonArrayHandler<3>(void*, CComponentBase*, void**);
template void GradientHandler<6>(void*, CComponentBase*, void**);
template void GradientHandler<7>(void*, CComponentBase*, void**);
template void GradientHandler<8>(void*, CComponentBase*, void**);
template void GradientHandler<9>(void*, CComponentBase*, void**);
template void GradientHandler<10>(void*, CComponentBase*, void**);
template void GradientHandler<11>(void*, CComponentBase*, void**);
