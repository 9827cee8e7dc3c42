/*
 * Carries out the image saves by reading the destination, the output name and the format's
 * options, then storing the answer in the call. One shared routine handles what the formats have
 * in common and calls a small function object for the format itself. That object reads the options
 * and supplies the defaults.
 */
#include "drawing/elements/SaveHandlers.h"

#include <cstring>
#include <optional>
#include <string>

#include "common/component/ComponentBase.h"
#include "drawing/elements/CallArguments.h"
#include "drawing/functions/SaveFunctions.h"

namespace {

constexpr uint32_t kNamePosition = 2;

std::optional<int32_t> Int(void** arguments, uint32_t count, uint32_t index) {
  // An empty result lets each format tell an omitted option from a given 0. The count is tested
  // before the slot, because a shorter syntax has no such slot.
  if (index >= count || !arguments || !arguments[index]) return std::nullopt;
  int32_t value;
  std::memcpy(&value, arguments[index], sizeof value);
  return value;
}

IDrawingDestination* Destination(void** arguments) {
  IDrawingDestination* destination = nullptr;
  if (arguments && arguments[0]) std::memcpy(&destination, arguments[0], sizeof destination);
  return destination;
}

template <typename Save>
void Run(void* call, CComponentBase* library, void** arguments, Save save) {
  if (!library) return;
  const CallArguments args(call);
  CXError* error = library->pGetError();
  std::u16string name;
  // Without a readable name the save is not attempted and the call answers false.
  if (!args.bText(kNamePosition, &name, error)) return args.ReturnBoolean(false);
  const SaveAnswer answer = save(Destination(arguments), name, error);
  // Bytes take precedence: when they are present, the saved flag is not consulted.
  if (answer.bytes) return args.ReturnBytes(*answer.bytes);
  args.ReturnBoolean(answer.saved);
}

}  // namespace

template <uint32_t Count>
void SaveBitmapHandler(void* call, CComponentBase* library, void** a) {
  Run(call, library, a, [&](IDrawingDestination* d, const std::u16string& name, CXError* error) {
    // The option is passed on still optional, so the default is left to the save function.
    return SaveAsBitmap(d, name, Int(a, Count, 2), error);
  });
}

template <uint32_t Count>
void SaveJpegHandler(void* call, CComponentBase* library, void** a) {
  Run(call, library, a, [&](IDrawingDestination* d, const std::u16string& name, CXError* error) {
    // With Count 2 both defaults, 80 and 0, apply; with Count 3 slot 2 is read and the last value
    // is still 0. An explicit 0 in slot 2 stays 0.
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
    // The colour is converted to unsigned only when given: -1 becomes 0xFFFFFFFF, which stays
    // distinct from no colour.
    const std::optional<int32_t> colour = Int(a, Count, 2);
    return SaveAsPng(d, name, colour ? std::optional<uint32_t>(uint32_t(*colour)) : std::nullopt, error);
  });
}

void SaveRefusedHandler(void* call, CComponentBase* library, void**) {
  if (library) CallArguments(call).ReturnBoolean(false);
}

// One line for each parameter count in use; the linker finds no other, as the bodies are in this
// source file.
template void SaveBitmapHandler<2>(void*, CComponentBase*, void**);
template void SaveBitmapHandler<3>(void*, CComponentBase*, void**);
template void SaveJpegHandler<2>(void*, CComponentBase*, void**);
template void SaveJpegHandler<3>(void*, CComponentBase*, void**);
template void SaveJpegHandler<4>(void*, CComponentBase*, void**);
template void SaveGifHandler<2>(void*, CComponentBase*, void**);
template void SaveGifHandler<3>(void*, CComponentBase*, void**);
template void SavePngHandler<2>(void*, CComponentBase*, void**);
template void SavePngHandler<3>(void*, CComponentBase*, void**);
