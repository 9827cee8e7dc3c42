#pragma once
// The loops a handler leaves when it takes an error: every loop of the
// codes called from the handling code, and the handling code's own loops
// opened inside what it protects (the whole code for its handling records,
// the block for a local exception block). When the handling code leaves,
// goes to its CASE section or passes the exception on, none is ended at
// the search: each code ends its loops at its closing sequence, after its
// stack.
#include <cstddef>
#include <cstdint>
#include <vector>

class CExecContext;
class CRunningCode;

// chain is the context's running code, innermost first; the code at nFound
// takes the error with nAction.
void EndLoopsLeftByHandler(CExecContext* pContext, const std::vector<CRunningCode*>& chain, size_t nFound,
                           uint32_t nAction) noexcept;

// Ends the loops the code opened inside its innermost local exception block.
void EndLoopsOfBlock(CExecContext* pContext, CRunningCode& code) noexcept;
