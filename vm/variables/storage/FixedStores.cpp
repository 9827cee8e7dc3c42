#include "vm/variables/storage/FixedStores.h"

#include <algorithm>
#include <cstring>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrPositionOutOfRange = 1129;
constexpr uint32_t kErrTruncated = 1172;
constexpr uint32_t kTruncationDetail = 1024;

uint16_t BaseCode(uint16_t nCode) { return nCode & kTypeCompareMask; }

// The source converted into a reference-counted string or buffer of the
// target code (16, 19 or 28); the conversion's code, its error reported.
int nConvertToText(const SStoreSource& source, uint16_t nTarget, CRefString* pOut) {
  SValueData converted{};
  const int r = nConvertBetweenTypes(source.pData, BaseCode(source.nCode), converted.bytes, nTarget,
                                     source.nFlags, nullptr);
  if (IsFailure(r)) {
    ReportConversionFailure(source.pError, source.nCode, nTarget);
    return r;
  }
  *pOut = *reinterpret_cast<const CRefString*>(converted.bytes);
  ReleaseConverted(converted.bytes, nTarget);
  return kStoreDone;
}

// An 8-bit source as it stands: 19 its string; anything else converted to 19.
int nAnsiSource(const SStoreSource& source, std::string* pOut) {
  switch (BaseCode(source.nCode)) {
    case kTypeAnsiString: {
      const auto& text = *static_cast<const CRefString*>(source.pData);
      pOut->assign(text.pText() ? text.pText() : "", text.nByteLength());
      return kStoreDone;
    }
    default: {
      CRefString text;
      const int r = nConvertToText(source, kTypeAnsiString, &text);
      if (IsFailure(r)) return r;
      pOut->assign(text.pText() ? text.pText() : "", text.nByteLength());
      return kStoreDone;
    }
  }
}

// Reports a cut as warning 1172 when the context reports warnings.
int nFitted(const SStoreSource& source, size_t nLength, uint32_t nRoom) {
  if (nLength <= nRoom) return kStoreDone;
  if (source.pContext && source.pContext->m_bReportWarnings && source.pError)
    SetVmError(source.pError, kErrTruncated, kTruncationDetail);
  return kStoreTruncated;
}

// Stores the source converted to the variable form when the type declares
// no length: the storage's old handle is released for the new one.
int nStoreHandle(const SStoreSource& source, void* pDestination, const CValueType& type) {
  const int r = nConvertIntoStorage(source.pData, source.nCode, pDestination, type, source.nFlags);
  if (IsFailure(r)) ReportConversionFailure(source.pError, source.nCode, type.nCode());
  return IsFailure(r) ? r : kStoreDone;
}

}  // namespace

int nStoreAnsiZ(const SStoreSource& source, void* pDestination, uint32_t nCapacity) noexcept {
  std::string text;
  const int r = nAnsiSource(source, &text);
  if (IsFailure(r)) return r;
  const size_t n = std::min<size_t>(text.size(), nCapacity);
  std::memcpy(pDestination, text.data(), n);
  std::memset(static_cast<char*>(pDestination) + n, 0, nCapacity + 1 - n);
  return nFitted(source, text.size(), nCapacity);
}

int nStoreWideZ(const SStoreSource& source, void* pDestination, uint32_t nCapacity) noexcept {
  CRefString converted;
  const CRefString* pText = &converted;
  if (BaseCode(source.nCode) == kTypeString) {
    pText = static_cast<const CRefString*>(source.pData);
  } else {
    const int r = nConvertToText(source, kTypeString, &converted);
    if (IsFailure(r)) return r;
  }
  const uint32_t nLength = pText->nWideLength();
  const uint32_t n = std::min(nLength, nCapacity);
  if (n) std::memcpy(pDestination, pText->pText(), n * 2);
  std::memset(static_cast<char*>(pDestination) + n * 2, 0, (nCapacity + 1 - n) * 2);
  return nFitted(source, nLength, nCapacity);
}

int nStoreAnsiString(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  if (const uint32_t n = nFixedLength(type)) return nStoreAnsiZ(source, pDestination, n);
  return nStoreHandle(source, pDestination, type);
}

int nStoreWideString(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  if (const uint32_t n = nFixedLength(type)) return nStoreWideZ(source, pDestination, n);
  return nStoreHandle(source, pDestination, type);
}

int nStoreBuffer(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  const uint32_t nRoom = nFixedLength(type);
  if (nRoom == 0) return nStoreHandle(source, pDestination, type);
  CRefString bytes;
  const int r = nConvertToText(source, kTypeBuffer, &bytes);
  if (IsFailure(r)) return r;
  const uint32_t n = std::min(bytes.nByteLength(), nRoom);
  if (n) std::memcpy(pDestination, bytes.pText(), n);
  return nFitted(source, bytes.nByteLength(), nRoom);
}

int nStoreLengthPrefixed(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  std::string text;
  const int r = nAnsiSource(source, &text);
  if (IsFailure(r)) return r;
  // The length byte cannot count beyond 255.
  const uint32_t nRoom = std::min<uint32_t>(type.nParameters(), 255);
  const size_t n = std::min<size_t>(text.size(), nRoom);
  auto* p = static_cast<uint8_t*>(pDestination);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
  return nFitted(source, text.size(), nRoom);
}

