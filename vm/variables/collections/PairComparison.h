#pragma once
// The application's comparison procedure called on rows of reference pairs
// (codes 37 and 4133): each row, an instance with the member-table node it
// is seen through, is passed as a temporary instance value that keeps that
// node.

class CExecContext;
class CXError;
class ICollectionHost;
struct CStackEntry;

// Calls the procedure through the host with the two rows, object slots
// (rows of a type for which bIsObjectSlotType holds); the values hold one
// count each, given back after the call.
bool bCallComparisonOnPairs(ICollectionHost& host, void* pProcedure, const void* pFirst, const void* pSecond,
                            CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
