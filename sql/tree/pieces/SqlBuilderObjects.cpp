/*
 * Keeps the reference counts of the builders' lists balanced: appending a node takes one
 * reference, and destroying the list gives it back.
 */
#include "sql/tree/pieces/SqlBuilderObjects.h"

#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

CSqlLiteralList::~CSqlLiteralList() {
  for (Entry& entry : Entries)
    if (entry.parameter) entry.parameter->Release();
}

void CSqlLiteralList::AddValue(const CTypedValue& value, const SqlLocation& span) {
  Entries.push_back({value, span, nullptr});
}

void CSqlLiteralList::AddListParameter(CSqlQueryNode* parameter) {
  Entries.push_back({CTypedValue(), {}, parameter});
  parameter->AddRef();
}

CSqlNodeList::~CSqlNodeList() {
  for (CSqlQueryNode* node : m_nodes) node->Release();
}

// The node must not be null; if push_back throws, no reference has been taken.
void CSqlNodeList::Add(CSqlQueryNode* node) {
  m_nodes.push_back(node);
  node->AddRef();
}

}  // namespace sql
