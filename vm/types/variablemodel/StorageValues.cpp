/*
 * Works on the raw bytes of one stored value: sets them up, converts a value into them, reads them
 * back and releases them. A registered storage kind takes over set-up and release; other codes
 * split into handles, fixed text, numerics, the variant and plain bytes. Storage must be
 * initialised before a conversion, since replacing a handle gives up the old one. Pointers and
 * handles are lifted into aligned locals, changed there and written back, because storage may lie
 * at any address.
 */
#include "vm/types/variablemodel/StorageValues.h"

#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Masked codes are what the case labels and the table of storage kinds are matched against, so a
// code carrying the null mark is handled like the plain one.
uint16_t BaseCode(const CValueType& type) { return type.nCode() & kTypeCompareMask; }

// Decimals of a numeric type (first parameter byte); its digits are the second.
int32_t nNumericScale(const CValueType& type) { return int32_t(type.nParameters() & 0xff); }

// A stored numeric: the 18-byte serialized form for the default numeric,
// else a little-endian two's-complement integer of nStorageSize bytes.
void LoadNumeric(const void* pStorage, const CValueType& type, CDecimal* pOut) {
  // Zero digits marks the default numeric, whose serialized form carries its own precision and
  // scale; the other forms take both from the type.
  if (type.nDigits() == 0) {
    pOut->Deserialize(static_cast<const uint8_t*>(pStorage));
    return;
  }
  uint8_t bytes[16];
  uint32_t nBytes = type.nStorageSize();
  std::memcpy(bytes, pStorage, nBytes);
  // The sign bit of the last stored byte fills the rest of the 16. Four bytes FE FF FF FF extend
  // to -2, which reads as -0.02 with two decimals. The stored size must lie between 1 and 16.
  uint8_t fill = (bytes[nBytes - 1] & 0x80) ? 0xff : 0;
  std::fill(bytes + nBytes, bytes + 16, fill);
  std::memcpy(pOut->m_value, bytes, 16);
  pOut->m_nPrecision = type.nDigits();
  pOut->m_nScale = nNumericScale(type);
}

// Rescales a copy to the type's digits and decimals, so the caller's value keeps its own scale.
int nStoreNumeric(const CDecimal& value, const CValueType& type, void* pStorage) {
  if (type.nDigits() == 0) {
    value.Serialize(static_cast<uint8_t*>(pStorage));
    return kResultOk;
  }
  CDecimal scaled = value;
  int flags = scaled.nRescale(type.nDigits(), nNumericScale(type));
  // Answered before anything is written, so a value that does not fit leaves the storage as it
  // was.
  if (flags & (kDecimalOverflow | kDecimalInvalid)) return kResultNotConvertible;
  std::memcpy(pStorage, scaled.m_value, type.nStorageSize());
  // Lost decimals are only a warning: with two decimals, 1.239 is still stored but answers
  // kResultOutOfRange.
  return (flags & kDecimalInexact) ? kResultOutOfRange : kResultOk;
}

// Goes through a temporary numeric object, which is released whether or not the store succeeds.
int nConvertNumeric(const void* pSource, uint16_t nSource, void* pStorage, const CValueType& type) {
  SValueData converted;
  int r = nConvertBetweenTypes(pSource, nSource, converted.bytes, kTypeNumeric, 0, nullptr);
  if (IsFailure(r)) return r;
  int stored = nStoreNumeric(*LoadStorage<CDecimal*>(converted.bytes), type, pStorage);
  ReleaseConverted(converted.bytes, kTypeNumeric);
  // Neither result is a failure here, so the larger one keeps a warning from either step.
  return IsFailure(stored) ? stored : std::max(r, stored);
}

// Fixed strings and buffers: the value converted to the variable form, then
// at most n characters or bytes copied; the rest of the storage is zero.
int nConvertFixed(const void* pSource, uint16_t nSource, void* pStorage, uint16_t nCode, uint32_t n) {
  SValueData converted;
  int r = nConvertBetweenTypes(pSource, nSource, converted.bytes, nCode, 0, nullptr);
  if (IsFailure(r)) return r;
  // This is a view of the converted bytes, not a copy, so the text must be copied out before
  // ReleaseConverted.
  const CRefString& text = *reinterpret_cast<const CRefString*>(converted.bytes);
  uint32_t nUnit = nCode == kTypeString ? 2 : 1;
  // Text has room for a terminator after its n characters, a buffer has none. With n = 5, a wide
  // text of 7 characters clears 12 bytes and copies 10, leaving the last character zero.
  uint32_t nRoom = nCode == kTypeBuffer ? n : n + 1;
  uint32_t nKept = std::min(n, text.nByteLength() / nUnit);
  std::memset(pStorage, 0, nRoom * nUnit);
  if (nKept) std::memcpy(pStorage, text.pText(), nKept * nUnit);
  // Only buffers report the cut here; a shortened text keeps the conversion's own result.
  if (nCode == kTypeBuffer && text.nByteLength() > n && r == kResultOk) r = kResultOutOfRange;
  ReleaseConverted(converted.bytes, nCode);
  return r;
}

