/*
 * Unpacks the argument slots of the picture calls, hands typed values to the picture operations
 * and stores their outcome as the call's boolean. The template parameters settle at compile time
 * which slots exist or which variant runs, so an optional slot is read only after a test of Count.
 * Resizing also takes an image factory from the library object for the length of the operation. No
 * state is kept here between calls.
 */
#include "drawing/elements/PictureHandlers.h"

#include <cstring>

#include "common/component/ImageInterfaces.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/elements/CallArguments.h"
#include "drawing/functions/PictureOperations.h"

namespace {

template <class T>
T Argument(void** arguments, uint32_t index, T absent = T{}) {
  // A slot is an untyped pointer to the value, so T must match the size of the declared parameter.
  // The index is not checked against the syntax; callers do that with Count.
  T value = absent;
  if (arguments && arguments[index]) std::memcpy(&value, arguments[index], sizeof value);
  return value;
}

IDrawingDestination* Destination(void** arguments, uint32_t index) {
  return Argument<IDrawingDestination*>(arguments, index, nullptr);
}

void Answer(void* call, CComponentBase* library, bool done) {
  if (library) CallArguments(call).ReturnBoolean(done);
}

}  // namespace

template <uint32_t Count>
void AdjustImageHandler(void* call, CComponentBase* library, void** a) {
  // A syntax of four parameters has no slot 4, so the target is then null without a read.
  IDrawingDestination* target = Count > 4 ? Destination(a, 4) : nullptr;
  Answer(call, library,
         bAdjustImage(Destination(a, 0), Argument<int32_t>(a, 1), Argument<int32_t>(a, 2), Argument<int32_t>(a, 3),
                      target));
}

template <uint32_t Place, uint32_t Count>
void AdjustValueHandler(void* call, CComponentBase* library, void** a) {
  int32_t values[3] = {0, 0, 0};
  // The other two values stay 0: with Place 1 and an argument of 30, the operation gets 0, 30, 0.
  values[Place] = Argument<int32_t>(a, 1);
  IDrawingDestination* target = Count > 2 ? Destination(a, 2) : nullptr;
  Answer(call, library, bAdjustImage(Destination(a, 0), values[0], values[1], values[2], target));
}

template <int32_t Direction>
void FlipImageHandler(void* call, CComponentBase* library, void** a) {
  Answer(call, library, bFlipImage(Destination(a, 0), Direction));
}

void AdjustOnceHandler(void* call, CComponentBase* library, void** a) {
  Answer(call, library, bAdjustImageOnce(Destination(a, 0)));
}

template <uint32_t Count>
void ResizeImageHandler(void* call, CComponentBase* library, void** a) {
  // Tested before anything else because the factory comes from the library object.
  if (!library) return;
  const int32_t mode = Count > 3 ? Argument<int32_t>(a, 3, kResizeNone) : kResizeNone;
  CImageFactory* factory = static_cast<CDrawingLibrary*>(library)->pImageFactory();
  const bool resized =
      bResizeImage(factory, Destination(a, 0), Argument<int32_t>(a, 1), Argument<int32_t>(a, 2), mode);
  // The factory is released whether or not the resize succeeded.
  if (factory) factory->Release();
  Answer(call, library, resized);
}

template <bool WithCentre>
void RotateImageHandler(void* call, CComponentBase* library, void** a) {
  std::optional<RotationCentre> centre;
  // Slots 2 and 3 are coordinates only in the syntaxes with a centre; a coordinate left out counts
  // as 0.0.
  if (WithCentre) centre = RotationCentre{Argument<double>(a, 2), Argument<double>(a, 3)};
  Answer(call, library, bRotateImage(Destination(a, 0), Argument<double>(a, 1), centre));
}

// The template bodies are visible only in this source file, so a syntax with another parameter
// count needs its own line here to link.
template void AdjustImageHandler<4>(void*, CComponentBase*, void**);
template void AdjustImageHandler<5>(void*, CComponentBase*, void**);
template void AdjustValueHandler<0, 2>(void*, CComponentBase*, void**);
template void AdjustValueHandler<0, 3>(void*, CComponentBase*, void**);
template void AdjustValueHandler<1, 2>(void*, CComponentBase*, void**);
template void AdjustValueHandler<1, 3>(void*, CComponentBase*, void**);
template void AdjustValueHandler<2, 2>(void*, CComponentBase*, void**);
template void AdjustValueHandler<2, 3>(void*, CComponentBase*, void**);
template void FlipImageHandler<1>(void*, CComponentBase*, void**);
template void FlipImageHandler<2>(void*, CComponentBase*, void**);
template void ResizeImageHandler<3>(void*, CComponentBase*, void**);
template void ResizeImageHandler<4>(void*, CComponentBase*, void**);
template void RotateImageHandler<false>(void*, CComponentBase*, void**);
template void RotateImageHandler<true>(void*, CComponentBase*, void**);
