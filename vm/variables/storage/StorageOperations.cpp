/*
 * Sets up, frees, copies, resets, null-tests and reads stored values of any type, singly or in
 * runs. Each operation first looks for a kind registered for the type's code and uses its
 * functions; otherwise it works from the flag table and the generic routines for strings, dates,
 * variants and plain values. Codes that have neither are refused. Copying comes in two forms that
 * must not be mixed up: bCopyStorage assigns over a live value, while bCopyStorageRun fills
 * storage that holds nothing yet.
 */
#include "vm/types/variablemodel/StorageOperations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/variables/storage/StorageDateText.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

uint16_t BaseCode(const CValueType& type) { return type.nCode() & kTypeCompareMask; }

// Codes not listed keep 0, and that is meaningful: bHasStorageService takes a code below 256
// without flags as a plain value it can handle. Adding flags to a code therefore also withdraws it
// from the service, unless it is listed there too.
constexpr std::array<uint8_t, 256> MakeFlagTable() {
  std::array<uint8_t, 256> table{};
  for (int c : {16, 19, 28, 32}) table[c] = 2 | 4 | 8;
  for (int c : {20, 34, 36, 53, 54, 55, 61, 62, 65, 70, 113, 134, 135, 136, 138}) table[c] = 1 | 2 | 4 | 8;
  for (int c : {24, 25, 26, 128, 129}) table[c] = 1;
  for (int c : {31, 35, 37, 111}) table[c] = 1 | 2;
  for (int c : {30, 72, 137}) table[c] = 2;
  return table;
}
constexpr std::array<uint8_t, 256> kFlagTable = MakeFlagTable();

// Codes whose whole storage service lives here: values without flags, the
// string handles, the date and time texts and date-times, and variants.
// The others need objects of their own.
bool bHasStorageService(uint16_t nCode) {
  if (nCode == kVtNamedObjectVariant) return true;
  switch (nCode) {
    case 16: case 19: case 20: case 28: case 134:
    case 24: case 25: case 26: case 128: case 129:
    case kTypeVariant:
      return true;
    default:
      return nCode < 256 && kFlagTable[nCode] == 0;
  }
}

// The kinds come from the static registrations in the storage sources, such as those for fonts and
// object slots. Null means that no kind is registered and the generic path applies.
const SStorageKind* pKindOf(const CValueType& type) { return pStorageKind(BaseCode(type)); }

// Each of nCount values of a registered code.
template <class Fn>
bool bEachValue(void* pStorage, const CValueType& type, uint32_t nCount, Fn fn) {
  // fn receives the value's address and its byte offset in the run; the offset lets a copy find
  // the matching source value. Answering false ends the walk at once.
  const uint32_t nSize = type.nStorageSize();
  for (uint32_t i = 0; i < nCount; ++i)
    if (!fn(static_cast<uint8_t*>(pStorage) + size_t(i) * nSize, size_t(i) * nSize)) return false;
  return true;
}

bool bRefuse(const char16_t* pszName, CXError* pError) {
  SetVmError(pError, kErrNoDescription, pszName ? pszName : u"");
  return false;
}

// Takes one more reference on the string handle stored at p.
void AddRefHandle(const void* p) {
  char* pHandle = LoadStorage<char*>(p);
  // The copy is never destroyed: its reference belongs to the storage.
  alignas(CRefString) uint8_t bytes[sizeof(CRefString)];
  // Copy construction is what raises the count. Destroying this copy would lower it again and
  // leave the storage with a reference nobody counted.
  new (bytes) CRefString(*reinterpret_cast<const CRefString*>(&pHandle));
}

// Variant storage, assigned through aligned temporaries.
void AssignVariant(void* pDest, const void* pSource) {
  alignas(CTypedValue) uint8_t bytes[sizeof(CTypedValue)];
  std::memcpy(bytes, pDest, sizeof bytes);
  // The temporary is never destroyed, so whatever it owns after the assignment returns to pDest
  // with the bytes. pDest must already hold a set-up variant, because its old bytes are taken as a
  // live value.
  reinterpret_cast<CTypedValue*>(bytes)->Assign(CHeldTypedValue(pSource).Value());
  std::memcpy(pDest, bytes, sizeof bytes);
}

