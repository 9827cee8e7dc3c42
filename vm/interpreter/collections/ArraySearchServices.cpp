// Searches of arrays for the language functions: the operand conventions
// (key description, values, optional 1-based start), the search state of a
// call site, columns of two-dimensional arrays and member keys of arrays
// of structures and classes, and the member keys of sorts.
#include <algorithm>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/collections/ArrayServices.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/MemberCriteriaParse.h"
#include "vm/interpreter/procedures/OverloadTables.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/RowComparison.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Element codes of arrays searched by member (the low byte of the code).
bool bSearchedByMember(uint16_t nCode) noexcept {
  switch (nCode & 0xff) {
    case kVtStructure: case kVtClassInstance: case kVtAutomation: case kVtNamedType: case kVtNamedObject:
      return true;
    default:
      return false;
  }
}

// Element codes whose members are keys of sorts and searches.
bool bHasMemberKeys(uint16_t nCode) noexcept {
  switch (nCode & kTypeCompareMask) {
    case kVtStructure: case kVtClassInstance: case kVtDynamicStructure: case kVtClassReference:
      return true;
    default:
      return false;
  }
}

// Codes a key member may have: the simple values.
bool bSimpleKeyType(uint16_t nCode) noexcept { return bIsSimpleArgumentCode(nCode & kTypeCompareMask); }

// Search values are converted to the compared type; 8-bit texts of the
// sized and fixed forms compare as plain 8-bit texts.
uint16_t nSearchCode(uint16_t nCode) noexcept {
  const uint16_t n = nCode & kTypeCompareMask;
  return n >= 21 && n <= 23 ? uint16_t(19) : n;
}

bool bConvertSearchValue(CStackEntry* pValue, const CValueType& type, CExecContext* pContext,
                         CXError* pError) noexcept {
  return bConvertInPlace(pValue, nSearchCode(type.nCode()), pContext, pError);
}

// The rows of an array compared on keys (fields of a row) with one search
// value per key.
class CRowKeys final : public ISeekElements {
 public:
  CRowKeys(const CArray& array, const SSortCriterion* pKeys, uint32_t nKeys, const CStackEntry* pValues,
           CExecContext* pContext)
      : m_array(array), m_pKeys(pKeys), m_nKeys(nKeys), m_pValues(pValues),
        m_layout(RowLayoutOf(array.ElementType().nCode())) {
    m_context.bBinaryMode = bBinaryTextMode(pContext);
  }
  int32_t nCount() noexcept override { return m_array.nRows(); }
  int32_t nCompareWithValues(int32_t i, bool*) noexcept override {
    for (uint32_t k = 0; k < m_nKeys; ++k) {
      const uint8_t* pField = pRowField(pRow(i), m_layout, m_pKeys[k].nOffset);
      if (!pField) return -1;
      const int32_t n = nCompareValueWithField(m_pValues[k], pField, m_pKeys[k].type, m_context);
      if (n != 0) return m_pKeys[k].bAscending ? n : -n;
    }
    return 0;
  }
  int32_t nCompareElements(int32_t i, int32_t j, bool*) noexcept override {
    for (uint32_t k = 0; k < m_nKeys; ++k) {
      const uint8_t* a = pRowField(pRow(i), m_layout, m_pKeys[k].nOffset);
      const uint8_t* b = pRowField(pRow(j), m_layout, m_pKeys[k].nOffset);
      const int32_t n = !a || !b ? int32_t(a == nullptr) - int32_t(b == nullptr)
                                 : nCompareFields(a, b, m_pKeys[k].type, m_context);
      if (n != 0) return m_pKeys[k].bAscending ? n : -n;
    }
    return 0;
  }

 private:
  const uint8_t* pRow(int32_t i) const noexcept { return m_array.pData() + size_t(i) * m_array.nRowBytes(); }

  const CArray& m_array;
  const SSortCriterion* m_pKeys;
  uint32_t m_nKeys;
  const CStackEntry* m_pValues;
  ERowLayout m_layout;
  SCompareContext m_context;
};

