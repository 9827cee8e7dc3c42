#pragma once
// The walk over the rows of a control of the control library that shows
// rows, through the list-content interface its companion hands out. Rows
// are numbered from 1 for the language (the control's from 0). Every row is
// walked through the control's enumeration (its first, next and end
// moves), so a list that shrinks during the walk ends it; the selected rows
// are taken once, at the first row, and those the control no longer has
// are passed over. The walk moves the control's current row along and
// holds one reference on the control's element until it is given back,
// when the control's enumeration ends.
#include "vm/interpreter/loops/RowIterator.h"

// A new walk over the element's rows (only its selected rows with
// bSelected), owned by the caller; null when the element shows no rows or
// no memory is left.
IRowEnumerator* pNewControlRowWalk(void* pElement, bool bSelected) noexcept;
