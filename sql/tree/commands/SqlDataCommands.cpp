/*
 * Builds, copies and writes back the commands that change rows. AddDefaultValue and EndValuesRow
 * fill an INSERT row by row, and AddAssignment fills an UPDATE; a list entry with a node holds one
 * reference, given back in the destructor. The bWriteSQL methods put the text together clause by
 * clause. Copies of values and assignments go through the same adding methods, which keeps the
 * reference counts right.
 */
#include "sql/tree/commands/SqlDataCommands.h"

#include <memory>
#include <new>

#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

CSqlInsertCommand::~CSqlInsertCommand() {
  for (SqlInsertValue& value : Values)
    if (value.pNode) value.pNode->Release();
}

void CSqlInsertCommand::AddDefaultValue(CSqlQueryNode* node, const SqlLocation& span) {
  Values.push_back({node, span});
  if (node) node->AddRef();
}

// The first row sets nRowLength, and later ones are measured from nLastCount: rows of 3, 3 and 2
// values end at counts 3, 6 and 8, and 8 - 6 = 2 makes the state uneven. No later row makes it
// even again.
void CSqlInsertCommand::EndValuesRow() noexcept {
  const auto count = static_cast<int32_t>(Values.size());
  if (nRowState == kRowsNone) {
    nRowState = kRowsEven;
    nRowLength = count;
  } else if (count - nLastCount != nRowLength) {
    nRowState = kRowsUneven;
  }
  nLastCount = count;
}

CSqlUpdateCommand::~CSqlUpdateCommand() {
  for (SqlAssignment& assignment : Assignments) {
    if (!assignment.pValue) continue;
    // A value shared through pCreateFrom may by now have another command as its context, which
    // must stay.
    if (assignment.pValue->pContext() == this) assignment.pValue->SetContext(nullptr);
    assignment.pValue->Release();
  }
}

void CSqlUpdateCommand::AddAssignment(std::unique_ptr<CSqlColumnName> column, CSqlQueryNode* value,
                                      const SqlLocation& span) {
  Assignments.push_back({std::move(column), value, span});
  if (!value) return;
  value->AddRef();
  value->SetContext(this);
}

CSqlQueryCommand* CSqlInsertCommand::pSourceQuery() const noexcept {
  for (CSqlQueryCommand* subquery : FromSubqueries)
    if (!subquery->bFromView) return subquery;
  return nullptr;
}

bool CSqlInsertCommand::bWriteInsertInto(std::u16string& text) {
  text += u"INSERT INTO ";
  // The SELECT of INSERT ... SELECT follows the column list instead.
  const CSqlQueryCommand* select = pSourceQuery();
  // Tracks what was written, not the index, because the skipped SELECT may be the first source.
  bool bFirst = true;
  for (const SqlTableSource& source : Sources) {
    if (select && source.pSubquery == select) continue;
    if (!bFirst) text += u", ";
    bFirst = false;
    if (!bWriteSource(source, text)) return false;
  }
  if (SelectItems.empty()) return true;
  text += u"( ";
  for (size_t i = 0; i < SelectItems.size(); ++i) {
    if (i) text += u", ";
    if (!bWriteSelectItem(SelectItems[i], text, 0)) return false;
  }
  text += u") ";
  return true;
}

bool CSqlInsertCommand::bWriteValues(std::u16string& text) {
  text += u"VALUES (";
  for (size_t i = 0; i < Values.size(); ++i) {
    // A multiple of nRowLength starts a new row: with length 2, entry 2 is preceded by the row
    // separator and entry 3 by a comma. Testing the length first avoids a division by zero.
    if (i) text += nRowLength > 0 && i % static_cast<size_t>(nRowLength) == 0 ? u") , ( " : u", ";
    if (!Values[i].pNode) text += u"DEFAULT";
    else if (!Values[i].pNode->WriteSql(text, 0)) return false;
  }
  text += u") ";
  return true;
}

bool CSqlInsertCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  CSqlQueryCommand* select = pSourceQuery();
  if (!bWriteInsertInto(text)) return false;
  // With a SELECT its own text is written, and Values that the check took from it are not.
  if (!select) return bWriteValues(text);
  select->bWriteSQL(text, true);
  return true;
}