// The rows of an array of structures or classes compared whole with one
// value: the row that is the structure or refers to the object.
class CWholeElements final : public ISeekElements {
 public:
  CWholeElements(const CArray& array, const CStackEntry& value) : m_array(array), m_value(value) {}
  int32_t nCount() noexcept override { return m_array.nRows(); }
  int32_t nCompareWithValues(int32_t i, bool*) noexcept override {
    return bSameObject(m_value, pRow(i), m_array.ElementType().nCode()) ? 0 : 1;
  }
  int32_t nCompareElements(int32_t, int32_t, bool*) noexcept override { return 0; }  // never sorted

 private:
  const uint8_t* pRow(int32_t i) const noexcept { return m_array.pData() + size_t(i) * m_array.nRowBytes(); }

  const CArray& m_array;
  const CStackEntry& m_value;
};

// Whether a search operand is a structure or object of the element's kind
// (by value or by reference), so that the search compares whole elements.
bool bOfElementKind(const CStackEntry& operand, uint16_t nElementCode) noexcept {
  return (operand.nKind() & 0xff) == (nElementCode & 0xff);
}

// Runs a search type from a 0-based start (-1: none). Types 2 to 5 set
// the state to the result; type 3 after a search that found nothing finds
// nothing without searching.
bool bRunSearch(ISeekElements& rows, int32_t nType, int32_t nStart, int32_t* pnState, int32_t* pnIndex,
                CXError* pError) noexcept {
  *pnIndex = -1;
  if (nType < kArraySearchSorted || nType > kArraySearchSortedQuiet) {
    SetVmError(pError, kErrCriteriaNotText);
    return false;
  }
  const bool bSorted = nType == kArraySearchSorted || nType == kArraySearchSortedQuiet;
  const int32_t nState = *pnState;
  const bool bNothingBefore = nType == kArraySearchNext && nStart < 0 && nState == -1;
  if (!bNothingBefore && !bRunSeek(rows, nType, nStart, &nState, u"", pnIndex, pError)) return false;
  if (nType == kArraySearchSorted && *pnIndex < 0) {
    SetVmError(pError, kErrSearchUnsorted);
    return false;
  }
  if (!bSorted) *pnState = *pnIndex;
  return true;
}

// Search type 2 for the element that is the first operand itself, with an
// optional 1-based start; structures must come as dynamic structures.
bool bSearchWholeElement(CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands, int32_t* pnState,
                         int32_t* pnIndex, CExecContext* pContext, CXError* pError) noexcept {
  if ((pArray->ElementType().nCode() & 0xff) == kVtStructure && pOperands[0].nKind() != kVtDynamicStructure) {
    SetVmError(pError, kErrWholeStructureNotDynamic);
    return false;
  }
  if (nType != kArraySearchForward || nOperands > 2) {
    SetVmError(pError, kErrCriteriaNotText);
    return false;
  }
  int32_t nStart = -1;
  if (nOperands == 2) {
    if (!bEntryInt32(pOperands[1], &nStart, pContext)) {
      SetVmError(pError, kErrSearchStart);
      return false;
    }
    --nStart;
  }
  CWholeElements rows(*pArray, pOperands[0]);
  return bRunSearch(rows, nType, nStart, pnState, pnIndex, pError);
}

// The element type's own name for the errors of member keys.
void ReportKeyType(CXError* pError, const CValueType& elementType) noexcept {
  SetVmErrorWithTypeName(pError, kErrCriterionType, nullptr, elementType);
}

}  // namespace

std::u16string MemberNameList(std::u16string_view text) {
  std::u16string list;
  for (size_t i = 0; i <= text.size();) {
    const size_t nEnd = std::min(text.find(u';', i), text.size());
    if (nEnd > i) {
      list.append(text.substr(i, nEnd - i));
      list.push_back(u'\0');
    }
    i = nEnd + 1;
  }
  list.push_back(u'\0');
  return list;
}

