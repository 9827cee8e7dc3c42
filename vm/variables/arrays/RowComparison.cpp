#include "vm/variables/arrays/RowComparison.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ValueExports.h"

namespace {

constexpr uint32_t kLooseComparison = 16;

int32_t nSign(int64_t n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

// Binary order over the common length, then the shorter first.
template <class Ch>
int32_t nCompareUnits(const Ch* a, size_t nA, const Ch* b, size_t nB) {
  for (size_t i = 0, n = std::min(nA, nB); i < n; ++i)
    if (a[i] != b[i]) return std::make_unsigned_t<Ch>(a[i]) < std::make_unsigned_t<Ch>(b[i]) ? -1 : 1;
  return nSign(int64_t(nA) - int64_t(nB));
}

int32_t nCompareWideTexts(const char16_t* a, size_t nA, const char16_t* b, size_t nB,
                          const SCompareContext& context) {
  if (context.nOptions)
    return nSign(nCompareWideFlags(a, int32_t(nA), b, int32_t(nB), context.nOptions >> 16));
  if (context.bBinaryMode) return nCompareUnits(a, nA, b, nB);
  return nSign(pTextService()->nCompareWideDefault(0, a, int32_t(nA), b, int32_t(nB)));
}

int32_t nCompareAnsiTexts(const char* a, size_t nA, const char* b, size_t nB, const SCompareContext& context) {
  if (context.nOptions) return nSign(nCompareAnsiText(a, int32_t(nA), b, int32_t(nB), context.nOptions >> 16));
  return nCompareUnits(a, nA, b, nB);
}

// A string handle stored in a field, seen as the string it is.
struct SHandleView {
  explicit SHandleView(const void* pField) : pHandle(LoadStorage<char*>(pField)) {}
  const CRefString& Text() const { return *reinterpret_cast<const CRefString*>(&pHandle); }
  char* pHandle;
};

// Text held inline in a fixed field, up to its terminator or declared length.
struct SFixedText {
  std::u16string wide;
  std::string bytes;
  bool bWide = false;
};

SFixedText FixedText(const void* pField, const CValueType& type) {
  SFixedText text;
  const uint32_t n = nFixedLength(type) ? nFixedLength(type) : type.nParameters();
  const auto* p = static_cast<const char*>(pField);
  switch (type.nCode() & 0xfeff) {
    case kTypeString: {
      text.bWide = true;
      text.wide.resize(n);
      std::memcpy(text.wide.data(), pField, size_t(n) * 2);
      text.wide.resize(std::char_traits<char16_t>::find(text.wide.data(), n, 0)
                           ? std::char_traits<char16_t>::length(text.wide.data())
                           : n);
      break;
    }
    case 21:
      text.bytes.assign(p + 1, std::min<uint32_t>(uint8_t(p[0]), n));
      break;
    case 22: case kTypeBuffer:
      text.bytes.assign(p, n);
      break;
    default:  // 19 and 23: up to the terminator
      text.bytes.assign(p, strnlen(p, n));
      break;
  }
  return text;
}

bool bIsFixedText(const CValueType& type) {
  const uint16_t nCode = type.nCode() & 0xfeff;
  if (nCode == kTypeString || nCode == kTypeAnsiString || nCode == kTypeBuffer) return nFixedLength(type) != 0;
  return nCode == 21 || nCode == 22 || nCode == 23;
}

int32_t nCompareGeneric(const void* pFirst, const void* pSecond, const CValueType& type,
                        const SCompareContext& context) {
  SValueData a{}, b{};
  uint16_t nCodeA = 0, nCodeB = 0;
  bool bOwnedA = false, bOwnedB = false;
  const bool bReadA = bReadStorageValue(pFirst, type, &a, &nCodeA, &bOwnedA);
  const bool bReadB = bReadStorageValue(pSecond, type, &b, &nCodeB, &bOwnedB);
  int32_t nResult = 0;
  if (bReadA && bReadB)
    nComparaisonEx(a.bytes, nCodeA, b.bytes, nCodeB, &nResult, context.bBinaryMode ? kLooseComparison : 0, nullptr);
  else
    nResult = std::memcmp(pFirst, pSecond, type.nStorageSize());
  if (bReadA && bOwnedA) ReleaseConverted(a.bytes, nCodeA);
  if (bReadB && bOwnedB) ReleaseConverted(b.bytes, nCodeB);
  return nSign(nResult);
}

int32_t nCompareNumericObjects(const void* pFirst, const void* pSecond) {
  const auto* a = LoadStorage<const CDecimal*>(pFirst);
  const auto* b = LoadStorage<const CDecimal*>(pSecond);
  if (!a || !b) return nSign(int32_t(a != nullptr) - int32_t(b != nullptr));
  return nSign(CDecimal::nCompare(*a, *b));
}

// Field comparisons by type, ascending.
int32_t nFieldInt32(const void* a, const void* b, const SCompareContext&) {
  const int32_t x = LoadStorage<int32_t>(a), y = LoadStorage<int32_t>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}
int32_t nFieldNumeric(const void* a, const void* b, const SCompareContext& context) {
  return nCompareGeneric(a, b, *context.pType, context);
}
int32_t nFieldNumericObject(const void* a, const void* b, const SCompareContext&) {
  return nCompareNumericObjects(a, b);
}
int32_t nFieldWide(const void* a, const void* b, const SCompareContext& context) {
  const SHandleView x(a), y(b);
  return nCompareWideTexts(x.Text().pszGet(), x.Text().nWideLength(), y.Text().pszGet(), y.Text().nWideLength(),
                           context);
}
int32_t nFieldAnsi(const void* a, const void* b, const SCompareContext& context) {
  const SHandleView x(a), y(b);
  return nCompareAnsiTexts(x.Text().pszGetA(), x.Text().nByteLength(), y.Text().pszGetA(), y.Text().nByteLength(),
                           context);
}
int32_t nFieldFixed(const void* a, const void* b, const SCompareContext& context) {
  const SFixedText x = FixedText(a, *context.pType), y = FixedText(b, *context.pType);
  if (x.bWide) return nCompareWideTexts(x.wide.data(), x.wide.size(), y.wide.data(), y.wide.size(), context);
  if ((context.pType->nCode() & 0xfeff) == kTypeBuffer)
    return nCompareUnits(x.bytes.data(), x.bytes.size(), y.bytes.data(), y.bytes.size());
  return nCompareAnsiTexts(x.bytes.data(), x.bytes.size(), y.bytes.data(), y.bytes.size(), context);
}
int32_t nFieldGeneric(const void* a, const void* b, const SCompareContext& context) {
  return nCompareGeneric(a, b, *context.pType, context);
}

using PFN_FIELD = int32_t (*)(const void*, const void*, const SCompareContext&);

// The direct field comparison of a type; null when the type has none.
PFN_FIELD pDirectField(const CValueType& type, bool bNumericObjects) {
  if (bIsFixedText(type)) return nFieldFixed;
  switch (type.nCode() & 0xfeff) {
    case kTypeInt32: return nFieldInt32;
    case kTypeNumeric: return bNumericObjects ? nFieldNumericObject : nFieldNumeric;
    case kTypeString: return nFieldWide;
    case kTypeAnsiString: return nFieldAnsi;
    default: return nullptr;
  }
}

PFN_FIELD pFieldComparison(const CValueType& type, bool bNumericObjects) {
  PFN_FIELD pfn = pDirectField(type, bNumericObjects);
  return pfn ? pfn : nFieldGeneric;
}

// One row comparison: the layout finds the fields, absent rows last.
template <ERowLayout Layout, PFN_FIELD Field, bool Descending>
int32_t nCompareRows(const void* pFirst, const void* pSecond, const SCompareContext& context) {
  if (Descending) std::swap(pFirst, pSecond);
  const uint8_t* a = pRowField(pFirst, Layout, context.nOffset);
  const uint8_t* b = pRowField(pSecond, Layout, context.nOffset);
  if (!a || !b) return nSign(int32_t(a == nullptr) - int32_t(b == nullptr));
  return Field(a, b, context);
}

template <ERowLayout Layout>
int32_t nWalkCriteria(const void* pFirst, const void* pSecond, const SCompareContext& context) {
  SCompareContext field = context;
  for (uint32_t i = 0; i < context.nCriteria; ++i) {
    const SSortCriterion& criterion = context.pCriteria[i];
    const void* x = criterion.bAscending ? pFirst : pSecond;
    const void* y = criterion.bAscending ? pSecond : pFirst;
    const uint8_t* a = pRowField(x, Layout, criterion.nOffset);
    const uint8_t* b = pRowField(y, Layout, criterion.nOffset);
    int32_t n = 0;
    if (!a || !b) {
      n = nSign(int32_t(a == nullptr) - int32_t(b == nullptr));
    } else {
      field.pType = &criterion.type;
      n = pFieldComparison(criterion.type, false)(a, b, field);
    }
    if (n != 0) return n;
  }
  return 0;
}

template <ERowLayout Layout, bool Descending>
PFN_ROW_COMPARE pRowsFor(PFN_FIELD pfn) {
  if (pfn == nFieldInt32) return nCompareRows<Layout, nFieldInt32, Descending>;
  if (pfn == nFieldNumeric) return nCompareRows<Layout, nFieldNumeric, Descending>;
  if (pfn == nFieldNumericObject) return nCompareRows<Layout, nFieldNumericObject, Descending>;
  if (pfn == nFieldWide) return nCompareRows<Layout, nFieldWide, Descending>;
  if (pfn == nFieldAnsi) return nCompareRows<Layout, nFieldAnsi, Descending>;
  if (pfn == nFieldFixed) return nCompareRows<Layout, nFieldFixed, Descending>;
  return nCompareRows<Layout, nFieldGeneric, Descending>;
}

template <ERowLayout Layout>
PFN_ROW_COMPARE pRowsFor(PFN_FIELD pfn, bool bDescending) {
  return bDescending ? pRowsFor<Layout, true>(pfn) : pRowsFor<Layout, false>(pfn);
}

}  // namespace

ERowLayout RowLayoutOf(uint16_t nElementCode) noexcept {
  switch (nElementCode & 0xfeff) {
    case kVtDynamicStructure: return ERowLayout::kStructReference;
    case kVtClassInstance: case kVtClassReference: case kVtNamedType: case kVtNamedTypeVariant:
      return ERowLayout::kInstance;
    default: return ERowLayout::kInline;
  }
}

bool bBinaryTextMode(const CExecContext* pContext) noexcept {
  const uint32_t* pOptions = pGetOperationOptions(pContext);
  return pOptions && (pOptions[0] == 1 || pOptions[0] == 2);
}

const uint8_t* pRowField(const void* pRow, ERowLayout layout, uint32_t nOffset) noexcept {
  switch (layout) {
    case ERowLayout::kInline:
      return static_cast<const uint8_t*>(pRow) + nOffset;
    case ERowLayout::kInstance: {
      auto* pInstance = LoadStorage<CInstance*>(pRow);
      if (!pInstance || (pInstance->nFlags() & (kInstanceDestroying | kInstanceDestroyed))) return nullptr;
      return pInstance->pDataBase() + nOffset;
    }
    case ERowLayout::kStructReference: {
      auto* pStructure = LoadStorage<CStructInstance*>(pRow);
      if (!pStructure || !pStructure->pData()) return nullptr;
      return pStructure->pData() + nOffset;
    }
  }
  return nullptr;
}

PFN_ROW_COMPARE pSelectScalarComparison(const CValueType& type, uint32_t nOptions) noexcept {
  return pRowsFor<ERowLayout::kInline>(pFieldComparison(type, (nOptions & 2) != 0), (nOptions & 1) != 0);
}

PFN_ROW_COMPARE pSelectCriterionComparison(uint16_t nElementCode, const SSortCriterion* pCriteria,
                                           uint32_t nCriteria, SCompareContext* pContext) noexcept {
  const ERowLayout layout = RowLayoutOf(nElementCode);
  pContext->pCriteria = pCriteria;
  pContext->nCriteria = nCriteria;
  if (nCriteria == 1) {
    if (PFN_FIELD pfn = pDirectField(pCriteria[0].type, false)) {
      pContext->nOffset = pCriteria[0].nOffset;
      pContext->pType = &pCriteria[0].type;
      const bool bDescending = !pCriteria[0].bAscending;
      switch (layout) {
        case ERowLayout::kInline: return pRowsFor<ERowLayout::kInline>(pfn, bDescending);
        case ERowLayout::kInstance: return pRowsFor<ERowLayout::kInstance>(pfn, bDescending);
        case ERowLayout::kStructReference: return pRowsFor<ERowLayout::kStructReference>(pfn, bDescending);
      }
    }
  }
  switch (layout) {
    case ERowLayout::kInstance: return nWalkCriteria<ERowLayout::kInstance>;
    case ERowLayout::kStructReference: return nWalkCriteria<ERowLayout::kStructReference>;
    default: return nWalkCriteria<ERowLayout::kInline>;
  }
}

int32_t nCompareWithProcedure(const void* pFirst, const void* pSecond, const SCompareContext& context) noexcept {
  int32_t nResult = 0;
  if (context.bProcedureFailed) return 0;
  if (!context.pfnProcedure || !context.pfnProcedure(context.pProcedure, pFirst, pSecond, context, &nResult)) {
    context.bProcedureFailed = true;
    return 0;
  }
  return nResult;
}

int32_t nCompareFields(const void* pFirst, const void* pSecond, const CValueType& type,
                       const SCompareContext& context) noexcept {
  SCompareContext field = context;
  field.pType = &type;
  return pFieldComparison(type, false)(pFirst, pSecond, field);
}

int32_t nCompareValueWithField(const CStackEntry& value, const void* pField, const CValueType& type,
                               const SCompareContext& context) noexcept {
  SValueData field{};
  uint16_t nCode = 0;
  bool bOwned = false;
  if (!bReadStorageValue(pField, type, &field, &nCode, &bOwned)) return -1;
  int32_t nResult = 0;
  const uint16_t nValueCode = value.nKind();
  if ((nValueCode == kTypeString && nCode == kTypeString) || (nValueCode == kTypeAnsiString && nCode == kTypeAnsiString)) {
    const SHandleView x(value.pValue()), y(field.bytes);
    nResult = nValueCode == kTypeString
                  ? nCompareWideTexts(x.Text().pszGet(), x.Text().nWideLength(), y.Text().pszGet(),
                                      y.Text().nWideLength(), context)
                  : nCompareAnsiTexts(x.Text().pszGetA(), x.Text().nByteLength(), y.Text().pszGetA(),
                                      y.Text().nByteLength(), context);
  } else {
    nComparaisonEx(value.pValue(), value.nCode(), field.bytes, nCode, &nResult,
                   context.bBinaryMode ? kLooseComparison : 0, nullptr);
  }
  if (bOwned) ReleaseConverted(field.bytes, nCode);
  return nSign(nResult);
}
