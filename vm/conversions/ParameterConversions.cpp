/*
 * Converts argument slots in place to the form a declared native parameter needs.
 * nPrepareParameter accepts matching slots at once, lets nAdapt handle the special declared codes,
 * and otherwise runs the general conversion. String forms go through nToStringForm, which
 * pSlotDataForNative also uses. Lists and texts can become a native argument block, which
 * pBuildNativeArguments makes, the slot then owns and FreeNativeArguments ends. Internally
 * kPrepareGoOn means that a conversion is still due, while ready and failed are final.
 */
#include "vm/conversions/ParameterConversions.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/StackEntry.h"
#include "vm/conversions/OperandConversions.h"
#include "vm/variables/VariableErrors.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

bool bIsStringSlot(uint16_t nCode) { return nCode == kTypeString || nCode == kTypeAnsiString || nCode == kTypeBuffer; }

// Replaces the slot by its value converted to the code.
int nConvertInPlace(CExecContext* pContext, CStackEntry* pSlot, uint16_t nCode, uint32_t nFlags,
                    const uint32_t* pCodePage, CXError* pError) {
  // The result is built in a separate slot, and the old value is cleared only after the conversion
  // succeeded, since it is the source.
  CStackEntry converted{};
  if (!bConvertSlotToCode(*pSlot, &converted, nCode, nFlags, pCodePage, pContext, pError)) return kPrepareFailed;
  pSlot->Clear(pContext);
  pSlot->Move(converted);
  return kPrepareReady;
}

int nRefuseForm(CExecContext*, CStackEntry* pSlot, uint16_t nTo, CXError* pError) {
  ReportConversionFailure(pError, pSlot->nCode(), nTo);
  return kPrepareFailed;
}

// Slots of code 125 own their native argument block.
void ReleaseNativeBlockSlot(CStackEntry* pEntry, CExecContext*) noexcept {
  // Setting the pointer to null afterwards makes a second release harmless, as FreeNativeArguments
  // ignores null.
  FreeNativeArguments(pEntry->Get<uint8_t*>());
  pEntry->Put<uint8_t*>(nullptr);
}
void AddRefNativeBlockSlot(CStackEntry*) noexcept {}
const SStackObjectKind kNativeBlockKind = {ReleaseNativeBlockSlot, AddRefNativeBlockSlot, nullptr};

// A text or a list of values as a native argument block in the slot.
int nToNativeBlock(CExecContext* pContext, CStackEntry* pSlot, uint16_t nElementType, CXError* pError) {
  // The static initializer registers the kind once, on the first use and before any slot here
  // receives that code, so that clearing such a slot can find its release function.
  static const bool bRegistered = (RegisterStackObjectKind(kSlotNativeBlock, &kNativeBlockKind), true);
  (void)bRegistered;
  // A single text is treated as a list of one, with the slot itself as the item. A real list keeps
  // its item pointer at offset 0 and its count at offset 4.
  const CStackEntry* pItems = pSlot;
  uint32_t nItems = 1;
  const uint16_t nKind = pSlot->nKind();
  if (nKind == kTypeValueArray || nKind == kSlotList) {
    pItems = pSlot->Get<const CStackEntry*>();
    nItems = pSlot->Get<uint32_t>(4);
  } else if (!bIsStringSlot(nKind)) {
    return nRefuseForm(pContext, pSlot, kSlotNativeBlock, pError);
  }
  uint8_t* pBlock = pBuildNativeArguments(pContext, pItems, nItems, nElementType, pError);
  if (!pBlock) return kPrepareFailed;
  // The slot may be cleared only now: until the block was built, pItems pointed at it or at items
  // it holds. The block has its own string references and does not depend on them.
  pSlot->Clear(pContext);
  pSlot->SetEmpty();
  pSlot->m_type.SetCode(kSlotNativeBlock);
  pSlot->Put(pBlock);
  pSlot->m_nOwns = 1;
  return kPrepareReady;
}


