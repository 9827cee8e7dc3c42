#include "vm/builtins/fonts/FontDescription.h"

#include <new>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"

namespace {

constexpr uint32_t kOwnsObject = 1;

// The argument at position, or its default when the syntax does not
// declare it.
int32_t nWordOrDefault(const SBuiltinCall& call, void** arguments, uint32_t position, int32_t fallback) noexcept {
  return call.nSyntax >= position ? nIntArgument(arguments, position) : fallback;
}

// Copies the face name; a name that does not fit is cut so that the face
// stays zero-terminated.
void SetFace(CFontDesc& font, const CRefString* name) noexcept {
  const char16_t* text = pszOrEmpty(name);
  constexpr size_t kRoom = sizeof font.szFace / sizeof font.szFace[0];
  size_t n = 0;
  for (; n + 1 < kRoom && text[n]; ++n) font.szFace[n] = text[n];
  for (; n < kRoom; ++n) font.szFace[n] = 0;
}

}  // namespace

void MakeFontDescription(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CStackEntry& result = ResultEntry(*call);
  if (result.m_nOwns) result.Clear(call->pContext);
  auto* font = new (std::nothrow) CFontDesc;
  if (!font) {
    result.SetEmpty();
    return;
  }
  SetFace(*font, pTextArgument(arguments, 0));
  font->nSize = nWordOrDefault(*call, arguments, 1, kDefaultFontSize);
  font->nOne1 = nWordOrDefault(*call, arguments, 2, kDefaultFontWeight);
  font->nMinus3 = nWordOrDefault(*call, arguments, 3, kDefaultFontColour);
  font->nZero1 = nWordOrDefault(*call, arguments, 4, kDefaultFontStyle);
  ICountedObject* object = font;
  result.SetRaw(kTypeFont, &object, sizeof object, kOwnsObject);
}
