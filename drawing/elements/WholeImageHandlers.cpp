/*
 * Serves the calls that work on a whole image: saving it in one of four formats and copying it to
 * another destination. The saves share a routine that fetches the name, calls the format's
 * function and stores either bytes or a boolean. The copy fills two rectangles from up to eight
 * optional integers and uses an image factory for the length of the call.
 */
#include "drawing/elements/WholeImageHandlers.h"

#include <cstring>
#include <optional>
#include <string>

#include "common/component/ComponentBase.h"
#include "drawing/elements/CallArguments.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/CopyImageFunction.h"
#include "drawing/functions/SaveFunctions.h"
#include "common/component/ImageInterfaces.h"

namespace {

constexpr uint32_t kNamePosition = 2;

std::optional<int32_t> Int(void** arguments, uint32_t count, uint32_t index) {
  // The count comes first so that a slot the syntax lacks is never touched. The empty result
  // leaves the default to the caller.
  if (index >= count || !arguments || !arguments[index]) return std::nullopt;
  int32_t value;
  std::memcpy(&value, arguments[index], sizeof value);
  return value;
}

// The saves use slot 0; the copy also reads its target from slot 1. A missing slot gives null.
IDrawingDestination* Destination(void** arguments, uint32_t index = 0) {
  IDrawingDestination* destination = nullptr;
  if (arguments && arguments[index]) std::memcpy(&destination, arguments[index], sizeof destination);
  return destination;
}

template <typename Save>
void Run(void* call, CComponentBase* library, void** arguments, Save save) {
  // Nothing is saved without a library object, which supplies the error record passed to the name
  // reading and the save.
  if (!library) return;
  const CallArguments args(call);
  CXError* error = library->pGetError();
  std::u16string name;
  // This position counts from 1, so the name is the argument in slot 1.
  if (!args.bText(kNamePosition, &name, error)) return args.ReturnBoolean(false);
  const SaveAnswer answer = save(Destination(arguments), name, error);
  // An in-memory save returns its bytes here, so the boolean is stored only when there are none.
  if (answer.bytes) return args.ReturnBytes(*answer.bytes);
  args.ReturnBoolean(answer.saved);
}

}  // namespace

template <uint32_t Count>
void SaveBitmapHandler(void* call, CComponentBase* library, void** a) {
  Run(call, library, a, [&](IDrawingDestination* d, const std::u16string& name, CXError* error) {
    return SaveAsBitmap(d, name, Int(a, Count, 2), error);
  });
}

template <uint32_t Count>
void SaveJpegHandler(void* call, CComponentBase* library, void** a) {
  Run(call, library, a, [&](IDrawingDestination* d, const std::u16string& name, CXError* error) {
    // Each option has its own default, so a call may leave out slot 2 and still give slot 3.
    return SaveAsJpeg(d, name, Int(a, Count, 2).value_or(80), Int(a, Count, 3).value_or(0), error);
  });
}

template <uint32_t Count>
void SaveGifHandler(void* call, CComponentBase* library, void** a) {
  Run(call, library, a, [&](IDrawingDestination* d, const std::u16string& name, CXError* error) {
    return SaveAsGif(d, name, Int(a, Count, 2).value_or(256), error);
  });
}

template <uint32_t Count>
void SavePngHandler(void* call, CComponentBase* library, void** a) {
  Run(call, library, a, [&](IDrawingDestination* d, const std::u16string& name, CXError* error) {
    const std::optional<int32_t> colour = Int(a, Count, 2);
    // An omitted colour stays empty instead of becoming 0, which is itself a possible colour
    // value.
    return SaveAsPng(d, name, colour ? std::optional<uint32_t>(uint32_t(*colour)) : std::nullopt, error);
  });
}

template <uint32_t Count>
void CopyImageHandler(void* call, CComponentBase* library, void** a) {
  if (!library) return;
  CopyRects rects;
  for (uint32_t i = 0; i < 8; ++i) {
    // Integers 0 to 3 fill the source rectangle and 4 to 7 the target; i = 5, in slot 7, is the
    // target's y. An omitted one keeps its CopyRects default: with Count 4 only the source's x and
    // y can change, and both sizes stay -1.
    int32_t* place = i < 4 ? &rects.source[i] : &rects.target[i - 4];
    *place = Int(a, Count, 2 + i).value_or(*place);
  }
  CImageFactory* factory = static_cast<CDrawingLibrary*>(library)->pImageFactory();
  const bool copied = bCopyImage(factory, Destination(a, 0), Destination(a, 1), rects);
  // The factory is released after the copy, whatever its result.
  if (factory) factory->Release();
  CallArguments(call).ReturnBoolean(copied);
}

void SaveRefusedHandler(void* call, CComponentBase* library, void**) {
  if (library) CallArguments(call).ReturnBoolean(false);
}

// The instantiations list the parameter counts in use; for the copy they run from 2, no integers,
// to 10, all eight.
template void SaveBitmapHandler<2>(void*, CComponentBase*, void**);
template void SaveBitmapHandler<3>(void*, CComponentBase*, void**);
template void SaveJpegHandler<2>(void*, CComponentBase*, void**);
template void SaveJpegHandler<3>(void*, CComponentBase*, void**);
template void SaveJpegHandler<4>(void*, CComponentBase*, void**);
template void SaveGifHandler<2>(void*, CComponentBase*, void**);
template void SaveGifHandler<3>(void*, CComponentBase*, void**);
template void SavePngHandler<2>(void*, CComponentBase*, void**);
template void SavePngHandler<3>(void*, CComponentBase*, void**);
template void CopyImageHandler<2>(void*, CComponentBase*, void**);
template void CopyImageHandler<3>(void*, CComponentBase*, void**);
template void CopyImageHandler<4>(void*, CComponentBase*, void**);
template void CopyImageHandler<5>(void*, CComponentBase*, void**);
template void CopyImageHandler<6>(void*, CComponentBase*, void**);
template void CopyImageHandler<7>(void*, CComponentBase*, void**);
template void CopyImageHandler<8>(void*, CComponentBase*, void**);
template void CopyImageHandler<9>(void*, CComponentBase*, void**);
template void CopyImageHandler<10>(void*, CComponentBase*, void**);