// Adaptation by declared code: kPrepareGoOn with the native code (and code
// page) to convert to, or an answer that ends the preparation.
int nAdapt(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclared, uint32_t nKindWord, uint16_t* pNative,
           const uint32_t** ppCodePage, SStringForm* pForm, uint32_t nExtra, CXError* pError) {
  static const uint32_t kCp1252 = kCodePage1252;
  const uint16_t nKind = pSlot->nKind();
  switch (nDeclared) {
    case 16:
      // Only kind 61 is handled here; other kinds take the normal conversion to 16.
      if (nKind != 61) return kPrepareGoOn;
      // A procedure value points at its own data.
      pSlot->Put(uint32_t(reinterpret_cast<uintptr_t>(pSlot->m_abValue + 8)), 4);
      pSlot->Put(uint32_t(0), 8);
      return kPrepareReady;
    case 34: return nKind == 34 ? kPrepareReady : kPrepareGoOn;
    case 39: case 101: case 102: case 114: case 120:
      *pNative = kTypeString;
      *ppCodePage = &kCp1252;
      return kPrepareGoOn;
    case 72:
      // The full code is compared, because the null bit matters: an integer 0 with that bit
      // becomes the null object, while a plain integer 0 goes on to the conversion.
      if (pSlot->nCode() != (kTypeInt32 | kTypeNullBit) || pSlot->Get<int32_t>() != 0) return kPrepareGoOn;
      pSlot->SetEmpty();  // the null object
      pSlot->m_type.SetCode(72);
      pSlot->m_nOwns = 0;
      return kPrepareReady;
    case 73: return kPrepareReady;
    case 75:
      // Wide and ANSI strings both pass unchanged; anything else is converted to a wide string
      // without a given code page.
      if (nKind == kTypeString || nKind == kTypeAnsiString) return kPrepareReady;
      *pNative = kTypeString;
      return kPrepareGoOn;
    case 76: case 77: case 78: case 79: case 80: case 86: case 99:
      return nToStringForm(pContext, pSlot, nDeclared, nExtra, pForm, pError);
    case 89:
      *pNative = kTypeString;
      *ppCodePage = nullptr;
      return kPrepareGoOn;
    case 104:
      *pNative = kTypeInt32;
      return kPrepareGoOn;
    case 112: return nKind == 34 ? kPrepareReady : kPrepareGoOn;
    case kSlotNativeBlock: {
      // The upper half of the kind word is the element type: 0x00030000 gives 3, and an upper half
      // of 0 falls back to the 32-bit integer type.
      const uint16_t nElementType = uint16_t(nKindWord >> 16);
      return nToNativeBlock(pContext, pSlot, nElementType ? nElementType : uint16_t(kTypeInt32), pError);
    }
    default: return kPrepareGoOn;
  }
}

}  // namespace

int nToStringForm(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, uint32_t nExtra, SStringForm* pForm,
                  CXError* pError) noexcept {
  const uint16_t nCode = pSlot->nKind();
  // 99 follows the rules of 77 and 86 those of 80. Only the choice of rule uses the base; pForm
  // still receives the original number, and nExtra counts for these two alone.
  const uint16_t nBase = nKind == 99 ? 77 : nKind == 86 ? 80 : nKind;
  int nAnswer = kPrepareReady;
  switch (nBase) {
    case 77:
      // Form 77 takes any string slot as it is, whether wide, ANSI or buffer.
      if (!bIsStringSlot(nCode)) nAnswer = nConvertInPlace(pContext, pSlot, kTypeString, 0, nullptr, pError);
      break;
    case 78:
      // Form 78 refuses a wide string instead of converting it, and form 79 does the same to an
      // ANSI string. Both accept a buffer unchanged and convert values that are not strings.
      if (nCode == kTypeString) return nRefuseForm(pContext, pSlot, kTypeAnsiString, pError);
      if (nCode != kTypeAnsiString && nCode != kTypeBuffer)
        nAnswer = nConvertInPlace(pContext, pSlot, kTypeAnsiString, 0, nullptr, pError);
      break;
    case 79:
      if (nCode == kTypeAnsiString) return nRefuseForm(pContext, pSlot, kTypeString, pError);
      if (nCode != kTypeString && nCode != kTypeBuffer)
        nAnswer = nConvertInPlace(pContext, pSlot, kTypeString, 0, nullptr, pError);
      break;
    case 80:
      // Unlike the forms above, 80 does not let a buffer through: it is converted to a wide
      // string.
      if (nCode != kTypeString && nCode != kTypeAnsiString)
        nAnswer = nConvertInPlace(pContext, pSlot, kTypeString, 0, nullptr, pError);
      break;
    default:  // 76 keeps a copy among the context's temporaries, which this runtime does not hold yet
      return nRefuseForm(pContext, pSlot, nKind, pError);
  }
  if (nAnswer != kPrepareReady) return nAnswer;
  // The form is written only on success, so after a failure the caller's structure is as it was.
  if (pForm) {
    pForm->nForm = nKind;
    pForm->nExtra = nKind == 99 || nKind == 86 ? nExtra : 0;
  }
  return kPrepareReady;
}

