#pragma once
// Tab pane nodes: the objects that stand for one pane of a tab control,
// named in code "_Onglet" and the pane number. Reading one tells whether
// its pane is the tab's current pane; assigning one (whatever the value)
// makes its pane current. Both go through the control's current-pane
// property.
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

enum : int32_t { kNodeKindTabPane = 2 };

class CTabPaneNode final : public CVariableObject {
 public:
  // Takes over one reference of the control's node.
  CTabPaneNode(IVariable* pControl, int32_t nPane) noexcept : m_pControl(pControl), m_nPane(nPane) {}

  int32_t nGetKind() noexcept override { return kNodeKindTabPane; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  int32_t nPane() const noexcept { return m_nPane; }

 private:
  ~CTabPaneNode();
  // The node of the control's current-pane property (one reference).
  IVariable* pCurrentPane(CXError* pError) noexcept;
  bool bRefuse(const char16_t* pszDetail, CXError* pError) noexcept;

  IVariable* m_pControl;
  int32_t m_nPane;
};

// The node of pane nPane of the control (count 1), taking over one
// reference of the control's node; null (the reference given back) when
// memory is short or nothing is given.
IVariable* pNewTabPaneNode(IVariable* pControl, int32_t nPane) noexcept;
