#pragma once
// CValuePropertyNode: a property of something that already designates a
// property or stands for an element (an element of an associative array, a
// member reached through an accessor, a property of a property). An object
// designates at most one property, so the node holds the parent and the
// property number and reaches the property through a temporary variable:
// the parent's value is read into a stack entry, a temporary variable over
// that entry is bound to the property, the operation runs on it, and after a
// change the whole value is written back to the parent.
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

constexpr int32_t kVariableKindPropertyNode = 11;

class CVariable;

class CValuePropertyNode final : public CVariableObject {
 public:
  // A node (count 1) holding one reference on the parent; null when no
  // block can be had.
  static CValuePropertyNode* pNew(IVariable* pParent, int32_t nProperty) noexcept;
  // The same node built in a block of the caller (sizeof bytes, suitably
  // aligned) for one operation; the caller ends it with DeleteThis(false).
  static CValuePropertyNode* pNewIn(void* pBlock, IVariable* pParent, int32_t nProperty) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindPropertyNode; }
  // The property's code from the variable property table; 0 for a number
  // without an entry.
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  int32_t nGetAccessKind() noexcept override { return 2; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  // The node designates a property: a further property makes a nested node,
  // a second binding is refused (1096).
  bool bIsProperty() noexcept override { return true; }
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  CValuePropertyNode* pDuplicate() noexcept override { return pNew(m_pParent, m_nProperty); }
  void DeleteThis(bool bFree) noexcept override;

  IVariable* pParent() const noexcept { return m_pParent; }
  int32_t nProperty() const noexcept { return m_nProperty; }

 private:
  CValuePropertyNode(IVariable* pParent, int32_t nProperty) noexcept;
  ~CValuePropertyNode();

  // Runs an operation on the temporary bound to the property; with bWrite
  // the whole value goes back to the parent afterwards.
  template <class Fn>
  bool bOnProperty(bool bWrite, CExecContext* pContext, CXError* pError, uint32_t nFlags, Fn operation) noexcept;

  [[maybe_unused]] int32_t m_nZero = 0;
  int32_t m_nProperty;
  IVariable* m_pParent;
};
