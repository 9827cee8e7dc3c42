#pragma once
// Members of the managed bridge's scope presented as variables: the scope's
// root node, and pending member nodes that stand on a found object or hold
// a name or an index that is not resolved yet. A node holds one reference
// on its object.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "vm/types/accessnodes/ManagedScope.h"
#include "vm/types/variablemodel/Variable.h"

constexpr int32_t kNodeKindPendingMember = 17;
constexpr int32_t kNodeKindScopeRoot = 16;
constexpr uint16_t kPendingMemberTypeCode = 50;

enum : uint32_t {
  kErrSecondPendingMember = 1151,
  // Flags of a node.
  kMemberNamePending = 0x1,
  kMemberIndexPending = 0x2,
  kMemberOriginBridge = 0x10000,  // added when neither origin mark is set
  kMemberOriginOther = 0x20000,
};

class CPendingMemberNode : public CVariable {
 public:
  // A node (count 1) on the object, which is told of it; null when no block
  // can be had.
  static CPendingMemberNode* pCreate(bool bRoot, IManagedObject* pObject) noexcept;

  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return m_bRoot ? kNodeKindScopeRoot : kNodeKindPendingMember; }

  // One pending name or index per node: a second one is error 1151.
  bool bSetPendingName(const char16_t* pszName, CXError* pError) noexcept;
  bool bSetPendingIndex(int32_t nIndex, CXError* pError) noexcept;

  IManagedObject* pObject() const noexcept { return m_pObject; }
  uint32_t nMemberFlags() const noexcept { return m_nMemberFlags; }
  int32_t nPendingIndex() const noexcept { return m_nPendingIndex; }
  const CRefString& PendingName() const noexcept { return m_pendingName; }
  int32_t nNumber() const noexcept { return m_nNumber; }

 protected:
  CPendingMemberNode(bool bRoot, IManagedObject* pObject) noexcept;
  ~CPendingMemberNode() override;

 private:
  bool bMarkPending(uint32_t nFlag, CXError* pError) noexcept;

  bool m_bRoot;
  int32_t m_nNumber = -1;
  IManagedObject* m_pObject;
  uint32_t m_nMemberFlags = 0;
  int32_t m_nPendingIndex = -1;
  CRefString m_pendingName;
};

// The root of the managed scope: the same layout, its own pool and kind.
class CScopeRootNode final : public CPendingMemberNode {
 public:
  explicit CScopeRootNode(IManagedObject* pObject) noexcept : CPendingMemberNode(true, pObject) {}
};
static_assert(sizeof(CScopeRootNode) == sizeof(CPendingMemberNode));

// The holder's root node, made on first use from the scope's root object;
// null when no block could be had.
CPendingMemberNode* CreateScopeRootNode(CManagedScopeHolder& holder) noexcept;
// Looks a member of the scope's root up by name. Found: *ppNode becomes a
// node on the found object (unchanged when the object is null); not
// resolved yet: a copy of the root holding the pending name. The node that
// *ppNode held is released when it is replaced. 1 done, 0 failed.
int bScopeLookupByName(CManagedScopeHolder& holder, const char16_t* pszName, CVariable** ppNode,
                       CXError* pError) noexcept;
// The same by index; answers the new node (count 1) or null.
CPendingMemberNode* pScopeLookupByIndex(CManagedScopeHolder& holder, int32_t nIndex, CXError* pError) noexcept;
