#pragma once
// CManagedMemberRef: a member of a managed object named after a dot, as a
// language object. It holds its own reference of the object's handle and
// reads or writes the member through the process-wide managed bridge as a
// field, a property or a member whose kind the managed side decides.
#include <cstdint>
#include <string>

#include "vm/native/bridge/ManagedBridge.h"
#include "vm/types/variablemodel/VariableObject.h"

// Kinds of managed members.
enum : int32_t { kManagedField = 1, kManagedProperty = 2, kManagedAnyMember = 3 };
// What the reference answers for its kind and storage queries.
inline constexpr int32_t kManagedMemberRefKind = 50;
inline constexpr int32_t kManagedMemberRefStorage = -1;

class CManagedMemberRef final : public CVariableObject {
 public:
  // Count 1; the handle is the reference's own (the caller's reference is
  // taken over, not added to). Null when memory runs out (the handle is
  // released then).
  static CManagedMemberRef* pNew(ManagedHandle hObject, int32_t nKind, const char16_t* pszName) noexcept;
  // The reference the interpreter makes for a member after a dot on a
  // managed object: kind any, one reference of the handle added.
  static CManagedMemberRef* pNewForMember(ManagedHandle hObject, const char16_t* pszName) noexcept;

  ManagedHandle hObject() const noexcept { return m_hObject; }
  int32_t nMemberKind() const noexcept { return m_nKind; }

  // The member's value into the slot: false (no bridge call) for a kind
  // that is none of the three, or when the bridge fails.
  bool bReadMember(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bWriteMember(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept;

  int32_t nGetKind() noexcept override { return kManagedMemberRefKind; }
  int32_t nGetAccessKind() noexcept override { return kManagedMemberRefStorage; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  void DeleteThis(bool bFree) noexcept override;

 private:
  CManagedMemberRef(ManagedHandle hObject, int32_t nKind, std::u16string name) noexcept
      : m_hObject(hObject), m_nKind(nKind), m_name(std::move(name)) {}
  ~CManagedMemberRef() = default;

  ManagedHandle m_hObject;
  int32_t m_nKind;
  std::u16string m_name;
};

// Releases a handle through the process-wide bridge (nothing without one).
void ReleaseManagedHandle(ManagedHandle h) noexcept;
// A new reference of a handle (the handle itself without a bridge).
ManagedHandle nAddManagedReference(ManagedHandle h) noexcept;
// Pops the context's top slot and answers the managed object it held with
// one reference for the caller (taken over when the slot owned it, else
// added); 0, with an owned object of another kind released, when it held none.
ManagedHandle hTakeManagedResult(CExecContext* pContext) noexcept;
// Pops the context's top slot; a managed object it owns is released.
void DropManagedResult(CExecContext* pContext) noexcept;
