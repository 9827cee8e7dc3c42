// The SQL text that every query command shares: the FROM clause with its
// sources and join trees, the WHERE clause, select items, and the row limit
// and ORDER BY pieces of a SELECT.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

// Writes the clauses of a query back as SQL text, appending to the caller's string. The bool
// writers answer false when an expression or sub-query cannot be written, and the text may then
// hold a partial clause. Most pieces end in a space, so the next one can follow directly. FROM is
// written from the join trees plus the sources that no tree uses, or from the plain source list
// when there are no trees. A source index with the sign bit set designates an entry of
// FromSubqueries instead of Sources.
constexpr int32_t kDerivedBit = INT32_MIN;

void AppendNumber(std::u16string& text, const char* format, int32_t number) {
  char digits[24];
  const int written = std::snprintf(digits, sizeof digits, format, number);
  // snprintf returns the length it wanted, not what it stored, so each format must fit the buffer.
  // The longest one here, " OFFSET %d", needs at most 8 + 11 characters and the terminator. A
  // negative result appends nothing.
  text.append(digits, digits + (written > 0 ? written : 0));
}

// A count or an offset: its parameter's text followed by tail, or the number.
bool bWriteLimitPart(std::u16string& text, CSqlQueryNode* parameter, int32_t number, const char* format,
                     const char16_t* tail) {
  if (!parameter) {
    AppendNumber(text, format, number);
    return true;
  }
  if (!parameter->WriteSql(text, 0)) return false;
  text += tail;
  return true;
}

}  // namespace

// Handles just the TOP and BOTTOM forms and writes nothing for the forms that bWriteSuffix
// handles, so both can be called for any limit.
void SqlRowLimit::WritePrefix(std::u16string& text) const {
  if (nForm != kLimitTop && nForm != kLimitBottom) return;
  text += nForm == kLimitTop ? u"TOP " : u"BOTTOM ";
  AppendNumber(text, "%d ", nCount);
  if (bPercent) text += u"PERCENT ";
}

bool SqlRowLimit::bWriteSuffix(std::u16string& text) const {
  if (nForm != kLimitComma && nForm != kLimitOffset) return true;
  text += u"LIMIT ";
  // The comma form puts the offset before the count: offset 5 and count 10 give "LIMIT 5,10 ". The
  // OFFSET form writes the count here and its offset at the end.
  if (nForm == kLimitComma && !bWriteLimitPart(text, pOffset, nOffset, "%d,", u",")) return false;
  if (!bWriteLimitPart(text, pCount, nCount, "%d ", u" ")) return false;
  if (bPercent) text += u"PERCENT ";
  if (nForm != kLimitOffset) return true;
  if (!pOffset) {
    AppendNumber(text, " OFFSET %d", nOffset);
    return true;
  }
  text += u" OFFSET ";
  return pOffset->WriteSql(text, 0);
}

bool bWriteOrderItems(const std::vector<SqlOrderItem>& items, std::u16string& text) {
  for (size_t i = 0; i < items.size(); ++i) {
    const SqlOrderItem& item = items[i];
    if (i) text += u", ";
    // Columns are counted from 0 but written from 1, so column 0 descending becomes "1 DESC ". A
    // negative column marks an item ordered by its expression.
    if (item.nColumn >= 0) AppendNumber(text, "%d ", item.nColumn + 1);
    else if (!CSqlQueryNode::WriteOperandSql(item.pNode, text, 0)) return false;
    if (item.bDescending) text += u"DESC ";
  }
  return true;
}

const SqlTableSource* CSqlQueryCommand::pSourceAt(int32_t index, SqlTableSource& scratch) const {
  if (index >= 0) return static_cast<size_t>(index) < Sources.size() ? &Sources[index] : nullptr;
  // Clearing the sign bit leaves the position: INT32_MIN | 1 is negative and gives sub-query 1.
  const auto derived = static_cast<size_t>(index & ~kDerivedBit);
  if (derived >= FromSubqueries.size()) return nullptr;
  CSqlQueryCommand* subquery = FromSubqueries[derived];
  scratch = {};
  scratch.Name = scratch.Alias = subquery->SubqueryAlias;
  scratch.pSubquery = subquery;
  // The result points into the caller's scratch, so it is valid only while scratch lives and is
  // not reused. Plain indexes point into Sources instead.
  return &scratch;
}