uint32_t nNamesInList(const char16_t* pszNames) noexcept {
  uint32_t n = 0;
  for (const char16_t* p = pszNames; p && *p; p += std::char_traits<char16_t>::length(p) + 1) ++n;
  return n;
}

bool bNamesMemberPaths(std::u16string_view text) noexcept {
  return text.find_first_of(u".:[") != std::u16string_view::npos;
}

bool CExecContext::bCheckSearchOperands(CStackEntry* pOperands, uint32_t nOperands, uint32_t nNames,
                                        int32_t* pnStart, CXError* pError) noexcept {
  return bSplitSearchValues(nNames, pOperands, nOperands, pnStart, this, pError);
}

bool CExecContext::bPrepareMemberKeys(const CValueType& elementType, uint32_t nBase, const char16_t* pszNames,
                                      SSortCriterion* pKeys, CStackEntry* pValues, const CStackEntry** ppValues,
                                      CXError* pError) noexcept {
  uint32_t k = 0;
  for (const char16_t* p = pszNames; p && *p; p += std::char_traits<char16_t>::length(p) + 1, ++k) {
    SCriterion field;
    field.bAscending = *p != u'-';
    field.name = (*p == u'-' || *p == u'+') ? p + 1 : p;
    std::vector<SSortCriterion> found;
    try {
      if (nParseMemberCriteria(this, elementType, {field}, &found, 0, pError) != kCriteriaGiven) return false;
    } catch (...) {
      SetVmError(pError, kErrArrayNoMemory);
      return false;
    }
    const SSortCriterion& member = found.front();
    if (!bSimpleKeyType(member.type.nCode())) {
      ReportKeyType(pError, elementType);
      return false;
    }
    if (pValues) {
      if (!bConvertSearchValue(&pValues[k], member.type, this, pError)) return false;
      if (ppValues) ppValues[k] = &pValues[k];
    }
    pKeys[k] = member;
    pKeys[k].nOffset += nBase;
    pKeys[k].bAscending = field.bAscending;
  }
  return true;
}

int32_t CExecContext::nPrepareSortKeys(const CValueType& elementType, const char16_t* pszKeyText,
                                       std::vector<SSortCriterion>* pKeys, CXError* pError) noexcept {
  const std::u16string_view text(pszKeyText ? pszKeyText : u"");
  const uint16_t nCode = elementType.nCode() & kTypeCompareMask;
  if (nCode == kVtAnyClass) {
    SetVmError(pError, kErrArraySumAnyClass);
    return kSortKeysFailed;
  }
  if (!bHasMemberKeys(nCode)) {
    SetVmError(pError, kErrSortKeysNoMembers);
    return kSortKeysFailed;
  }
  try {
    if (!bNamesMemberPaths(text)) {
      const std::u16string names = MemberNameList(text);
      pKeys->resize(nNamesInList(names.c_str()));
      return bPrepareMemberKeys(elementType, 0, names.c_str(), pKeys->data(), nullptr, nullptr, pError)
                 ? kSortKeysMembers
                 : kSortKeysFailed;
    }
    std::vector<SCriterion> fields;
    if (!ParseCriteria(text, &fields)) {
      SetVmError(pError, kErrArrayNoMemory);
      return kSortKeysFailed;
    }
    return nParseMemberCriteria(this, elementType, fields, pKeys, 0, pError) == kCriteriaGiven
               ? kSortKeysPaths
               : kSortKeysPathsFailed;
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return kSortKeysFailed;
  }
}