// The 8-bit text of n characters as a typed value of code 19.
bool bAttachAnsi(CTypedValue* pOut, const void* pText, uint32_t n) {
  SValueData data{};
  auto* pString = new (data.bytes) CRefString();
  // On failure pOut has not been touched. On success the string is not destroyed here, and its
  // reference travels to pOut in the raw bytes.
  if (IsFailure(pString->nAssignAnsi(static_cast<const char*>(pText), int32_t(n)))) return false;
  pOut->AttachRaw(kTypeAnsiString, data.bytes);
  return true;
}

// An 8-bit date (8 characters) or time (9) widened into typed value 24 or 25.
void AttachWidenedDateText(CTypedValue* pOut, const void* pStorage, uint16_t nWideCode, uint32_t nChars) {
  SValueData data{};
  const auto* pText = static_cast<const uint8_t*>(pStorage);
  // Characters are widened one at a time; a time of 9 takes 18 bytes of the value data, and the
  // bytes behind the text stay zero.
  for (uint32_t i = 0; i < nChars; ++i) StoreStorage<char16_t>(data.bytes + 2 * i, char16_t(pText[i]));
  pOut->AttachRaw(nWideCode, data.bytes);
}

// Codes whose stack form holds a pointer to the value.
bool bIsStackPointerCode(uint16_t nCode) {
  return nCode == kTypeNumeric || nCode == kTypeOwnAnsiText || nCode == kTypeOwnWideText;
}

bool bFromStackPointer(const void* pStorage, uint16_t nCode, CTypedValue* pOut) {
  const void* p = LoadStorage<const void*>(pStorage);
  switch (nCode) {
    case kTypeNumeric: {
      // A missing numeric has no value to hand over and fails, whereas the two text codes below
      // read a null pointer as an empty text.
      if (!p) return false;
      CDecimal* pCopy = pDecimalFactory()->pCreate(static_cast<const CDecimal*>(p));
      if (!pCopy) return false;
      SValueData data{};
      StoreStorage(data.bytes, pCopy);
      pOut->AttachRaw(kTypeNumeric, data.bytes);
      return true;
    }
    case kTypeOwnAnsiText: {
      const char* pText = p ? static_cast<const char*>(p) : "";
      return bAttachAnsi(pOut, pText, uint32_t(std::strlen(pText)));
    }
    case kTypeOwnWideText:
      pOut->SetString(p ? static_cast<const char16_t*>(p) : u"");
      return true;
    default:
      return false;
  }
}

// A structure as a typed value: its reference's element interface (type
// 108), shared while nothing else holds the reference, else a copy. An
// inline structure (36) is the storage itself (in stack form its address);
// a structure by reference (4132) is a CStructRef in stack form, else a
// structure object.
bool bStructureToTypedValue(const void* pStorage, const CValueType& type, bool bStack, CTypedValue* pOut) {
  // This reference is borrowed from the stack entry, so it is passed on without a release. The
  // references found further down are this function's own and are given back after storing.
  if (BaseCode(type) == kVtDynamicStructure && bStack)
    return CStructRef::bStoreInTypedValue(LoadStorage<CStructRef*>(pStorage), pOut, nullptr, nullptr);
  CStructRef* pReference = nullptr;
  if (BaseCode(type) == kVtStructure) {
    auto* pData = bStack ? LoadStorage<uint8_t*>(pStorage) : static_cast<uint8_t*>(const_cast<void*>(pStorage));
    pReference = CStructRef::pFind(pData, static_cast<CMemberScope*>(type.pDescription()));
    if (!pReference) return false;
  } else if (auto* pStructure = LoadStorage<CStructInstance*>(pStorage); pStructure && pStructure->pData()) {
    // A structure object that is missing or has no data skips this branch, and the null reference
    // itself is then stored.
    pReference = CStructRef::pFind(pStructure->pData(), pStructure->pDescription());
    if (!pReference) return false;
  }
  const bool bStored = CStructRef::bStoreInTypedValue(pReference, pOut, nullptr, nullptr);
  if (pReference) pReference->Release(nullptr);
  return bStored;
}

