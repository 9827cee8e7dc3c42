#pragma once
// The loops a handler leaves when it takes an error: every loop of the
// codes called from the handling code, and the handling code's own loops
// opened inside what it protects (the whole code for its handling records,
// the block for a local exception block). A block that passes the
// exception on ends none: each code leaves its loops after its stack.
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
