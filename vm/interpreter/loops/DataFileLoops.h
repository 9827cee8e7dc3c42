#pragma once
// FOR EACH loops over the records of a data file: along a key, from, to or
// between bounds, equal to a value, or under a condition text. The stack
// forms take the file name, the key name and the other operands from the
// stack (deepest first); the loop's state lives in the loop-state block so
// that these loops nest with the others.
//
// The start forms set *pAtEnd to 0 when a first record was found and to 1
// otherwise; the pass sets *pFound to 1 when a next record was found. Each
// answers 1 on success (entered or ended) and 0 on failure with the error
// in the context's m_clError, which the instruction raises.
#include <cstdint>

class CExecContext;

int bForEachByKey(CExecContext* pContext, uint32_t nDirection, int32_t* pAtEnd) noexcept;
int bForEachFrom(CExecContext* pContext, uint32_t nDirection, int32_t* pAtEnd) noexcept;
int bForEachTo(CExecContext* pContext, uint32_t nDirection, int32_t* pAtEnd) noexcept;
int bForEachBetween(CExecContext* pContext, uint32_t nDirection, int32_t* pAtEnd) noexcept;
int bForEachWhere(CExecContext* pContext, uint32_t nDirection, int32_t* pAtEnd) noexcept;
int bForEachByKeyWhere(CExecContext* pContext, uint32_t nDirection, int32_t* pAtEnd) noexcept;
int bForEachEqual(CExecContext* pContext, uint32_t nDirection, uint32_t nOption, int32_t* pAtEnd) noexcept;
int bForEachNext(CExecContext* pContext, int32_t* pFound) noexcept;

// Closes the data-file browse of the current loop state, if it has one, and
// frees its names (the loop is ending normally, or abandoned by a return or
// an error).
void EndDataFileBrowse(CExecContext* pContext, bool bNormal) noexcept;