// A string stored over a string of the same kind: the storage takes a share
// of the source's counted text, as the conversion would, without its detour.
void ShareHandle(const void* pSource, void* pStorage) {
  char* pFrom = LoadStorage<char*>(pSource);
  char* pTo = LoadStorage<char*>(pStorage);
  *reinterpret_cast<CRefString*>(&pTo) = *reinterpret_cast<const CRefString*>(&pFrom);
  // The assignment changes only the local pointer, so the storage must be given the new one.
  StoreStorage(pStorage, pTo);
}

// A data-source name (20, 134) starts as the name of the value it is
// declared as, the data source it stands for (8-bit for 134).
bool bStoreSourceName(void* pStorage, const CValueType& type, const char16_t* pszName, CXError* pError) {
  // The storage must already be zeroed: the conversion frees the handle it finds there before
  // storing the new one.
  CRefString name;
  if (IsFailure(name.nAssignWideZ(pszName))) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  if (!IsFailure(nConvertIntoStorage(&name, kTypeString, pStorage, type, 0))) return true;
  ReportConversionFailure(pError, kTypeString, BaseCode(type));
  return false;
}

}  // namespace

// For the three string codes this is the exact opposite of having a fixed length, so each such
// type takes one path or the other.
bool bStorageHoldsHandle(const CValueType& type) noexcept {
  switch (BaseCode(type)) {
    case kTypeString: case kTypeAnsiString: case kTypeBuffer:
      return nFixedLength(type) == 0;
    case 20: case 134:
      return true;
    default:
      return false;
  }
}

uint32_t nFixedLength(const CValueType& type) noexcept {
  switch (BaseCode(type)) {
    case kTypeString: case kTypeAnsiString: case kTypeBuffer:
      return type.nParameters();
    default:
      return 0;
  }
}

// Overwrites without releasing, so the storage must be fresh or already freed.
bool InitStorageForType(void* pStorage, const CValueType& type, const char16_t* pszName, CExecContext* pContext,
                        CXError* pError) noexcept {
  uint32_t nSize = type.nStorageSize();
  if (nSize) std::memset(pStorage, 0, nSize);
  if (const SStorageKind* pKind = pStorageKind(BaseCode(type))) {
    // A kind without a set-up function is content with the zero bytes written above.
    if (!pKind->bInit || pKind->bInit(pStorage, type, pszName, pContext, pError)) return true;
    // A set-up that failed without saying why: the value cannot be made.
    if (pError && !pError->bIsError()) SetVmError(pError, kErrNoDescription, pszName ? pszName : u"");
    return false;
  }
  if ((BaseCode(type) == 20 || BaseCode(type) == 134) && pszName && *pszName)
    return bStoreSourceName(pStorage, type, pszName, pError);
  if (BaseCode(type) == kTypeVariant) {
    CTypedValue empty;
    // An empty typed value holds nothing, so its bytes may be copied.
    std::memcpy(pStorage, static_cast<const void*>(&empty), sizeof empty);
  }
  return true;
}

// Types with no registered kind, handle or variant hold nothing to release, and their bytes stay
// as they are.
void FreeStorageForType(const CValueType& type, void* pStorage) noexcept {
  if (const SStorageKind* pKind = pStorageKind(BaseCode(type))) {
    if (pKind->Free) pKind->Free(pStorage, type, nullptr);
    return;
  }
  if (bStorageHoldsHandle(type)) {
    // The storage's reference is dropped through a handle on the same block.
    char* pHandle = LoadStorage<char*>(pStorage);
    // The storage is cleared before the release, so it no longer points at the block when the last
    // reference frees it.
    StoreStorage<void*>(pStorage, nullptr);
    reinterpret_cast<CRefString*>(&pHandle)->Release();
    return;
  }
  if (BaseCode(type) == kTypeVariant) {
    // The destructor needs an aligned object, so the bytes are moved to one, destroyed there, and
    // the storage is then made an empty variant again.
    alignas(CTypedValue) uint8_t bytes[sizeof(CTypedValue)];
    std::memcpy(bytes, pStorage, sizeof bytes);
    reinterpret_cast<CTypedValue*>(bytes)->~CTypedValue();
    InitStorageForType(pStorage, type);
  }
}

