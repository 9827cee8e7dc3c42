#pragma once
// CCollectionMemberRef: a collection member of one instance as a value
// (type code 109, variable kind 22). It reads as itself, as its element
// count (property 23) or as its emptiness (property 24), walks the member
// with FOR EACH and hands out the member's collection object through the
// typed queries of its IElement (kind 12).
#include <cstdint>
#include <string>

#include "vm/types/variablemodel/VariableObject.h"

struct CCollectionMember;
class ICollectionSource;
class IValueDescription;
struct SMemberRefChildren;

// The debugger's request for the next child of an expanded member
// reference: the width keys are cut to (0: none), and where the child's
// key text and value description go.
struct SChildRequest {
  int32_t nTextWidth = 0;
  std::u16string* pKey = nullptr;
  IValueDescription* pDescription = nullptr;
};

inline constexpr uint16_t kCollectionMemberRefCode = 109;
enum : int32_t { kPropertyElementCount = 23, kPropertyIsEmpty = 24 };

class CCollectionMemberRef final : public CVariableObject, public CElementDefaults {
 public:
  // Count 1, one more instance count, the collection object fetched through
  // the member's accessor (null with the error set when that fails).
  static CCollectionMemberRef* pNew(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                                    CXError* pError) noexcept;

  CInstance* pInstance() const noexcept { return m_pInstance; }

  // The callbacks of the built-in functions' visitors: an adapter query of
  // the reference's instance and member (query(instance, member) answers a
  // table or null) replaces the table *ppHeld, releasing the one held
  // before; true when an adapter was given.
  template <class TTable, class TQuery>
  bool bHoldAdapter(TTable** ppHeld, TQuery&& query) noexcept {
    TTable* pTable = query(m_pInstance, &m_member);
    if (*ppHeld) (*ppHeld)->Release();
    *ppHeld = pTable;
    return pTable != nullptr;
  }
  const CCollectionMember* pMember() const noexcept { return &m_member; }
  ICollectionSource* pCollection() const noexcept { return m_pCollection; }

  int32_t nGetKind() noexcept override { return kVariableKindMemberRef; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kCollectionMemberRefCode; }
  bool GetText(CRefString* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  int32_t nGetAccessKind() noexcept override { return 2; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  // The loop description is an SForEachRequest (vm/variables/collections/InstanceIterators.h).
  void* pCreateForEachIterator(const void* pRequest, CExecContext* pContext, CXError* pError) noexcept override;
  // Slot 5 of the visitor; a visitor that does not take member references
  // gets the object as a plain value (slot 0).
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override;
  // The element the indexes designate in the member (the instance's indexing).
  IVariable* pGetSubElement(const CStackEntry& indexes, CExecContext* pContext, CXError* pError) noexcept override;
  IElement* pGetElement() noexcept override;
  // As a plain variable of the member's element type answers (pTypeMemberPath).
  void* pQuery89(void* pKey, void* pB, CXError* pError) noexcept override;
  // The object itself: expandable, shown as "<Owner.Member>" (members of
  // kinds without an adapter keep the generic form); a bound property: its
  // value by the generic description. pDescription is an IValueDescription.
  bool DescribeForDebugger(void* pDescription, CExecContext* pContext, CXError* pError) noexcept override;
  // The debugger's expansion (pRequest an SChildRequest): the first call
  // walks the member and keeps its children (key text, value); each call
  // hands out the next one and advances *pnIndex; at the end the children
  // are freed and *pnIndex becomes -1.
  void DescribeNextChild(int32_t* pnIndex, void* pRequest) noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  // IElement (kind 12); AddRef and Release are those of the whole object.
  void AddRef() noexcept override { CVariableObject::AddRef(); }
  int32_t Release() noexcept override { return CVariableObject::Release(); }
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override { return kElementKindMemberRef; }
  IVariable* piGetVariable() noexcept override;
  void* pQuery12() noexcept override { return pCollectionOfKinds(1, 1); }
  void* pQuery13() noexcept override { return pCollectionOfKinds(2, 2); }
  void* pQuery14() noexcept override { return pCollectionOfKinds(3, 3); }
  void* pQuery15() noexcept override { return pCollectionOfKinds(4, 4); }
  void* pQuery16() noexcept override { return pCollectionOfKinds(5, 5); }
  void* pQuery17() noexcept override { return pCollectionOfKinds(6, 6); }
  void* pQuery18() noexcept override { return pCollectionOfKinds(7, 7); }
  void* pQuery22() noexcept override { return pCollectionOfKinds(8, 8); }
  void* pQuery23() noexcept override { return pCollectionOfKinds(9, 9); }
  void* pQuery31() noexcept override { return pCollectionOfKinds(11, 11); }
  void* pQuery42() noexcept override { return pCollectionOfKinds(13, 14); }

 private:
  CCollectionMemberRef(CInstance* pInstance, const CCollectionMember& member) noexcept;
  ~CCollectionMemberRef() = default;
  // The collection object with a reference when the member's kind lies in [nLow, nHigh].
  void* pCollectionOfKinds(int32_t nLow, int32_t nHigh) noexcept;

  int32_t m_nProperty = -1;
  CInstance* m_pInstance;
  const CCollectionMember& m_member;
  ICollectionSource* m_pCollection = nullptr;
  SMemberRefChildren* m_pChildren = nullptr;  // the debugger's expansion, while it runs
};

// Frees the children the debugger's expansion kept.
void FreeMemberRefChildren(SMemberRefChildren* pChildren) noexcept;
