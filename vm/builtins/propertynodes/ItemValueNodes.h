#pragma once
// Item nodes: the objects that stand for an item of a data file (written
// file.item) while code reads or assigns it. A node holds the engine's
// binding of the item and works on the item's value in the file's current
// record through it. The engine's errors come from the database context
// the binding belongs to.
#include <cstdint>

#include "vm/variables/model/VariableObject.h"

struct IDatabaseContextFace;
struct IDatabaseItemFace;
class CTypedValue;

enum : int32_t { kNodeKindItem = 4 };

class CItemValueNode final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return kNodeKindItem; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  int32_t nGetSize(CExecContext*) noexcept override { return 0; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  // Takes one reference of the binding.
  CItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext) noexcept
      : m_pBinding(pBinding), m_pContext(pContext) {}
  IDatabaseItemFace* const* ppBinding() const noexcept { return &m_pBinding; }

 private:
  ~CItemValueNode();
  bool bRead(CTypedValue* pOut, CXError* pError) noexcept;
  bool bWrite(const CTypedValue& value, CXError* pError) noexcept;
  bool bChangeByOne(bool bUp, CXError* pError) noexcept;

  IDatabaseItemFace* m_pBinding;
  IDatabaseContextFace* m_pContext;  // not counted: the project's context outlives the running code
};

// The word holding the binding when the variable is an item node; else
// null.
IDatabaseItemFace* const* ppItemNodeBinding(IVariable* pVariable) noexcept;

// A node of the item's value (count 1) taking one reference of the
// binding; null when memory is short (the binding is then given back).
IVariable* pNewItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext) noexcept;
