// The check pass and the parameter binding of INSERT and UPDATE.
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

// Gives INSERT ... SELECT one row of values made of column references, so that the row checks in
// bValidate apply to it too. It does nothing when Values is already filled, so a second check adds
// no second row. SELECT a, b gives two entries and, after EndValuesRow, nRowLength 2.
bool CSqlInsertCommand::bTakeValuesFromSelect(ISqlNameResolver& resolver) {
  CSqlQueryCommand* select = pSourceQuery();
  if (!Values.empty() || !select) return true;
  // The columns of a "*" are known only to the engine, which counts them.
  for (const SqlSelectItem& item : select->SelectItems)
    if (item.OutputName() == u"*") return true;
  for (const SqlSelectItem& item : select->SelectItems) {
    auto* column =
        new CSqlColumnRefNode(std::make_unique<CSqlColumnName>(u"", item.OutputName(), -1, SqlLocation{}, SqlLocation{}));
    // The local reference holds the node through the check; AddDefaultValue takes a separate one
    // for the list before this one is given back.
    column->AddRef();
    column->SetContext(select);
    resolver.ClearCurrentTable();
    const bool bChecked = column->Check(resolver, 0);
    if (bChecked) AddDefaultValue(column, item.Span);
    column->Release();
    if (!bChecked) return false;
  }
  EndValuesRow();
  return true;
}

bool CSqlInsertCommand::bValidate(ISqlNameResolver& resolver) {
  if (!CSqlQueryCommand::bValidate(resolver)) return false;
  // The rows of INSERT ... SELECT are the SELECT's columns.
  if (!bTakeValuesFromSelect(resolver)) return false;
  const size_t columns = SelectItems.size();
  // Values lie row after row, so the remainder gives the column: with 3 listed columns, value 4
  // goes to column 1. Without a column list it is -1.
  for (size_t i = 0; i < Values.size(); ++i) Values[i].nColumn = columns ? static_cast<int32_t>(i % columns) : -1;
  // Values can still be empty here, as for a SELECT with a *, and then there are no rows to
  // compare.
  if (Values.empty()) return bTargetViewTakesIt(resolver);
  resolver.ClearCurrentTable();
  // Uneven rows stop the check whatever nRecord answers, since nRowLength describes only the first
  // row.
  if (nRowState != kRowsEven) {
    resolver.nRecord(kMsgUnevenRows, PositionOf(Values.back().Span), u"");
    return false;
  }
  // Without a column list the rows go to the table's columns in order.
  if (columns && static_cast<int32_t>(columns) != nRowLength &&
      !resolver.nRecord(kMsgColumnCountMismatch, PositionOf(Values.front().Span), u""))
    return false;
  // The columns of a SELECT were checked against it.
  const CSqlQueryCommand* select = pSourceQuery();
  for (SqlInsertValue& value : Values) {
    if (!value.pNode || (select && value.pNode->pContext() == select)) continue;
    value.pNode->SetContext(this);
    resolver.ClearCurrentTable();
    if (!value.pNode->Check(resolver, 0)) return false;
  }
  return bTargetViewTakesIt(resolver);
}

bool CSqlInsertCommand::bTargetViewTakesIt(ISqlNameResolver& resolver) {
  auto* view = dynamic_cast<CSqlSelectCommand*>(pTargetView());
  return !view || view->bCheckUpdatableView(resolver, this, nullptr);
}

CSqlQueryCommand* CSqlInsertCommand::pTargetView() const noexcept {
  for (CSqlQueryCommand* subquery : FromSubqueries)
    if (subquery->bFromView) return subquery;
  return nullptr;
}

// Steps down one column: with nRowLength 3 and column 1 it looks at entries 1, 4, 7. nRowLength
// must be above 0, or the loop would not advance. DEFAULT entries count as empty too.
bool CSqlInsertCommand::bColumnIsEmpty(size_t column) const noexcept {
  for (size_t i = column; i < Values.size(); i += static_cast<size_t>(nRowLength))
    if (Values[i].pNode) return false;
  return true;
}