bool bTypedValueKnows(uint16_t nCode) {
  // Relies on SetType leaving the probe empty for a code it does not take. The empty code itself
  // would also answer false, so bTypedValueFromStorage deals with it earlier.
  CTypedValue probe;
  probe.SetType(nCode);
  return probe.nLowType() != kTypeEmpty;
}

bool bInlineFrom(const void* pStorage, const CValueType& type, CTypedValue* pOut, uint32_t nMode) {
  const uint16_t nCode = BaseCode(type);
  const uint32_t n = type.nParameters();
  switch (nCode) {
    case kTypeOwnAnsiText: case kTypeOwnWideText:
      return false;
    case 23: case 22:
      // The storage may be full to its declared length with no terminator, so the search stops
      // after n characters. Padding counts as text: "AB" padded to 5 gives five characters.
      return bAttachAnsi(pOut, pStorage, uint32_t(strnlen(static_cast<const char*>(pStorage), n)));
    case 21:
      // The text starts after the length byte. A length byte of 200 in storage declared with 10
      // characters reads 10, never beyond the storage.
      return bAttachAnsi(pOut, static_cast<const uint8_t*>(pStorage) + 1,
                         std::min<uint32_t>(*static_cast<const uint8_t*>(pStorage), n));
    case kTypeAnsiDateText: case kTypeAnsiTimeText:
      // With this mode bit the 8-bit text is converted under its own code instead of being widened
      // to 24 or 25.
      if (nMode & kStorageKeepAnsiDates) break;
      AttachWidenedDateText(pOut, pStorage, nCode == kTypeAnsiDateText ? kTypeDateText : kTypeTimeText,
                            nCode == kTypeAnsiDateText ? 8 : 9);
      return true;
    case 20: case 134:
      break;
    default:
      if (!bTypedValueKnows(nCode)) return false;
      break;
  }
  return ConvertStorageToTypedValue(pStorage, type, pOut) == kResultOk;
}

}  // namespace

uint8_t nStorageFlags(const CValueType& type) noexcept { return kFlagTable[LowType(BaseCode(type))]; }

// The codes 16, 19 and 28 change class with their declaration: 0 with a fixed length, 1 without.
// Codes that no case or range names answer 3.
int32_t nStorageClass(const CValueType& type) noexcept {
  const uint16_t nCode = BaseCode(type);
  switch (nCode) {
    case 13: case 21: case 22: case 23:
      return 0;
    case 16: case 19: case 28:
      return nFixedLength(type) ? 0 : 1;
    case 17: case 24: case 25: case 26: case 27: case 81: case 128: case 129:
      return 1;
    case kVtStructure: case kVtDynamicStructure:
      return 2;
    default:
      return (nCode >= 1 && nCode <= 12) || nCode == 14 || nCode == 15 ? 1 : 3;
  }
}

