#pragma once
// The application's comparison procedure called on rows of reference pairs
// (codes 37 and 4133): each row, an instance with the member-table node it
// is seen through, is passed as a temporary instance value that keeps that
// node.
#include <cstdint>

class CExecContext;
class CXError;
class ICollectionHost;
struct CStackEntry;

// Whether rows of the element code hold reference pairs.
bool bHoldsReferencePairs(uint16_t nElementCode) noexcept;
// Calls the procedure through the host with the two rows (object slots);
// the values hold one count each, given back after the call.
bool bCallComparisonOnPairs(ICollectionHost& host, void* pProcedure, const void* pFirst, const void* pSecond,
                            CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
