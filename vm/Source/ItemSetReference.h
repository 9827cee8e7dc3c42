#pragma once
// The reference that binds an item set to a variable (opcode 71,
// sub-operation 4): read, it tells whether the variable's value holds every
// item of the set; written with a boolean, it adds the set's items to the
// variable's value (true) or removes them (false).
#include "vm/variables/model/IVariable.h"

class IValueInterface;

// A new reference (count 1) taking over one reference on the set and
// adding one on the variable; null when no memory is left (the set's
// reference is then given back).
IVariable* pNewItemSetReference(IValueInterface* pSet, IVariable* pVariable) noexcept;