// Walks Values with a cursor kept in the command, so two walks at once would disturb each other.
// The pointer holds only until Values changes; past the end the answer is null until a restart.
const SqlInsertValue* CSqlInsertCommand::pNextValue(bool bRestart) {
  if (bRestart) nValueCursor = 0;
  if (nValueCursor < 0 || static_cast<size_t>(nValueCursor) >= Values.size()) return nullptr;
  return &Values[nValueCursor++];
}

CSqlCommand* CSqlInsertCommand::pCreateFrom() const {
  auto* copy = new (std::nothrow) CSqlInsertCommand(bCreationFlag(), Context(), nMode(), bFlag2(),
                                                   bRewritePredicates());
  if (!copy) return nullptr;
  copy->AssignQuery(*this);
  copy->nValueCursor = nValueCursor;
  for (const SqlInsertValue& value : Values) copy->AddDefaultValue(value.pNode, value.Span);
  // The row state is copied as it stands, because AddDefaultValue adds entries without closing
  // rows.
  copy->nRowState = nRowState;
  copy->nRowLength = nRowLength;
  copy->nLastCount = nLastCount;
  return copy;
}

bool CSqlUpdateCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  text += u"UPDATE ";
  if (!bWriteSourceList(text)) return false;
  for (size_t i = 0; i < Assignments.size(); ++i) {
    const SqlAssignment& assignment = Assignments[i];
    text += i ? u", " : u"SET ";
    if (assignment.Column) assignment.Column->WriteSql(text);
    text += u"= ";
    if (!CSqlQueryNode::WriteOperandSql(assignment.pValue, text, 0)) return false;
  }
  return bWriteWhere(text);
}

const SqlAssignment* CSqlUpdateCommand::pNextAssignment(bool bRestart) {
  if (bRestart) nAssignmentCursor = 0;
  if (nAssignmentCursor < 0 || static_cast<size_t>(nAssignmentCursor) >= Assignments.size()) return nullptr;
  return &Assignments[nAssignmentCursor++];
}

void CSqlUpdateCommand::CopyUpdate(const CSqlCommand& source, CSqlCopyMap& map) {
  CopyQuery(source, map);
  const auto* update = dynamic_cast<const CSqlUpdateCommand*>(&source);
  // A source of another class gives only the query level.
  if (!update) return;
  nAssignmentCursor = update->nAssignmentCursor;
  for (const SqlAssignment& assignment : update->Assignments) {
    auto column = assignment.Column ? std::make_unique<CSqlColumnName>(*assignment.Column) : nullptr;
    // Values are copied through the map here, unlike in pCreateFrom, which shares them.
    AddAssignment(std::move(column), assignment.pValue ? pCopiedNode(assignment.pValue, map) : nullptr,
                  assignment.Span);
  }
}

CSqlCommand* CSqlUpdateCommand::pCreateFrom() const {
  auto* copy = new (std::nothrow) CSqlUpdateCommand(bCreationFlag(), Context(), nMode(), bFlag2(),
                                                   bRewritePredicates());
  if (!copy) return nullptr;
  copy->InitFrom(*this, 0);
  copy->nAssignmentCursor = nAssignmentCursor;
  for (const SqlAssignment& assignment : Assignments) {
    auto column = assignment.Column ? std::make_unique<CSqlColumnName>(*assignment.Column) : nullptr;
    // AddAssignment gives the shared value another reference and makes the copy its context.
    copy->AddAssignment(std::move(column), assignment.pValue, assignment.Span);
  }
  return copy;
}

bool CSqlDeleteCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  text += u"DELETE ";
  return bWriteFrom(text) && bWriteWhere(text);
}

CSqlCommand* CSqlDeleteCommand::pCreateFrom() const {
  auto* copy = new (std::nothrow) CSqlDeleteCommand(bCreationFlag(), Context(), nMode(), bFlag2(),
                                                   bRewritePredicates());
  // After a failed allocation there is nothing to fill, and the answer is null.
  if (copy) copy->InitFrom(*this, 0);
  return copy;
}

}  // namespace sql
