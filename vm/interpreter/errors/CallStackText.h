#pragma once
// The call chain of a context (its running code, the callers saved by
// nested runs, then its owner context's chain) and its text: one line per
// running code, innermost first.
#include <vector>

class CExecContext;
class CRunningCode;

// Appends the chain; a context already being listed adds nothing.
void ListCallChain(CExecContext* pContext, std::vector<CRunningCode*>& chain) noexcept;
// The running code at a depth: -1 the code lent to an object's call, 0 or
// less the current code, n the n-th entry of the chain; null beyond it.
CRunningCode* pInstanceAtDepth(CExecContext* pContext, int nDepth) noexcept;
// Replaces the heap wide string *ppOut with the call-stack text, or frees
// it and leaves null when the chain is empty.
void BuildCallStackText(CExecContext* pContext, char16_t** ppOut) noexcept;
