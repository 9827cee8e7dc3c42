#include "sql/tree/commands/SqlDataCommands.h"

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

}  // namespace sql
