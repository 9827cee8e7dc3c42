/*
 * Binds one condition to a row source and carries the filter's two extra fields along when its
 * conditions or the whole filter are copied.
 */
#include "sql/plan/SqlSourceFilter.h"

#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

CSqlSourceFilter::CSqlSourceFilter(CSqlQueryNode* condition, bool bRefersToOthers)
    : m_bRefersToOthers(bRefersToOthers) {
  SetCondition(condition);
}

void CSqlSourceFilter::Bind(ISqlRowSource* source, bool bCollect, bool bKeepRunCopy) {
  if (CSqlQueryNode* condition = pCondition()) {
    // The running copy is cloned before normalising, so it keeps the condition's earlier form.
    if (bKeepRunCopy) SetRunCondition(condition->Clone(0, bCollect));
    // This reference keeps the condition alive when SetCondition(nullptr) drops the filter's own.
    condition->AddRef();
    SetCondition(nullptr);
    CSqlQueryNode* normal = NormalizeCondition(condition);
    SetCondition(normal);
    normal->Release();
  }
  SetTarget(source);
  if (bCollect) BindColumns();
}

void CSqlSourceFilter::CopyConditionsTo(CSqlQuery& other, uintptr_t a) const {
  CSqlQuery::CopyConditionsTo(other, a);
  if (auto* filter = dynamic_cast<CSqlSourceFilter*>(&other)) {
    filter->m_alternate = m_alternate;
    filter->m_bRefersToOthers = m_bRefersToOthers;
  }
}

void CSqlSourceFilter::CopyFilter(const CSqlSourceFilter& source, CSqlCopyMap& map) {
  CopyFrom(source, map);
  m_bRefersToOthers = source.m_bRefersToOthers;
  auto* alternate = static_cast<ISqlRowSource*>(map.pFind(source.m_alternate));
  // A source that the map does not know stays shared with the original filter.
  m_alternate = alternate ? alternate : source.m_alternate;
}

}  // namespace sql