int nConvertIntoStorage(const void* pSource, uint16_t nSourceCode, void* pStorage, const CValueType& type,
                        uint32_t nOptions) noexcept {
  uint16_t nSource = nSourceCode & kTypeCompareMask;
  uint16_t nTarget = BaseCode(type);
  if (nTarget == kTypeNumeric) return nConvertNumeric(pSource, nSource, pStorage, type);
  if (uint32_t n = nFixedLength(type)) return nConvertFixed(pSource, nSource, pStorage, nTarget, n);
  bool bHandle = bStorageHoldsHandle(type);
  // Data-source names are handles too but do not take this shortcut; they go through the general
  // conversion.
  if (bHandle && nSource == nTarget && (nTarget == kTypeString || nTarget == kTypeAnsiString)) {
    ShareHandle(pSource, pStorage);
    return kResultOk;
  }

  // Converting into a temporary first keeps the storage unchanged on failure.
  SValueData converted{};
  uint32_t nSize = type.nStorageSize();
  if (bHandle) nSize = sizeof(void*);
  if (nSize == 0 || nSize > sizeof converted.bytes) return kResultNotSupported;
  // A date or a time converted into a date-time keeps the other half.
  if (nTarget == kTypeDateTime) std::memcpy(converted.bytes, pStorage, nSize);
  int r = nConvertBetweenTypes(pSource, nSource, converted.bytes, nTarget, nOptions, nullptr);
  if (IsFailure(r)) return r;
  // The old handle goes only once its replacement exists.
  if (bHandle) FreeStorageForType(type, pStorage);
  std::memcpy(pStorage, converted.bytes, nSize);
  return r;
}

bool bReadStorageValue(const void* pStorage, const CValueType& type, SValueData* pOut, uint16_t* pCode,
                       bool* pbOwned) noexcept {
  std::memset(pOut->bytes, 0, sizeof pOut->bytes);
  uint16_t nCode = BaseCode(type);
  *pCode = nCode;
  *pbOwned = false;
  if (bStorageHoldsHandle(type)) {
    char* pHandle = LoadStorage<char*>(pStorage);
    // The output is raw bytes, so the string is constructed in place rather than assigned.
    new (pOut->bytes) CRefString(*reinterpret_cast<const CRefString*>(&pHandle));  // a new reference
    *pbOwned = true;
    return true;
  }
  if (uint32_t n = nFixedLength(type)) {
    auto* pText = new (pOut->bytes) CRefString();
    // The 8-bit form stops at the first zero byte, so a room of 10 holding abc gives 3 characters;
    // a buffer keeps all n bytes, zeros included.
    int r = nCode == kTypeString   ? pText->nAssignWideN(static_cast<const char16_t*>(pStorage), int32_t(n))
            : nCode == kTypeBuffer ? pText->nAssignBytes(pStorage, int32_t(n))
                                   : pText->nAssignAnsi(static_cast<const char*>(pStorage),
                                                        int32_t(strnlen(static_cast<const char*>(pStorage), n)));
    *pbOwned = true;
    // Ownership is already set when this fails, so the caller must look at it even on false.
    return !IsFailure(r);
  }
  switch (nCode) {
    case kTypeNumeric: {
      CDecimal* pNumeric = pDecimalFactory()->pCreate(nullptr);
      if (!pNumeric) return false;
      LoadNumeric(pStorage, type, pNumeric);
      StoreStorage(pOut->bytes, pNumeric);
      *pbOwned = true;
      return true;
    }
    case kTypeBoolean:
      // Any nonzero stored value reads as 1, so a stored 5 gives 1.
      StoreStorage<int32_t>(pOut->bytes, LoadStorage<int32_t>(pStorage) != 0);
      return true;
    case kTypeVariant: case kTypeCountedObject:
      return false;
    default: {
      uint32_t nSize = type.nStorageSize();
      if (nSize == 0 || nSize > sizeof pOut->bytes) return false;
      // A pointer among these bytes is copied without a new reference, so it is good only as long
      // as the storage keeps its object.
      std::memcpy(pOut->bytes, pStorage, nSize);
      return true;
    }
  }
}