bool bTypedValueFromStorage(const void* pStorage, const CValueType& type, CTypedValue* pOut,
                            uint32_t nMode) noexcept {
  const uint16_t nCode = BaseCode(type);
  const bool bStack = nMode & kStorageStackForm;
  bool bDone = false;
  // A registered kind comes first, but only if it can make typed values; one without that
  // function, such as the font kind, falls through to the tests below.
  if (const SStorageKind* pKind = pKindOf(type); pKind && pKind->bToTypedValue) {
    bDone = pKind->bToTypedValue(pStorage, type, pOut, nMode);
  } else if (LowType(nCode) == kTypeEmpty) {
    pOut->SetType(kTypeEmpty);
    bDone = true;
  } else if (nCode == kTypeVariant) {
    if (bStack) return false;
    pOut->Assign(CHeldTypedValue(pStorage).Value());
    bDone = true;
  } else if (nCode == kVtStructure || nCode == kVtDynamicStructure) {
    bDone = bStructureToTypedValue(pStorage, type, bStack, pOut);
  } else if (!bHasStorageService(nCode) || nCode == kVtNamedObjectVariant || nCode == kTypeValueArray ||
             nCode == 140 || nCode == 144) {
    // List literals (83) and stack entries (140) have no storage service here; 144 has no value.
    return false;
  } else if (bStack) {
    // A type with a declared length, or one of the codes 21 to 23, has no stack form that can be
    // read here. Of the others, three codes hold a pointer to their value and the rest are read as
    // they are inline.
    if (nFixedLength(type) || nCode == 21 || nCode == 22 || nCode == 23) return false;
    bDone = bIsStackPointerCode(nCode) ? bFromStackPointer(pStorage, nCode, pOut)
                                       : bInlineFrom(pStorage, type, pOut, nMode);
  } else {
    bDone = bInlineFrom(pStorage, type, pOut, nMode);
  }
  // The null marker belongs to the type, so the value has to be given it separately. The full code
  // is tested, not the masked one used above.
  if (bDone && IsNullCode(type.nCode())) pOut->SetMarkerBits(kTypeNullBit);
  return bDone;
}

bool bInitStorageRun(void* pStorage, const CValueType& type, const char16_t* pszName, uint32_t, uint32_t,
                     uint32_t nCount, bool bZeroFill, uint32_t, CExecContext* pContext, CXError* pError) noexcept {
  if (const SStorageKind* pKind = pKindOf(type)) {
    // A kind with its own set-up ignores bZeroFill. Without one, the run is cleared if asked for,
    // and otherwise keeps the bytes it had.
    if (pKind->bInit)
      return bEachValue(pStorage, type, nCount,
                        [&](void* p, size_t) { return pKind->bInit(p, type, pszName, pContext, pError); });
    if (bZeroFill) std::memset(pStorage, 0, size_t(nCount) * type.nStorageSize());
    return true;
  }
  if (!bHasStorageService(BaseCode(type))) return bRefuse(pszName, pError);
  const uint32_t nSize = type.nStorageSize();
  auto* p = static_cast<uint8_t*>(pStorage);
  // Values that need a set-up get it whether or not zero filling was asked for; bZeroFill matters
  // only for plain values.
  if (nStorageFlags(type) & kStorageNeedsInit) {
    for (uint32_t i = 0; i < nCount; ++i)
      if (!InitStorageForType(p + size_t(i) * nSize, type)) return bRefuse(pszName, pError);
  } else if (bZeroFill) {
    std::memset(p, 0, size_t(nCount) * nSize);
  }
  return true;
}

void FreeStorageRun(void* pStorage, const CValueType& type, uint32_t nCount, CExecContext* pContext) noexcept {
  if (const SStorageKind* pKind = pKindOf(type)) {
    if (pKind->Free)
      bEachValue(pStorage, type, nCount, [&](void* p, size_t) {
        // A kind's Free reports nothing, so the walk is always told to go on and every value is
        // freed.
        pKind->Free(p, type, pContext);
        return true;
      });
    return;
  }
  // Plain values own nothing and are left with their bytes unchanged.
  if (!(nStorageFlags(type) & kStorageNeedsFree) || !bHasStorageService(BaseCode(type))) return;
  const uint32_t nSize = type.nStorageSize();
  for (uint32_t i = 0; i < nCount; ++i) FreeStorageForType(type, static_cast<uint8_t*>(pStorage) + size_t(i) * nSize);
}

void AddRefStorage(CExecContext*, const CValueType& type, const void* pStorage) noexcept {
  if (const SStorageKind* pKind = pKindOf(type)) {
    if (pKind->AddRef) pKind->AddRef(pStorage, type);
    return;
  }
  if (bStorageHoldsHandle(type)) AddRefHandle(pStorage);
}

