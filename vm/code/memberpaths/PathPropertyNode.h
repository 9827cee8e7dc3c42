#pragma once
// CPathPropertyNode: a member reached through an access path below another
// object (the parent), handed around as a variable object. Reading walks the
// path from the parent's value and reads the final member whole; writing
// writes the final member through the path and then writes the parent's
// value back, so that a change reaches the parent.
#include <cstdint>

#include "vm/variables/model/ValuePropertyNode.h"
#include "vm/types/variablemodel/VariableObject.h"

class IPathNode;

class CPathPropertyNode final : public CVariableObject {
 public:
  // A node (count 1) holding one reference on the parent and on the path's
  // head; null when either is missing or no memory is left.
  static CPathPropertyNode* pNew(IVariable* pParent, IPathNode* pPath) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindPropertyNode; }
  // The code of the member the path reaches now; 0 when it cannot be read.
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  CPathPropertyNode* pDuplicate() noexcept override { return pNew(m_pParent, m_pPath); }
  void DeleteThis(bool bFree) noexcept override;

 private:
  CPathPropertyNode(IVariable* pParent, IPathNode* pPath) noexcept;
  ~CPathPropertyNode();

  [[maybe_unused]] int32_t m_nZero = 0;
  IVariable* m_pParent;
  IPathNode* m_pPath;
};
