// Column references moved with the query they live in: when a sub-query
// of FROM is merged into its enclosing query, a column of the sub-query's
// source takes the column or the expression of the item it names, and every
// other column is bound again to the enclosing query's column list.
#include <memory>

#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlColumnRefNode.h"

namespace sql {
namespace {

SqlSelectItem* pItemNamed(CSqlQueryCommand& query, const std::u16string& name) {
  for (SqlSelectItem& item : query.SelectItems)
    if (bSameSqlName(item.OutputName(), name)) return &item;
  return nullptr;
}

}  // namespace

const SqlSelectItem* CSqlColumnName::pRebind(CSqlQueryCommand& command, CSqlQueryCommand* derived) {
  if (derived && bSameSqlName(m_sourceName, derived->SubqueryAlias)) {
    if (!m_bAliasBound) {
      if (SqlSelectItem* item = pItemNamed(*derived, m_name)) {
        if (item->pNode) item->pNode->SetContext(&command);
        else if (item->Column) item->Column->nBindColumn(&command);
        return item;
      }
    } else {
      const SqlSelectItem* item = pItemNamed(command, m_name);
      if (!item || item->nKind != kSelectColumn || !item->Column) {
        m_qualifier.clear();
      } else {
        m_qualifier = item->Column->Qualifier().empty() ? item->Column->SourceName() : item->Column->Qualifier();
        m_sourceName = item->Column->SourceName();
      }
    }
  }
  nBindColumn(&command);
  return nullptr;
}

CSqlQueryNode* CSqlColumnRefNode::Rebind(CSqlQueryCommand& command, CSqlQueryCommand& old) {
  if (pContext() == &old && m_name->bAliasBound()) return pRebindAlias(command, old);
  const SqlSelectItem* item = m_name->pRebind(command, &old);
  if (!item) return nullptr;
  if (item->pNode) {
    item->pNode->AddRef();
    return item->pNode;
  }
  if (item->Column) m_name = std::make_unique<CSqlColumnName>(*item->Column);
  return nullptr;
}

CSqlQueryNode* CSqlColumnRefNode::pRebindAlias(CSqlQueryCommand& command, CSqlQueryCommand& old) {
  const SqlSelectItem* item = pItemNamed(old, m_name->Name());
  if (!item) return nullptr;
  for (const SqlSelectItem& candidate : command.SelectItems) {
    const bool bSame = item->Column ? candidate.Column && bSameColumn(*candidate.Column, *item->Column)
                                    : candidate.pNode && item->pNode && candidate.pNode->IsSame(*item->pNode);
    if (!bSame) continue;
    if (!candidate.Alias.empty()) m_name->SetName(candidate.Alias);
    m_name->nBindColumn(&command);
    return nullptr;
  }
  if (item->Column) {
    m_name = std::make_unique<CSqlColumnName>(*item->Column);
    return nullptr;
  }
  if (!item->pNode) return nullptr;
  CSqlQueryNode* copy = item->pNode->Clone(0, 0);
  copy->AddRef();
  if (CSqlQueryNode* replacement = copy->Rebind(command, old)) {
    copy->Release();
    return replacement;
  }
  return copy;
}

}  // namespace sql
