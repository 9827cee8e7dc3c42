#include "vm/variables/model/ObjectTextReaders.h"

#include "common/values/MemoReference.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/ObjectText.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/variables/model/StringObject.h"

namespace {
constexpr uint16_t kCodeDayObject = 69;  // a day of a calendar field
}  // namespace

int nHeldObjectText(const void* pObject, std::u16string* pOut) noexcept {
  auto* pHeld = static_cast<IHeldObject*>(const_cast<void*>(pObject));
  auto* pText = pHeld ? dynamic_cast<ITextObject*>(pHeld) : nullptr;
  return pText ? pText->nOwnText(pOut) : kResultNotConvertible;
}

int nSharedDataText(const void* pObject, CRefString* pContent, bool* pbText) noexcept {
  if (!pObject) return kResultNotConvertible;
  // Other counted objects travel as code 30 too (lists of slots): they have
  // no content to read.
  const auto* pCounted = static_cast<const ICountedObject*>(pObject);
  if (const auto* pMemo = dynamic_cast<const CMemoReference*>(pCounted)) {
    *pContent = pMemo->InlineData();
    *pbText = false;
    return kResultOk;
  }
  const auto* pString = dynamic_cast<const CStringObject*>(pCounted);
  if (!pString) return kResultUnreadableData;
  *pContent = pString->Text();
  *pbText = pString->nCode() != kTypeBuffer;
  return kResultOk;
}

void InstallObjectTextReaders() noexcept {
  SetObjectTextReader(kCodeDayObject, nHeldObjectText);
  SetObjectTextReader(kCodeDataSourceObject, nHeldObjectText);
  SetSharedDataReader(nSharedDataText);
}