// Needs an empty column, as the erased values are not released, and a row length of at least 2 for
// the remainder below.
void CSqlInsertCommand::RemoveColumn(size_t column) noexcept {
  const auto length = static_cast<size_t>(nRowLength);
  // Going from the last row up keeps the earlier positions valid: 6 values in rows of 3 lose
  // entries 4 and 1 for column 1, and the 4 left are numbered 0, 1, 0, 1.
  for (size_t row = Values.size() / length; row-- > 0;)
    Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(row * length + column));
  --nRowLength;
  nLastCount = static_cast<int32_t>(Values.size());
  for (size_t i = 0; i < Values.size(); ++i) Values[i].nColumn = static_cast<int32_t>(i % (length - 1));
  if (SelectItems[column].pNode) SelectItems[column].pNode->Release();
  SelectItems.erase(SelectItems.begin() + static_cast<std::ptrdiff_t>(column));
}

bool CSqlInsertCommand::bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) {
  for (SqlInsertValue& value : Values)
    if (value.pNode) CSqlQueryNode::BindParametersOfOperand(value.pNode, parameters, status, false);
  // Only rows of one length over the listed columns can lose a column.
  const bool bRowsFit = nRowState == kRowsEven && nRowLength > 0 &&
                        SelectItems.size() == static_cast<size_t>(nRowLength) &&
                        Values.size() % static_cast<size_t>(nRowLength) == 0;
  // From the last column down, so a removal does not shift the columns still to be looked at;
  // column 0 is kept even when empty.
  if (bRowsFit)
    for (size_t column = SelectItems.size(); column-- > 1;)
      if (bColumnIsEmpty(column)) RemoveColumn(column);
  return CSqlQueryCommand::bBindParameters(parameters, status);
}

bool CSqlUpdateCommand::bValidate(ISqlNameResolver& resolver) {
  if (!CSqlQueryCommand::bValidate(resolver)) return false;
  resolver.ClearCurrentTable();
  // Each column is compared with those before it: in SET a = 1, b = 2, a = 3 the third entry meets
  // the first. The break gives one message per repeated entry, and different subscripts of one
  // name do not clash.
  for (size_t i = 1; i < Assignments.size(); ++i) {
    const CSqlColumnName* column = Assignments[i].Column.get();
    if (!column) continue;
    for (size_t earlier = 0; earlier < i; ++earlier) {
      const CSqlColumnName* other = Assignments[earlier].Column.get();
      if (!other || other->nSubscript() != column->nSubscript() || !bSameSqlName(other->Name(), column->Name()))
        continue;
      if (!resolver.nRecord(kMsgDuplicateAssignment, PositionOf(Assignments[i].Span), column->Name())) return false;
      break;
    }
  }
  for (SqlAssignment& assignment : Assignments) {
    if (!assignment.pValue) continue;
    assignment.pValue->SetContext(this);
    resolver.ClearCurrentTable();
    if (!assignment.pValue->Check(resolver, 0)) return false;
  }
  for (CSqlQueryCommand* subquery : FromSubqueries) {
    auto* view = dynamic_cast<CSqlSelectCommand*>(subquery);
    if (view && !view->bCheckUpdatableView(resolver, nullptr, &Assignments)) return false;
  }
  return true;
}

bool CSqlUpdateCommand::bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) {
  CSqlQueryCommand::bBindParameters(parameters, status);
  // Backwards, because an entry whose value is null after binding is erased at once and the lower
  // indexes must stay valid.
  for (size_t i = Assignments.size(); i-- > 0;) {
    SqlAssignment& assignment = Assignments[i];
    if (assignment.pValue) CSqlQueryNode::BindParametersOfOperand(assignment.pValue, parameters, status, false);
    if (assignment.pValue) continue;
    Assignments.erase(Assignments.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return true;
}

}  // namespace sql