int nStorePaddedAnsi(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  std::string text;
  const int r = nAnsiSource(source, &text);
  if (IsFailure(r)) return r;
  const uint32_t nRoom = type.nParameters();
  const size_t n = std::min<size_t>(text.size(), nRoom);
  std::memcpy(pDestination, text.data(), n);
  std::memset(static_cast<char*>(pDestination) + n, ' ', nRoom - n);
  return nFitted(source, text.size(), nRoom);
}

bool bStoreChar(const SStoreSource& source, void* pDestination) noexcept {
  SValueData converted{};
  if (IsFailure(nConvertBetweenTypes(source.pData, BaseCode(source.nCode), converted.bytes, kTypeChar,
                                     source.nFlags, nullptr))) {
    ReportConversionFailure(source.pError, source.nCode, kTypeChar);
    return false;
  }
  std::memcpy(pDestination, converted.bytes, 1);
  return true;
}

bool bStoreWideChar(const SStoreSource& source, void* pDestination) noexcept {
  SValueData converted{};
  if (IsFailure(nConvertBetweenTypes(source.pData, BaseCode(source.nCode), converted.bytes, kTypeWideChar,
                                     source.nFlags, nullptr))) {
    ReportConversionFailure(source.pError, source.nCode, kTypeWideChar);
    return false;
  }
  const uint16_t nUnit = LoadStorage<uint16_t>(converted.bytes);
  auto* p = static_cast<uint8_t*>(pDestination);
  p[0] = uint8_t(nUnit);
  p[1] = uint8_t(nUnit >> 8);
  return true;
}

bool bStoreNumeric(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  if (!IsFailure(nConvertIntoStorage(source.pData, source.nCode, pDestination, type, source.nFlags))) return true;
  ReportConversionFailure(source.pError, source.nCode, type.nCode());
  return false;
}

bool bHasFixedStore(const CValueType& type) noexcept {
  switch (BaseCode(type.nCode())) {
    case 13: case 16: case 17: case 19: case 21: case 22: case 23: case 28: case 81:
      return true;
    default:
      return false;
  }
}

int nStoreFixedForm(const SStoreSource& source, void* pDestination, const CValueType& type) noexcept {
  auto bAnswer = [](bool b) { return b ? kStoreDone : int(kResultNotConvertible); };
  switch (BaseCode(type.nCode())) {
    case 13: return bAnswer(bStoreNumeric(source, pDestination, type));
    case 16: return nStoreWideString(source, pDestination, type);
    case 17: return bAnswer(bStoreChar(source, pDestination));
    case 19: return nStoreAnsiString(source, pDestination, type);
    case 21: return nStoreLengthPrefixed(source, pDestination, type);
    case 22: return nStorePaddedAnsi(source, pDestination, type);
    case 23: {
      // The declared length of code 23 counts its terminator.
      const uint32_t n = type.nParameters();
      if (n == 0) return kResultNotSupported;
      return nStoreAnsiZ(source, pDestination, n - 1);
    }
    case 28: return nStoreBuffer(source, pDestination, type);
    case 81: return bAnswer(bStoreWideChar(source, pDestination));
    default: return kResultNotSupported;
  }
}

bool FormatPackedNumeric(const void* pStorage, const CValueType& type, std::u16string* pOut) noexcept {
  SValueData data;
  uint16_t nCode = 0;
  bool bOwned = false;
  if (BaseCode(type.nCode()) != kTypeNumeric || !bReadStorageValue(pStorage, type, &data, &nCode, &bOwned))
    return false;
  auto* pNumeric = LoadStorage<CDecimal*>(data.bytes);
  const std::string text = DecimalToText(*pNumeric);
  pDecimalFactory()->Release(pNumeric);
  pOut->assign(text.begin(), text.end());
  return true;
}

int32_t nToZeroBasedIndex(int32_t nIndex, CXError* pError) noexcept {
  if (nIndex == -1) return 0;
  if (nIndex > 0) return nIndex - 1;
  SetVmError(pError, kErrPositionOutOfRange);
  return -1;
}

namespace {

// The list's string at a 1-based index, the list extended to hold it.
CRefString* pIndexedSlot(CStringList& list, int32_t nIndex, CXError* pError) {
  const int32_t n = nToZeroBasedIndex(nIndex, pError);
  if (n < 0) return nullptr;
  if (list.size() <= size_t(n)) list.resize(size_t(n) + 1);
  return &list[size_t(n)];
}

}  // namespace

bool bSetIndexedString(const SStoreSource& value, CStringList& list, int32_t nIndex) noexcept {
  CRefString* pSlot = pIndexedSlot(list, nIndex, value.pError);
  if (!pSlot) return false;
  CRefString text;
  if (IsFailure(nConvertToText(value, kTypeString, &text))) return false;
  *pSlot = text;
  return true;
}

bool bGetIndexedString(CStackEntry* pOut, CStringList& list, int32_t nIndex, CXError* pError) noexcept {
  CRefString* pSlot = pIndexedSlot(list, nIndex, pError);
  if (!pSlot) return false;
  pOut->SetString(*pSlot, kTypeString);
  return true;
}
