#pragma once
// Arrays reached through a variable passed by reference: what the variable
// tells of the array or associative array it holds, and the filling of the
// array another variable holds from a range of its elements (or of the
// associative array from all of them).
#include <cstdint>

class CArray;
class CExecContext;
class CXError;
class IVariable;
struct CStackEntry;

// The highest query an associative array is asked.
constexpr uint32_t kLastAssociativeQuery = 0x1000001;
// Parameters of the errors of a fill.
constexpr uint32_t kNoArrayParameter = 2048;
constexpr uint32_t kArrayKindParameter = 2304;
// The target of a fill holds no array the elements can go into.
constexpr uint32_t kErrFillRefused = 2323;

// The answer of the variable's array to the query (its property number) with
// the second index, or of its associative array to the query; false, and
// *pOut left alone, for another variable or a query without an answer.
bool ElementOfComposite(IVariable* pVariable, int32_t index, int32_t secondIndex, CStackEntry* pOut,
                        CExecContext* pContext) noexcept;
// Copies count elements (-1: to the end) from the 1-based start of the
// array the source variable holds into the array the target variable holds, making it one of the
// source's element type when it holds none yet. Errors 2301 (no source
// array), 2326 (a source or target of fixed size), 2323 (a target that
// holds no dynamic array), and the copy's own (2343 for a range past the
// source's end). An associative array source gives every element to the
// associative array the target holds (2323 when it holds none).
bool CopyArrayInto(IVariable* pSource, IVariable* pTarget, int32_t start, int32_t count, CExecContext* pContext,
                   CXError* pError) noexcept;