int nPrepareParameter(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclaredType, uint32_t nKindWord,
                      uint32_t nFlags, uint32_t nExtra, SStringForm* pForm, CXError* pError) noexcept {
  // Drops bit 0x0100, so a declared 0x0110 is handled as 16.
  const uint16_t nDeclared = nDeclaredType & 0xfeff;
  // These two pairs differ in number, so the equality test below would miss them and send them to
  // a conversion.
  if ((nDeclared == 46 && pSlot->nKind() == 44) || (nDeclared == 4153 && pSlot->nKind() == 57)) return kPrepareReady;
  // Multiple values are reduced to one value first; the tests after this read the slot's kind
  // again and see the result.
  if (pSlot->nKind() == kSlotMultipleValues && pSlot->nDereference(0, pContext, pError) == 0) return kPrepareFailed;
  if (pSlot->nKind() == nDeclared) return kPrepareReady;
  uint16_t nNative = nDeclared;
  const uint32_t* pCodePage = nullptr;
  const int nAnswer = nAdapt(pContext, pSlot, nDeclared, nKindWord, &nNative, &pCodePage, pForm, nExtra, pError);
  if (nAnswer != kPrepareGoOn) return nAnswer;
  // nFlags reaches only this last conversion; the string forms convert with flags 0.
  return nConvertInPlace(pContext, pSlot, nNative, nFlags, pCodePage, pError);
}

void* pSlotDataForNative(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, CXError* pError) noexcept {
  // The two own-text kinds are mapped to the plain string codes before the range test, so they use
  // the general conversion and not a string form.
  if (nKind == kTypeOwnAnsiText) nKind = kTypeAnsiString;
  if (nKind == kTypeOwnWideText) nKind = kTypeString;
  const int nAnswer = nKind >= 77 && nKind <= 80 ? nToStringForm(pContext, pSlot, nKind, 0, nullptr, pError)
                                                  : nConvertInPlace(pContext, pSlot, nKind, 0, nullptr, pError);
  // The pointer comes from the slot, which must stay unchanged while the data is in use.
  return nAnswer == kPrepareReady ? pSlot->pValue() : nullptr;
}

uint8_t* pBuildNativeArguments(CExecContext* pContext, const CStackEntry* pArguments, uint32_t nCount,
                               uint16_t nElementType, CXError* pError) noexcept {
  // The extra entry ends the block: calloc leaves its type 0, and that is how the end is found.
  // Two values give three entries, and a count of 0 still gives a valid block with just the end
  // entry.
  auto* pBlock = static_cast<uint8_t*>(std::calloc(size_t(nCount) + 1, kNativeArgumentSize));
  if (!pBlock) return nullptr;
  for (uint32_t i = 0; i < nCount; ++i) {
    uint8_t* pEntry = pBlock + size_t(i) * kNativeArgumentSize;
    CStackEntry value{};
    // Work is done on a duplicate, so dereferencing does not alter the caller's arguments.
    value.Duplicate(pArguments[i]);
    // Type 0 stands for failure here, because it would read as the end of the block. A value whose
    // kind is 0 therefore fails the whole build.
    uint16_t nType = value.nDereference(0, pContext, pError) ? value.nKind() : 0;
    bool bDone = nType != 0;
    if (bDone && bIsStringSlot(nType)) {
      // The entry holds its own reference; entries are not aligned, so the
      // handle is copied bytewise.
      alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
      new (abHandle) CRefString(*std::launder(reinterpret_cast<const CRefString*>(value.pValue())));
      std::memcpy(pEntry, abHandle, sizeof abHandle);
    } else if (bDone) {
      alignas(8) uint8_t abValue[20] = {};
      bDone = !IsFailure(nConvertValue(value, abValue, nElementType, 0, nullptr, pContext, pError));
      std::memcpy(pEntry, abValue, 4);
      nType = nElementType & 0xfeff;
    }
    value.Clear(pContext);
    if (!bDone) {
      // The type of the failed entry has not been written and is still 0, so the release covers
      // exactly the entries completed before it.
      FreeNativeArguments(pBlock);
      return nullptr;
    }
    std::memcpy(pEntry + 4, &nType, sizeof nType);
  }
  return pBlock;
}

void FreeNativeArguments(uint8_t* pBlock) noexcept {
  if (!pBlock) return;
  // No count is stored: the walk stops at the first type 0, which works for complete and for
  // partly built blocks. Only string entries hold something to release.
  for (uint8_t* pEntry = pBlock;; pEntry += kNativeArgumentSize) {
    uint16_t nType = 0;
    std::memcpy(&nType, pEntry + 4, sizeof nType);
    if (!nType) break;
    if (bIsStringSlot(nType)) {
      CRefString text;
      std::memcpy(static_cast<void*>(&text), pEntry, sizeof text);  // takes over the block's reference
    }
  }
  std::free(pBlock);
}
