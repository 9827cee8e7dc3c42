#pragma once
// The global variables of a chain of contexts as the debugger lists them.
#include <vector>

#include "vm/interpreter/debugging/DebuggerLink.h"

// Chooses the variables a listing keeps.
class IDebuggerVariableFilter {
 public:
  virtual bool bAccepts(IDebuggerVariable* pVariable) noexcept = 0;

 protected:
  ~IDebuggerVariableFilter() = default;
};

// Appends to the list (which takes one reference on each) the descriptions
// of the context's globals that the filter accepts, then those of its owner
// context when the owner runs for the same project. A context that is
// being listed already is not listed again. Answers the owner context at
// which the walk stopped (the context itself when it was being listed).
CExecContext* pListGlobalsForDebugger(CExecContext* pContext, IDebuggerVariableFilter* pFilter,
                                      std::vector<IDebuggerVariable*>* pList) noexcept;