bool CExecContext::bSearchArray(CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands,
                                int32_t* pnState, int32_t* pnIndex, CXError* pError) noexcept {
  *pnIndex = -1;
  if (CArray::nCheckValid(pArray, pError) != 3) return false;
  const CValueType& elementType = pArray->ElementType();
  if (bSearchedByMember(elementType.nCode())) {
    if (pArray->nDimensions() != 1) {
      SetVmError(pError, kErrArrayNeedsOneDimension);
      return false;
    }
    if ((elementType.nCode() & kTypeCompareMask) == kVtAnyClass) {
      SetVmError(pError, kErrArraySumAnyClass);
      return false;
    }
    if (nOperands > 0 && bOfElementKind(pOperands[0], elementType.nCode()))
      return bSearchWholeElement(pArray, nType, pOperands, nOperands, pnState, pnIndex, this, pError);
    return bSearchByMembers(pArray, nType, pOperands, nOperands, pnState, pnIndex, pError);
  }
  switch (pArray->nDimensions()) {
    case 1: {
      if (nOperands == 0 || nOperands > 2) {
        SetVmError(pError, nOperands == 0 ? kErrSearchValueCount : kErrCriteriaNotText, 1u);
        return false;
      }
      return bSearchColumn(pArray, 0, nType, pOperands, nOperands == 2, pnState, pnIndex, pError);
    }
    case 2: {
      if (nOperands < 2) {
        SetVmError(pError, kErrSearchValueCount, 2u);
        return false;
      }
      int32_t nColumn = 0;
      if (pOperands[0].nKind() == kTypeString || pOperands[0].nKind() == kTypeAnsiString ||
          !bConvertToInt32(pOperands[0], &nColumn, 0, nullptr)) {
        SetVmError(pError, kErrCriteriaNotText);
        return false;
      }
      if (nColumn < 1 || nColumn > pArray->nSize(1)) {
        SetVmError(pError, kErrArrayColumnRange, nColumn, pArray->nSize(1));
        return false;
      }
      if (nOperands > 3) {
        SetVmError(pError, kErrSearchValueCount, 3u);
        return false;
      }
      return bSearchColumn(pArray, uint32_t(nColumn - 1), nType, pOperands + 1, nOperands == 3, pnState, pnIndex,
                           pError);
    }
    default:
      SetVmError(pError, kErrArrayOneOrTwoDimensions);
      return false;
  }
}

bool CExecContext::bSearchColumn(CArray* pArray, uint32_t nColumn, int32_t nType, CStackEntry* pOperands,
                                 bool bWithStart, int32_t* pnState, int32_t* pnIndex, CXError* pError) noexcept {
  int32_t nStart = -1;
  if (bWithStart) {
    if (!bEntryInt32(pOperands[1], &nStart, this)) {
      SetVmError(pError, kErrSearchStart);
      return false;
    }
    --nStart;
  }
  if (!bConvertSearchValue(&pOperands[0], pArray->ElementType(), this, pError)) return false;
  SSortCriterion key;
  key.nOffset = nColumn * pArray->nElementSize();
  key.type = pArray->ElementType();
  CRowKeys rows(*pArray, &key, 1, pOperands, this);
  return bRunSearch(rows, nType, nStart, pnState, pnIndex, pError);
}

bool CExecContext::bSearchByMembers(CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands,
                                    int32_t* pnState, int32_t* pnIndex, CXError* pError) noexcept {
  const CValueType& elementType = pArray->ElementType();
  CRefString text;
  if (nOperands == 0 || !bGetString(pOperands[0], &text, 0, nullptr, nullptr) || !text.pszGet() || !*text.pszGet()) {
    SetVmError(pError, kErrCriteriaNotText);
    return false;
  }
  try {
    std::vector<SSortCriterion> keys;
    if (nPrepareSortKeys(elementType, text.pszGet(), &keys, pError) < kSortKeysMembers) return false;
    if (keys.empty()) {
      // Separators alone name no member: nothing could tell rows apart.
      SetVmError(pError, kErrCriteriaNotText);
      return false;
    }
    int32_t nStart = -1;
    CStackEntry* pValues = pOperands + 1;
    if (!bCheckSearchOperands(pValues, nOperands - 1, uint32_t(keys.size()), &nStart, pError)) return false;
    for (size_t k = 0; k < keys.size(); ++k) {
      if (!bConvertSearchValue(&pValues[k], keys[k].type, this, pError)) return false;
    }
    CRowKeys rows(*pArray, keys.data(), uint32_t(keys.size()), pValues, this);
    return bRunSearch(rows, nType, nStart, pnState, pnIndex, pError);
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
}
