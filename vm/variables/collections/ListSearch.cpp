// Search and sort of one-position and one-key members of class instances
// by criteria naming members of the element class.
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/CriteriaCompare.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/KeyedListAdapter.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Simple types, and the few composite codes that compare as values.
bool bComparableType(uint16_t nCode) noexcept {
  const uint16_t n = nCode & 0xfeff;
  const uint8_t nLow = uint8_t(n & 0xff);
  if (n < 0x100 && nLow >= 1 && nLow <= 31) return true;
  return n == 73 || n == 81 || n == 110 || n == 128 || n == 129 || n == 134;
}

// The elements of an adapter compared on member paths of their instances;
// a list adapter given as pSwapper also exchanges them for sorting.
class CMemberCriteria final : public ISeekElements, public ISortElements {
 public:
  CMemberCriteria(IElementReader& reader, const CCollectionMember& member, CListAdapter* pSwapper,
                  ICollectionHost& host, uint32_t nOptions, CExecContext* pContext, CXError* pError) noexcept
      : m_reader(reader), m_member(member), m_pSwapper(pSwapper), m_host(host), m_nOptions(nOptions),
        m_pContext(pContext), m_pError(pError) {}

  // Resolves each name in the element class; 2318 for a type that cannot be compared.
  bool bResolve(const std::vector<SCriterion>& criteria) noexcept {
    const CValueType& elementType = m_member.m_elementType;
    for (const SCriterion& c : criteria) {
      CValueType reached;
      if (!m_host.bMemberPathType(elementType, c.name.c_str(), &reached, m_pError)) return false;
      if (!bComparableType(reached.nCode())) {
        // The element type's parameters need not name a described type
        // here, so the error names the criterion that reached the member.
        SetVmError(m_pError, kErrCriterionType, c.name.c_str());
        return false;
      }
    }
    m_pCriteria = &criteria;
    return true;
  }
  void SetSearchValues(const CStackEntry* pValues) noexcept { m_pValues = pValues; }
  // The criterion value reader the comparisons use.
  auto MemberRead() noexcept {
    return [this](int32_t i, size_t k, CStackEntry* pOut) { return bRead(i, k, pOut); };
  }

  int32_t nCount() noexcept override { return m_reader.nCount(); }
  int32_t nCompareWithValues(int32_t i, bool* pbFailed) noexcept override {
    return nCompareOnCriteria(*m_pCriteria, m_pValues, i, i, m_nOptions, m_pContext, pbFailed, MemberRead());
  }
  int32_t nCompareElements(int32_t i, int32_t j, bool* pbFailed) noexcept override {
    return nCompareOnCriteria(*m_pCriteria, nullptr, i, j, m_nOptions, m_pContext, pbFailed, MemberRead());
  }
  bool bExchange(int32_t i, int32_t j) noexcept override {
    return m_pSwapper && m_pSwapper->bSwapAtZero(i, j, m_pContext, m_pError);
  }

 private:
  bool bRead(int32_t i, size_t k, CStackEntry* pOut) noexcept {
    IElement* pElement = m_reader.pElementAt(i, m_pContext, m_pError);
    CInstance* pInstance = pElementInstance(pElement);
    pOut->SetEmpty();
    const bool b = pInstance && m_host.bReadMemberPath(pInstance, (*m_pCriteria)[k].name.c_str(), pOut, m_pContext,
                                                       m_pError);
    if (pElement) pElement->Release();
    return b;
  }

  IElementReader& m_reader;
  const CCollectionMember& m_member;
  CListAdapter* m_pSwapper;
  ICollectionHost& m_host;
  uint32_t m_nOptions;
  CExecContext* m_pContext;
  CXError* m_pError;
  const std::vector<SCriterion>* m_pCriteria = nullptr;
  const CStackEntry* m_pValues = nullptr;
};

// The seek of both one-index adapters.
uint32_t nSeekByMembers(IElementReader& reader, const CCollectionMember& member, const CStackEntry* pArguments,
                        uint32_t nArguments, CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept {
  ICollectionHost* pHost = pCollectionHost();
  if (!member.bHoldsInstances() || !pHost) return kCollectionNotSupported;
  if (pResult) pResult->SetInt32(-1);
  int32_t nMode = 0;
  CRefString text;
  if (!bSeekModeAndText(pArguments, nArguments, &nMode, &text, pContext, pError)) return kCollectionFailed;
  std::vector<SCriterion> criteria;
  const char16_t* pszText = text.pszGet();
  if (!ParseCriteria(pszText ? pszText : u"", &criteria)) return kCollectionFailed;
  int32_t nStart = -1;
  if (!bSplitSearchValues(criteria.size(), pArguments + 2, nArguments - 2, &nStart, pContext, pError))
    return kCollectionFailed;
  CMemberCriteria elements(reader, member, nullptr, *pHost, 0, pContext, pError);
  if (!elements.bResolve(criteria)) return kCollectionFailed;
  elements.SetSearchValues(pArguments + 2);
  return nSeekMember(elements, member, nMode, nStart, 0, pResult, pContext, pError);
}
}  // namespace

uint32_t CListAdapter::nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult,
                             CExecContext* pContext, CXError* pError) noexcept {
  return nSeekByMembers(*this, m_member, pArguments, nArguments, pResult, pContext, pError);
}

uint32_t CKeyedListAdapter::nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult,
                                  CExecContext* pContext, CXError* pError) noexcept {
  return nSeekByMembers(*this, m_member, pArguments, nArguments, pResult, pContext, pError);
}

uint32_t CListAdapter::nSortByMembers(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept {
  ICollectionHost* pHost = pCollectionHost();
  if (!m_member.bHoldsInstances() || !pHost) return kCollectionNotSupported;
  if (!m_pEditor) return kCollectionNotSupported;
  std::vector<SCriterion> criteria;
  if (!ParseCriteria(request.pszText ? request.pszText : u"", &criteria)) return kCollectionFailed;
  CMemberCriteria elements(*this, m_member, this, *pHost, request.nOptions, pContext, pError);
  if (!elements.bResolve(criteria)) return kCollectionFailed;
  return bRunSort(elements) ? kCollectionDone : kCollectionFailed;
}

uint32_t CListAdapter::nSortWithProcedure(const SSortRequest& request, CExecContext* pContext,
                                          CXError* pError) noexcept {
  ICollectionHost* pHost = pCollectionHost();
  if (!m_member.bHoldsInstances() || !pHost || !m_pEditor) return kCollectionNotSupported;
  CExchangeBy swap([&](int32_t i, int32_t j) { return bSwapAtZero(i, j, pContext, pError); });
  CProcedureOrder elements(*this, *pHost, request, swap, pContext, pError);
  return bRunSort(elements) ? kCollectionDone : kCollectionFailed;
}
