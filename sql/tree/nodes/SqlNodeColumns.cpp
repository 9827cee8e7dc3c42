// What an expression tells of the columns it reads: the first one and its
// FROM source, the sources they belong to, and the outer-join marker and
// outside-source mark given to them. Each operation is forwarded to the
// operands; the column reference node answers for itself.
#include <algorithm>

#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

const std::u16string* CSqlQueryNode::GetFirstSourceName() {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator))
    if (const std::u16string* name = child->GetFirstSourceName()) return name;
  return nullptr;
}

CSqlColumnRefNode* CSqlQueryNode::FindFirstColumn() {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator))
    if (CSqlColumnRefNode* column = child->FindFirstColumn()) return column;
  return nullptr;
}

void CSqlQueryNode::MarkOuterJoinColumns(CSqlCommand* query, uint64_t sources) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->MarkOuterJoinColumns(query, sources);
}

void CSqlQueryNode::MarkOuterJoinColumnsOf(CSqlCommand* query, int32_t source) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->MarkOuterJoinColumnsOf(query, source);
}

bool CSqlQueryNode::CollectSourceNames(std::vector<std::u16string>& names) {
  bool bAlreadyThere = false;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) bAlreadyThere |= child->CollectSourceNames(names);
  return bAlreadyThere;
}

bool CSqlQueryNode::UsesSeveralSources(std::u16string& first) {
  bool bSeveral = false;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) bSeveral |= child->UsesSeveralSources(first);
  return bSeveral;
}

namespace {

// Calls visit on every column reference of the tree, depth first.
template <typename Visit>
void ForEachColumn(CSqlQueryNode* node, Visit&& visit) {
  if (!node) return;
  if (node->nOperator() == kOpColumn) {
    if (auto* column = dynamic_cast<CSqlColumnRefNode*>(node)) {
      visit(*column);
      return;
    }
  }
  int32_t iterator = 0;
  while (CSqlQueryNode* child = node->NextChild(iterator)) ForEachColumn(child, visit);
}

}  // namespace

void CollectColumnNodes(CSqlQueryNode* node, std::vector<CSqlColumnRefNode*>& columns) {
  ForEachColumn(node, [&columns](CSqlColumnRefNode& column) {
    if (std::find(columns.begin(), columns.end(), &column) == columns.end()) columns.push_back(&column);
  });
}

void MarkColumnsOutsideSource(CSqlQueryNode* node, const std::u16string& sourceName) {
  ForEachColumn(node, [&sourceName](CSqlColumnRefNode& column) {
    if (!bSameSqlName(column.Name().SourceName(), sourceName)) column.SetOutsideMark(1);
  });
}

bool UsesOuterJoinMarker(CSqlQueryNode* node) {
  bool bMarked = false;
  ForEachColumn(node, [&bMarked](CSqlColumnRefNode& column) { bMarked |= column.Name().bOuterMark(); });
  return bMarked;
}

}  // namespace sql