void ReleaseStorage(CExecContext* pContext, const CValueType& type, const void* pStorage) noexcept {
  const SStorageKind* pKind = pKindOf(type);
  // Mirrors AddRefStorage, so that the counts balance: a kind without AddRef, such as the instance
  // pointer kind, was not counted there and is not released here.
  if (pKind ? !pKind->AddRef : !bStorageHoldsHandle(type)) return;
  // Freed through a copy of the pointer, so the storage keeps its bytes.
  alignas(void*) uint8_t copy[sizeof(void*)];
  std::memcpy(copy, pStorage, sizeof copy);
  // Free is called without a test, so a kind that supplies AddRef must supply Free as well.
  // FreeFont, for example, clears the cell it is given, which here is only the copy.
  if (pKind) pKind->Free(copy, type, pContext);
  else FreeStorageForType(type, copy);
}

bool bResetStorage(void* pStorage, const CValueType& type, uint32_t nContext, uint32_t nSecond, uint32_t nMode,
                   const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept {
  if (const SStorageKind* pKind = pKindOf(type); pKind && pKind->bReset)
    return pKind->bReset(pStorage, type, nMode, pszName, pContext, pError);
  // Refused before anything is freed, so a value of an unsupported type keeps its content.
  if (!pKindOf(type) && !bHasStorageService(BaseCode(type))) return bRefuse(pszName, pError);
  FreeStorageRun(pStorage, type, 1, pContext);
  return bInitStorageRun(pStorage, type, pszName, nContext, nSecond, 1, true, nMode, pContext, pError);
}

bool bCopyStorage(void* pDest, const void* pSource, const CValueType& type, uint32_t, const char16_t* pszName,
                  CExecContext* pContext, CXError* pError) noexcept {
  const uint16_t nCode = BaseCode(type);
  if (const SStorageKind* pKind = pKindOf(type)) {
    // Assigning a value to itself succeeds at once, even for a kind that has no copy function.
    if (pDest == pSource) return true;
    if (!pKind->bCopy) return bRefuse(pszName, pError);
    return pKind->bCopy(pDest, pSource, type, pszName, pContext, pError);
  }
  if (!bHasStorageService(nCode)) return bRefuse(pszName, pError);
  // Values of the named object variant code are accepted but nothing is copied, here and in
  // bCopyStorageRun.
  if (nCode == kVtNamedObjectVariant || pDest == pSource) return true;
  if (nCode == kTypeVariant) {
    AssignVariant(pDest, pSource);
    return true;
  }
  const uint8_t nFlags = nStorageFlags(type);
  // The new content is referenced before the old is released, so that a
  // value shared by both sides survives the assignment.
  if (nFlags & kStorageAddRefCopy) AddRefHandle(pSource);
  if (nFlags & kStorageReleaseOld) FreeStorageForType(type, pDest);
  // For a handle only the pointer is copied; both sides then share the string or buffer, whose
  // count was raised above.
  std::memcpy(pDest, pSource, bStorageHoldsHandle(type) ? sizeof(void*) : type.nStorageSize());
  return true;
}

bool bCopyStorageRun(void* pDest, const void* pSource, const CValueType& type, const char16_t* pszName, uint32_t,
                     uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept {
  const uint16_t nCode = BaseCode(type);
  if (const SStorageKind* pKind = pKindOf(type)) {
    // Arrays are copied element by element by their own copy, never as a run.
    if (nCode == kVtFixedArray || nCode == 4130 || !pKind->bInit || !pKind->bCopy) return false;
    // A copy that fails part-way gives back what the values before it, and
    // the one set up for it, hold: the run holds nothing then.
    const auto* pFrom = static_cast<const uint8_t*>(pSource);
    // Counts the values that were set up, not those copied. If the copy of the third value fails
    // it is 3 and all three are freed; if its set-up fails it is 2, and the third is left alone.
    uint32_t nMade = 0;
    const bool bCopied = bEachValue(pDest, type, nCount, [&](void* p, size_t nOffset) {
      if (!pKind->bInit(p, type, pszName, pContext, pError)) return false;
      ++nMade;
      return pKind->bCopy(p, pFrom + nOffset, type, pszName, pContext, pError);
    });
    if (!bCopied && pKind->Free)
      bEachValue(pDest, type, nMade, [&](void* p, size_t) {
        pKind->Free(p, type, pContext);
        return true;
      });
    return bCopied;
  }
  if (!bHasStorageService(nCode)) return bRefuse(pszName, pError);
  if (nCode == kVtNamedObjectVariant) return true;
  const uint32_t nSize = type.nStorageSize();
  auto* pTo = static_cast<uint8_t*>(pDest);
  const auto* pFrom = static_cast<const uint8_t*>(pSource);
  if (nCode == kTypeVariant) {
    // AssignVariant reads the destination as a live variant, so each one is set up first; the old
    // bytes of the run are not released.
    for (uint32_t i = 0; i < nCount; ++i) {
      InitStorageForType(pTo + size_t(i) * nSize, type);
      AssignVariant(pTo + size_t(i) * nSize, pFrom + size_t(i) * nSize);
    }
    return true;
  }
  // The bytes move first, and memmove allows the runs to overlap. The references are then counted
  // on the destination, because the source may have been overwritten by the move.
  std::memmove(pTo, pFrom, size_t(nCount) * nSize);
  if (nStorageFlags(type) & kStorageAddRefCopy)
    for (uint32_t i = 0; i < nCount; ++i) AddRefHandle(pTo + size_t(i) * nSize);
  return true;
}

namespace {

// Compares as a number, not by bytes, so a float or double of minus zero counts as zero too.
template <class T>
bool bZeroAt(const void* p) {
  return LoadStorage<T>(p) == T(0);
}

// Whether the stored numeric's mantissa is zero: packed inline, or the
// numeric object the stored pointer names (none counts as zero). False when
// no memory is left to unpack it.
bool bNumericIsZero(const void* pStorage, const CValueType& type, bool bInline, bool* pbZero) {
  if (!bInline) {
    const auto* pNumeric = LoadStorage<const CDecimal*>(pStorage);
    *pbZero = !pNumeric || pNumeric->bIsZero();
    return true;
  }
  // A packed numeric is unpacked into a numeric object just for this test; it has to be read
  // before it is released below.
  SValueData data;
  uint16_t nCode = 0;
  bool bOwned = false;
  if (!bReadStorageValue(pStorage, type, &data, &nCode, &bOwned)) return false;
  *pbZero = LoadStorage<const CDecimal*>(data.bytes)->bIsZero();
  ReleaseConverted(data.bytes, kTypeNumeric);
  return true;
}

// The stored date or time text, at most nChars characters, terminated.
template <class Ch>
std::basic_string<Ch> StoredText(const void* pStorage, uint32_t nChars) {
  std::basic_string<Ch> text(nChars, Ch(0));
  std::memcpy(text.data(), pStorage, nChars * sizeof(Ch));
  // A date that fills its storage has no terminator, so length is called only once a zero was
  // found. Eight digits keep all 8 characters, and a zero in fifth place leaves 4. The string adds
  // the terminator that the text readers need.
  text.resize(std::char_traits<Ch>::find(text.data(), nChars, Ch(0)) ? std::char_traits<Ch>::length(text.data())
                                                                     : nChars);
  return text;
}

template <class Ch>
bool bDateIsNull(const void* pStorage, int32_t* pbNull, CXError* pError) {
  const std::basic_string<Ch> text = StoredText<Ch>(pStorage, 8);
  int32_t nDay = 0;
  if (!text.empty()) {
    // Both calls are compiled for both widths, which is why the casts are needed; only the one
    // matching Ch runs. An empty text skips the reading and leaves day 0, which is null, while an
    // invalid date is an error and not a null.
    const int r = sizeof(Ch) == 1 ? nDateTextToDayA(reinterpret_cast<const char*>(text.c_str()), &nDay)
                                  : nDateTextToDay(reinterpret_cast<const char16_t*>(text.c_str()), &nDay);
    if (r != 0) {
      SetVmError(pError, kErrInvalidDate);
      return false;
    }
  }
  *pbNull = nDay == 0;
  return true;
}

// Works in hundredths, so midnight reads 0 and counts as null, and so does "000000009", whose last
// digit is not read.
template <class Ch>
int32_t nStoredTime(const void* pStorage) {
  const std::basic_string<Ch> text = StoredText<Ch>(pStorage, 9);
  int32_t n = 0;
  if (sizeof(Ch) == 1)
    nTimeTextToHundredthsA(reinterpret_cast<const char*>(text.c_str()), &n);
  else
    nTimeTextToHundredths(reinterpret_cast<const char16_t*>(text.c_str()), &n);
  return n;
}

}  // namespace

bool bIsNullValue(const void* pStorage, const CValueType& type, int32_t* pbNull, bool bInline,
                  CExecContext* pContext, CXError* pError) noexcept {
  const uint16_t nCode = BaseCode(type);
  *pbNull = 0;
  // A null marker on the type decides alone, whatever the storage holds; pStorage is not read on
  // this path.
  if (IsNullCode(type.nCode()) || nCode == kTypeEmpty) {
    *pbNull = 1;
    return true;
  }
  // A kind may leave the null test out. Fonts do, and reach the list of never-null codes in the
  // switch.
  if (const SStorageKind* pKind = pKindOf(type); pKind && pKind->bIsNull)
    return pKind->bIsNull(pStorage, type, pbNull, pContext, pError);
  switch (nCode) {
    case 1: case 4: case 8: case 14: case 15: case 32: case 72: case 135: case 4128: case 4168:
      *pbNull = bZeroAt<uint32_t>(pStorage);
      return true;
    case 2: case 6:
      *pbNull = bZeroAt<uint8_t>(pStorage);
      return true;
    case 3: case 7:
      *pbNull = bZeroAt<uint16_t>(pStorage);
      return true;
    case 5: case 9: case 26: case 27:
      *pbNull = bZeroAt<uint64_t>(pStorage);
      return true;
    case 11:
      *pbNull = bZeroAt<float>(pStorage);
      return true;
    case 12:
      *pbNull = bZeroAt<double>(pStorage);
      return true;
    // Tested by its bytes: it is null only if all ten are zero.
    case 10: {
      static constexpr uint8_t kZero[10] = {};
      *pbNull = std::memcmp(pStorage, kZero, sizeof kZero) == 0;
      return true;
    }
    case 13: {
      bool bZero = false;
      if (!bNumericIsZero(pStorage, type, bInline, &bZero)) {
        SetVmError(pError, kErrNoMemory);
        return false;
      }
      *pbNull = bZero;
      return true;
    }
    case 24: return bDateIsNull<char16_t>(pStorage, pbNull, pError);
    case 128: return bDateIsNull<char>(pStorage, pbNull, pError);
    case 25:
      *pbNull = nStoredTime<char16_t>(pStorage) == 0;
      return true;
    case 129:
      *pbNull = nStoredTime<char>(pStorage) == 0;
      return true;
    case kTypeVariant:
      *pbNull = CHeldTypedValue(pStorage).Value().bIsEmpty();
      return true;
    // A structure is null when there is no structure object or the object has no data; the values
    // of its members play no part.
    case kVtDynamicStructure: {
      auto* pStructure = LoadStorage<CStructInstance*>(pStorage);
      *pbNull = !pStructure || !pStructure->pData();
      return true;
    }
    // Never null, even when the text or buffer is empty: the 0 written at the start stands as the
    // answer.
    case 16: case 18: case 19: case 20: case 21: case 22: case 23: case 28: case 30: case 34: case 35: case 36:
    case 53: case 54: case 55: case 58: case 62: case 64: case 65: case 70: case 82: case 83: case 109:
    case 110: case 113: case 134: case 144:
      return true;
    // No answer is known for the remaining codes, so the call fails with an error instead of
    // reporting the value as not null.
    default:
      SetVmError(pError, kErrNullTestNotAvailable);
      return false;
  }
}
