// The two text forms of a SELECT: the SQL form that the parser reads again,
// and the display form that shows the conditions as text.
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

const char16_t* UnionSeparator(bool bAll) noexcept { return bAll ? u"\r\nUNION ALL\r\n" : u"\r\nUNION\r\n"; }

}  // namespace

// The row limit is written in two halves: its prefix here before the items, its suffix at the very
// end of the statement.
bool CSqlSelectCommand::bWriteSelectClause(std::u16string& text) {
  text += bDistinct ? u"SELECT DISTINCT " : u"SELECT ";
  RowLimit().WritePrefix(text);
  for (size_t i = 0; i < SelectItems.size(); ++i) {
    if (i) text += u", ";
    if (!bWriteSelectItem(SelectItems[i], text, 1)) return false;
  }
  return true;
}

bool CSqlSelectCommand::bWriteGroupBy(std::u16string& text) {
  if (GroupBy.empty()) return true;
  text += u"\r\nGROUP BY ";
  for (size_t i = 0; i < GroupBy.size(); ++i) {
    if (i) text += u", ";
    if (!CSqlQueryNode::WriteOperandSql(GroupBy[i].pNode, text, 1)) return false;
  }
  return true;
}

// Stops at the first clause that cannot be written and returns false; text then keeps what was
// already added, so it is usable only after true.
bool CSqlSelectCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  if (!bWriteSelectClause(text) || !bWriteFrom(text) || !bWriteWhere(text) || !bWriteGroupBy(text)) return false;
  if (pHaving()) {
    text += u"\r\nHAVING ";
    if (!pHaving()->WriteSql(text, 0)) return false;
  }
  // Members append to the same text. ORDER BY comes after the last of them, so it applies to the
  // whole UNION and not to one member.
  for (CSqlCommand* member : UnionMembers) {
    text += UnionSeparator(bUnionAll);
    if (!member->bWriteSQL(text, true)) return false;
  }
  if (!OrderBy.empty()) {
    text += u"\r\nORDER BY ";
    if (!bWriteOrderItems(OrderBy, text)) return false;
  }
  return RowLimit().bWriteSuffix(text);
}

// Appends without clearing text and carries on when a clause cannot be written; the result
// reflects the row limit's suffix alone. mode is only passed on to the members.
bool CSqlSelectCommand::WriteText(std::u16string& text, int32_t mode) {
  bWriteSelectClause(text);
  bWriteFrom(text);
  if (pWhere()) {
    // With join trees in mode 0 or 1 the condition comes from pWrittenCondition; when that gives
    // null, no WHERE is shown.
    const bool bJoinsKept = (nMode() == 0 || nMode() == 1) && !JoinTrees.empty();
    if (CSqlQueryNode* condition = bJoinsKept ? pWrittenCondition() : pWhere()) {
      text += u"\r\nWHERE ";
      condition->WriteText(text);
    }
  }
  bWriteGroupBy(text);
  if (pHaving()) {
    text += u"\r\nHAVING ";
    pHaving()->WriteText(text);
  }
  for (CSqlCommand* member : UnionMembers) {
    text += UnionSeparator(bUnionAll);
    if (auto* select = dynamic_cast<CSqlSelectCommand*>(member)) select->WriteText(text, mode);
  }
  if (!OrderBy.empty()) {
    text += u"\r\nORDER BY ";
    bWriteOrderItems(OrderBy, text);
  }
  return RowLimit().bWriteSuffix(text);
}

}  // namespace sql