bool CSqlQueryCommand::bWriteSource(const SqlTableSource& source, std::u16string& text) {
  if (source.pSubquery) {
    text += u"(";
    if (!source.pSubquery->bWriteSQL(text, true)) return false;
    text += u")";
  } else {
    WriteIdentifier(source.Name, text);
  }
  text += u" ";
  // A table alias equal to its name would say nothing new and is left out; a sub-query's alias is
  // written whenever it has one.
  if (!source.Alias.empty() && (source.pSubquery || source.Alias != source.Name)) {
    WriteIdentifier(source.Alias, text);
    text += u" ";
  }
  return true;
}

bool CSqlQueryCommand::bWriteSourceList(std::u16string& text) {
  bool bFirst = true;
  for (const SqlTableSource& source : Sources) {
    if (!bFirst) text += u", ";
    bFirst = false;
    if (!bWriteSource(source, text)) return false;
  }
  // Sub-queries of FROM not yet registered as sources.
  for (size_t i = 0; i < FromSubqueries.size(); ++i) {
    auto registered = [this, i](const SqlTableSource& source) { return source.pSubquery == FromSubqueries[i]; };
    // A registered sub-query was already written by the loop over Sources and would otherwise
    // appear twice.
    if (std::any_of(Sources.begin(), Sources.end(), registered)) continue;
    if (!bFirst) text += u", ";
    bFirst = false;
    SqlTableSource scratch;
    // The index comes from the loop over FromSubqueries, so pSourceAt cannot answer null here.
    if (!bWriteSource(*pSourceAt(static_cast<int32_t>(i) | kDerivedBit, scratch), text)) return false;
  }
  return true;
}

bool CSqlQueryCommand::bWriteUnjoinedSources(std::u16string& text) {
  bool bFirst = true;
  for (size_t i = 0; i < Sources.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    auto joined = [index](const CSqlJoin* root) { return root->bUsesSource(index); };
    // Sources used by a join tree appear in that tree's text, so only the remaining ones are
    // listed.
    if (std::any_of(JoinTrees.begin(), JoinTrees.end(), joined)) continue;
    if (!bFirst) text += u", ";
    bFirst = false;
    bWriteSource(Sources[i], text);
  }
  return true;
}

bool CSqlQueryCommand::bWriteFrom(std::u16string& text) {
  if (JoinTrees.empty() && Sources.empty() && FromSubqueries.empty()) return true;
  text += u"\r\nFROM ";
  if (JoinTrees.empty()) return bWriteSourceList(text);
  std::u16string joined;
  for (const CSqlJoin* root : JoinTrees) {
    // Each tree is written to a string of its own, so that a comma goes in only between finished
    // trees.
    std::u16string scratch;
    if (!root->bWriteSql(*this, scratch)) return false;
    if (!joined.empty()) joined += u", ";
    joined += scratch;
  }
  std::u16string unjoined;
  bWriteUnjoinedSources(unjoined);
  // The two parts are joined by a comma only when both have text; a query whose sources are all
  // joined gets no trailing comma.
  if (!joined.empty() && !unjoined.empty()) joined += u", ";
  text += joined + unjoined;
  return true;
}

bool CSqlQueryCommand::bWriteWhere(std::u16string& text) {
  const bool bJoinsKept = (nMode() == 0 || nMode() == 1) && !JoinTrees.empty();
  // With join trees in modes 0 and 1, only the condition as written counts: if there is none, no
  // WHERE is written even when pWhere() has a condition.
  CSqlQueryNode* condition = bJoinsKept ? pWrittenCondition() : pWhere();
  if (!condition) return true;
  text += u"\r\nWHERE ";
  return condition->WriteSql(text, 0);
}

bool CSqlQueryCommand::bWriteSelectItem(const SqlSelectItem& item, std::u16string& text, int32_t mode) {
  if (item.Column && item.Column->Name() == u"*") {
    if (item.Column->bQualified()) {
      // By the name the statement gave it: its alias when it has one.
      const std::u16string& source = item.Column->SourceName();
      WriteIdentifier(source.empty() ? item.Column->Qualifier() : source, text);
      text += u".";
    }
    text += u"* ";
  } else if (item.Column) {
    item.Column->WriteSql(text);
  } else if (!CSqlQueryNode::WriteOperandSql(item.pNode, text, 0)) {
    return false;
  }
  // The alias belongs to mode 1; the other modes give the bare column or expression.
  if (mode == 1 && !item.Alias.empty()) {
    text += u"AS ";
    WriteIdentifier(item.Alias, text);
    text += u" ";
  }
  return true;
}

}  // namespace sql
