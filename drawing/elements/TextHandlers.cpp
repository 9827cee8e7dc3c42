/*
 * Turns the argument slots of the text calls into typed values with defaults and passes them to
 * the drawing and font functions. The parameter count limits which slots are read, so one template
 * covers the short and long syntaxes. A font can also come from a description held in a stack
 * entry, which is checked for its kind first. These handlers store no result in the call.
 */
#include "drawing/elements/TextHandlers.h"

#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/FormattedText.h"
#include "drawing/functions/TextFunctions.h"
#include "vm/types/state/StackEntry.h"

namespace {

// Argument `index` of a syntax of `count` parameters; the default when the
// syntax has fewer or the call left it out.
template <typename Value>
Value Read(void** arguments, uint32_t count, uint32_t index, Value fallback) {
  // Value is deduced from the fallback, so the fallback's type also decides how many bytes are
  // copied from the slot. Changing a literal from 0 to 0.0 would read eight bytes instead of four.
  if (index >= count || !arguments || !arguments[index]) return fallback;
  Value value;
  std::memcpy(&value, arguments[index], sizeof value);
  return value;
}

const char16_t* Text(void** arguments, uint32_t count, uint32_t index) {
  return Read<const char16_t*>(arguments, count, index, nullptr);
}

CDrawingLibrary* Library(CComponentBase* library) { return static_cast<CDrawingLibrary*>(library); }

}  // namespace

template <uint32_t Count>
void DrawTextHandler(void*, CComponentBase* library, void** a) {
  // With Count 3 the colour is kOmitted and the last value 1, so the literal flag is true unless
  // the call gives 0.
  if (library)
    DrawTextFunction(*Library(library), Read(a, Count, 0, 0), Read(a, Count, 1, 0), Text(a, Count, 2),
                     Read(a, Count, 3, kOmitted), Read(a, Count, 4, 1) != 0);
}

template <uint32_t Count>
void SetFontHandler(void*, CComponentBase* library, void** a) {
  if (!library) return;
  // A face left out is null and becomes an empty name; size, style and angle fall back to 12, 0
  // and 0.
  const char16_t* face = Text(a, Count, 0);
  SetFontFunction(*Library(library),
                  FontRequest{face ? face : u"", Read(a, Count, 1, 12), Read(a, Count, 2, 0), Read(a, Count, 3, 0)});
}

void SetFontFromDescriptionHandler(void*, CComponentBase* library, void** a) {
  // Here the slot is the stack entry itself, so its kind can be tested before its value is taken
  // as a font description.
  auto* slot = a ? static_cast<CStackEntry*>(a[0]) : nullptr;
  if (!library || !slot || slot->nKind() != kTypeFont) return;
  const CFontDesc* description = nullptr;
  // The entry's value is a pointer to the description; a null one leaves the font unchanged.
  std::memcpy(&description, slot->pValue(), sizeof description);
  if (description) SetFontFunction(*Library(library), *description);
}

template <uint32_t Count>
void FormattedTextHandler(void*, CComponentBase* library, void** a) {
  // Width and height are -1 when not given, which keeps them distinct from an explicit 0.
  if (library)
    DrawFormattedTextFunction(*Library(library), Read(a, Count, 0, 0), Read(a, Count, 1, 0), Text(a, Count, 2),
                              Read(a, Count, 3, -1), Read(a, Count, 4, -1));
}

template void DrawTextHandler<3>(void*, CComponentBase*, void**);
template void DrawTextHandler<4>(void*, CComponentBase*, void**);
template void DrawTextHandler<5>(void*, CComponentBase*, void**);
template void SetFontHandler<1>(void*, CComponentBase*, void**);
template void SetFontHandler<2>(void*, CComponentBase*, void**);
template void SetFontHandler<3>(void*, CComponentBase*, void**);
template void SetFontHandler<4>(void*, CComponentBase*, void**);
template void FormattedTextHandler<3>(void*, CComponentBase*, void**);
template void FormattedTextHandler<4>(void*, CComponentBase*, void**);
template void FormattedTextHandler<5>(void*, CComponentBase*, void**);
