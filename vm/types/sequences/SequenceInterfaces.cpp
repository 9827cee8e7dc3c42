// What the built-in functions and the debugger reach of a stack, queue or
// list: value arrays appended, binders, information queries and the dump.
#include <string>

#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/types/sequences/DebugDumper.h"
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/sequences/SequenceBinder.h"

namespace {

// Any query number besides these two leaves the output value of GetInfo untouched.
constexpr uint32_t kInfoElementType = 3;
constexpr uint32_t kInfoCount = 7;

// Walk state of a dump: the group, its children's name stem and number.
struct SDumpWalk {
  IDebugDumper* pDumper;
  void* pGroup;
  std::u16string name;
  size_t nStem;
  int32_t nNumber;
};

// Called once per element by the walk pDebugDump starts. It cuts the shared name back to its stem
// and appends the next number and a bracket: for a group named "items" the stem is "items[" and
// the children become "items[1]", "items[2]" and so on. An element for which the dumper gives no
// child still uses up its number.
bool bDumpElement(void* pUser, void* pStorage, const CValueType& type) noexcept {
  auto* pWalk = static_cast<SDumpWalk*>(pUser);
  try {
    pWalk->name.resize(pWalk->nStem);
    const std::string digits = std::to_string(++pWalk->nNumber);
    pWalk->name.append(digits.begin(), digits.end());
    pWalk->name += u']';
  } catch (...) {
    // Growing the string can throw, and an exception leaving a noexcept function would end the
    // process.
    return false;
  }
  if (void* pChild = pWalk->pDumper->pDumpValue(pStorage, type, pWalk->name.c_str()))
    pWalk->pDumper->AddChild(pWalk->pGroup, pChild);
  return true;
}

}  // namespace

uint32_t CSequenceContainer::nAppendValueArray(const CTypedValue* pValues, uint32_t nCount, CExecContext* pContext,
                                               CXError* pError) noexcept {
  // Appending nothing changes nothing and is no failure.
  if (nCount == 0) return kSequenceOk;
  // The true passed for bKeep makes the values join the present content instead of replacing it.
  return bAddItems(pValues, nCount, true, pContext, pError) ? kSequenceOk : kSequenceFailed;
}

bool CSequenceContainer::bAcceptBinder(CSequenceBinder& binder) noexcept {
  switch (m_nKind) {
    case kSequenceQueue: return binder.bBindQueue(*this);
    case kSequenceStack: return binder.bBindStack(*this);
    // The cast relies on every kind other than queue and stack being a CListContainer.
    default: return binder.bBindList(*static_cast<CListContainer*>(this));
  }
}

void CSequenceContainer::GetInfo(uint32_t nQuery, CTypedValue* pOut, CExecContext* pContext) noexcept {
  if (nQuery == kInfoCount) pOut->SetInt32(int32_t(nCount()));
  if (nQuery == kInfoElementType) pOut->SetInt32(nLanguageTypeCode(m_elementType.nCode(), pContext));
}

void* CSequenceContainer::pDebugDump(IDebugDumper& dumper, const char16_t* pszName) noexcept {
  // Counts element storage alone: three elements of 8 bytes give 24.
  const uint32_t nBytes = nCount() * m_nElementSize;
  const char16_t* pszGroup = pszName ? pszName : u"";
  void* pGroup = dumper.pBeginGroup(this, kDumpGroupContainer, nBytes, pszGroup);
  if (!pGroup) return nullptr;
  SDumpWalk walk{&dumper, pGroup, {}, 0, 0};
  try {
    walk.name = pszGroup;
    walk.name += u'[';
    walk.nStem = walk.name.size();
  } catch (...) {
    // The group already exists, so running out of memory here costs its children but not the
    // group.
    return pGroup;
  }
  bVisit(bDumpElement, &walk);
  return pGroup;
}
