/*
 * Fills a structure block from a value of another kind by pairing members by name and copying them
 * pair by pair. bBindValueToStructure gets a link source through the installed visit function, has
 * the links found or built against the member table, then sets each of the structure's nodes from
 * its partner. Nodes hold an offset and a type but no address, so the thread's bound block must be
 * set before linking and copying, and put back afterwards.
 */
#include "vm/variables/arrays/StructBinding.h"

#include <atomic>
#include <new>
#include <string>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<PFN_ValueBindingVisit> g_pfnVisit{nullptr};

// The block that the structures' link nodes read and write during one
// binding on this thread: the cached links outlive every single block.
thread_local uint8_t* t_pBoundBlock = nullptr;

// One member of the bound block, by offset and type. The links of a thread
// are used by that thread only, so the count is plain.
class CStructMemberNode final : public ILinkNode {
 public:
  CStructMemberNode(uint32_t nOffset, const CValueType& type) noexcept : m_nOffset(nOffset) { m_type.Assign(type); }
  void AddRef() noexcept override { ++m_nRefs; }
  void Release() noexcept override {
    if (--m_nRefs == 0) delete this;
  }
  bool bBind(CLinkContext&) noexcept override { return true; }
  // With no block bound on this thread the answer is false, and no error is set here. Otherwise
  // the address is block plus offset: offset 8 in a block at 0x1000 reads from 0x1008.
  bool bGet(CStackEntry* pOut, CLinkContext& link) noexcept override {
    return t_pBoundBlock &&
           bReadFromStorage(pOut, t_pBoundBlock + m_nOffset, m_type, nullptr, link.pContext, link.pError);
  }
  bool bSet(const CStackEntry& value, uint32_t, CLinkContext& link) noexcept override {
    return t_pBoundBlock &&
           bAssignToStorage(value, t_pBoundBlock + m_nOffset, m_type, nullptr, link.pContext, link.pError);
  }

 private:
  ~CStructMemberNode() { m_type.Release(); }
  // Starts at 1: this reference passes to whoever receives the node from bFindMember.
  int32_t m_nRefs = 1;
  uint32_t m_nOffset;
  CValueType m_type;
};

// The structure's members as the link resolver asks for them.
class CStructMemberTable final : public ILinkMemberTable {
 public:
  explicit CStructMemberTable(CMemberScope* pDescription) noexcept : m_pDescription(pDescription) {}

  bool bFindMember(const std::u16string& name, SLinkMember* pOut, CLinkContext&) noexcept override {
    bool bFound = false;
    bForEachStructureMember(m_pDescription, [&](CVariableEntry& member, uint32_t nOffset) {
      bool bSame = false;
      try {
        // The comparison may throw inside a noexcept method; a member whose comparison throws
        // counts as not matching.
        bSame = bSameFoldedName(member.name.c_str(), name.c_str());
      } catch (...) {
      }
      if (!bSame) return true;
      pOut->pNode = new (std::nothrow) CStructMemberNode(nOffset, member.type);
      pOut->nCode = member.type.nCode();
      // A node that could not be allocated is reported like an unknown member.
      bFound = pOut->pNode != nullptr;
      return false;
    });
    return bFound;
  }
  std::u16string MemberNames() noexcept override {
    std::u16string names;
    try {
      bForEachStructureMember(m_pDescription, [&](CVariableEntry& member, uint32_t) {
        // The separator precedes every name but the first: members A and B give A, CR LF, B.
        if (!names.empty()) names += u"\r\n";
        names += member.name;
        return true;
      });
    } catch (...) {
      names.clear();
    }
    return names;
  }

 private:
  CMemberScope* m_pDescription;
};

// Keeps the source the value hands over.
class CStructBindingVisitor final : public IValueBindingVisitor {
 public:
  int32_t nVisitLinkSource(ILinkSource& source) noexcept override {
    m_pSource = &source;
    return 1;
  }
  ILinkSource* m_pSource = nullptr;
};

// Copies every pair of the current list: (structure member, source member).
bool bCopyLinkedMembers(CLinkContext& link) noexcept {
  for (size_t i = 0; i < link.pCurrent->nPairs(); ++i) {
    const auto& [pMine, pTheirs] = link.pCurrent->Pair(i);
    // A member without a partner keeps its contents. The first failure ends the loop, and pairs
    // already copied keep their new values.
    if (pTheirs && pMine->nSet(*pTheirs, link) == kLinkFailed) return false;
  }
  return true;
}

}  // namespace

void SetValueBindingVisit(PFN_ValueBindingVisit pfnVisit) noexcept { g_pfnVisit.store(pfnVisit); }

bool bBindValueToStructure(CMemberScope* pDescription, uint8_t* pData, const CStackEntry& value,
                           CExecContext* pContext, CXError* pError) noexcept {
  // Loaded once, so the null test and the call use the same pointer even if another is installed
  // meanwhile.
  const PFN_ValueBindingVisit pfnVisit = g_pfnVisit.load();
  CStructBindingVisitor visitor;
  const int32_t nVisit = pfnVisit && pDescription ? pfnVisit(value, visitor, pContext, pError) : 0;
  if (nVisit == 3) return true;
  if (nVisit != 1 || !visitor.m_pSource) {
    SetVmError(pError, kErrStructNotAssignable);
    return false;
  }
  CStructMemberTable table(pDescription);
  std::u16string name;
  try {
    name = pDescription->Name();
  } catch (...) {
    SetVmError(pError, kErrStructNotAssignable);
    return false;
  }
  CLinkResolver resolver(std::move(name), table);
  CLinkContext link;
  link.pContext = pContext;
  link.pError = pError;
  // Saved so that a binding started while another runs on this thread gives the outer one its
  // block back.
  uint8_t* pOuterBlock = t_pBoundBlock;
  t_pBoundBlock = pData;
  const int32_t nLinks = nFindOrBuildLinks(LinkCacheOfThread(), link, *visitor.m_pSource, &resolver);
  // The pair list is walked only after the answer 2; any other answer ends in error 1047 below.
  const bool bDone = nLinks == 2 && bCopyLinkedMembers(link);
  t_pBoundBlock = pOuterBlock;
  if (nLinks != 2) SetVmError(pError, kErrStructNotAssignable);
  return bDone;
}
