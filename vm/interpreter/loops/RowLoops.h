#pragma once
// FOR EACH over the rows, or the selected rows, of a list-like control. The
// loop's operand on top of the stack is the control's node; its target hands
// out the control's row enumerator. Each element is a 1-based row number
// (the enumerator's nValueAt answers the row of the walk's n-th element,
// from 1, at least while it is the current one); the second value is the element's number in the walk. The flags
// word of the start instruction asks for the selected rows only (0x02),
// pushes the row (0x10) and the count (0x20) at each element.
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loops/RowIterator.h"

struct CStackEntry;

// How the row walk reaches a control: through the access nodes, which
// install these at library start.
struct SRowSources {
  // Whether the slot holds a node of a whole object (a control).
  bool (*bHoldsControl)(const CStackEntry& slot) noexcept;
  // A new walk over its rows (only the selected ones with bSelected), owned
  // by the caller; null when it shows no rows.
  IRowEnumerator* (*pNewRows)(const CStackEntry& slot, bool bSelected) noexcept;
};
void InstallRowSources(const SRowSources* pSources) noexcept;

// Whether the slot holds a node of a whole object (a control) that the
// row walk takes.
bool bHoldsRowControl(const CStackEntry& slot) noexcept;
// Pops the control's node and sets the descriptor's loop options from its
// flags word; null with the error in m_clError when the slot is missing or
// its target gives no rows.
IIterator* pNewRowIterator(CExecContext* pContext, SIterationDescriptor* pDescriptor) noexcept;
