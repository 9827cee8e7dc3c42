#pragma once
// Rewritings a SELECT makes of itself before it runs, each keeping the
// meaning of the query: a UNION of queries over one table becomes one
// query with OR-ed conditions, a query that only renames the columns of its
// sub-query gives way to the sub-query, and MIN or MAX of an indexed column
// becomes the first row of a sorted query. A rewriting whose conditions do
// not hold leaves the query as it is.
class ISqlLibraryEngine;

namespace sql {

class CSqlJoin;
class CSqlQueryCommand;

// The UNION members can be merged into the first SELECT.
bool bCanMergeUnion(const CSqlQueryCommand& select);
// Merges them: true when it did.
bool bMergeUnion(CSqlQueryCommand& select);
// The SELECT to run instead of this one: its sub-query when this one only
// renames the sub-query's columns (the sub-query takes the names), else itself.
CSqlQueryCommand* pCollapseRenamingQuery(CSqlQueryCommand& select);
// Merges into the query each sub-query of FROM that only filters and
// renames the rows of its sources; the sub-queries left in place merge
// their own.
void FlattenFromSubqueries(CSqlQueryCommand& select);
// One tree over the sources of sub: its join trees and the sources they
// leave out, CROSS-joined in their order (one reference for the caller).
CSqlJoin* pCrossJoinOf(const CSqlQueryCommand& sub);
// After sub was merged into select: select's condition rebound to select.
void RebindConditionFrom(CSqlQueryCommand& select, CSqlQueryCommand& sub);
// The rewritings of execution mode 2 for a query that does not run as a whole on a server.
CSqlQueryCommand* pRewriteSelect(CSqlQueryCommand& select);
// MIN(K) or MAX(K) of a column K the table keys becomes TOP 1 K ordered by K.
void RewriteMinMax(CSqlQueryCommand& select, ISqlLibraryEngine& engine);

}  // namespace sql
