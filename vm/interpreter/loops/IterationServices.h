#pragma once
// The loop starts of the loop-next instruction's iterator kinds: each fills
// an iteration descriptor, obtains the iterator (which takes its operands
// off the stack) and makes the first step. Each answers 1 on success, with
// *pGoOn 1 when the first element is ready and 0 when the loop is empty,
// and 0 on failure (*pGoOn 1, the error in m_clError).
#include <cstdint>

class CExecContext;

// Over a collection: nFirst is the loop variable, nSecond (0xffff: none)
// the index variable.
int bIterateIndexed(CExecContext* p, bool bForward, uint32_t nFirst, uint32_t nSecond, uint32_t nOption,
                    int32_t* pGoOn) noexcept;
int bIterateDefault(CExecContext* p, bool bForward, int32_t* pGoOn) noexcept;
// nExtra1 and nExtra2 are the extra descriptor words (0 when the kind has none).
int bIterateMode(CExecContext* p, uint32_t nMode, uint32_t nExtra1, uint32_t nExtra2, int32_t* pGoOn) noexcept;
// Over the parts of a text between separators, or over its characters.
int bIterateString(CExecContext* p, bool bForward, int32_t* pGoOn) noexcept;
int bIterateStringPlain(CExecContext* p, bool bForward, int32_t* pGoOn) noexcept;
