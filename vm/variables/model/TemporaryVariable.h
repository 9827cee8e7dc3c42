#pragma once
// A variable over a stack entry's value for the length of one operation.
#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/Variable.h"

// Runs operation(CVariable*) on a temporary variable over the entry's bytes
// and answers its result. The temporary never frees the bytes: the caller
// clears the entry afterwards, which releases whatever it then holds.
template <class Fn>
bool bOnTemporaryVariable(CStackEntry& value, Fn operation) noexcept {
  alignas(CEmbeddedFullVariable) unsigned char block[sizeof(CEmbeddedFullVariable)];
  auto* pTemporary = new (block)
      CEmbeddedFullVariable(kVarDefined | kVarStorageReady | kVarNotOwned, value.m_type, value.pValue(), nullptr);
  const bool bDone = operation(pTemporary);
  pTemporary->DeleteThis(false);
  return bDone;
}
