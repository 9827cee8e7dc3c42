#pragma once
// One condition applied to one FROM source: a condition binding that also
// tells whether the condition refers to other sources (it is then applied
// again for each of their rows), and may name other rows to bind its result to.
#include "sql/plan/SqlQuery.h"

namespace sql {

class CSqlSourceFilter : public CSqlQuery {
 public:
  // The filter takes a reference to the condition.
  CSqlSourceFilter(CSqlQueryNode* condition, bool bRefersToOthers);

  // Binds the filter to source: the running copy renewed from the
  // condition (keepRunCopy), the condition normalised, and with collect
  // its columns bound.
  void Bind(ISqlRowSource* source, bool bCollect, bool bKeepRunCopy);
  // The rows the result is bound to instead of the target (not held).
  void SetAlternateSource(ISqlRowSource* source) noexcept { m_alternate = source; }

  bool bIsQueryBinding() const noexcept override { return false; }
  ISqlRowSource* pGetBindTarget() const noexcept override { return m_alternate; }
  bool bRefersToOthers() const noexcept override { return m_bRefersToOthers; }
  void CopyConditionsTo(CSqlQuery& other, uintptr_t a) const override;
  // The base copy, then the filter's own fields.
  void CopyFilter(const CSqlSourceFilter& source, CSqlCopyMap& map);

 protected:
  CSqlQuery* pNewEmpty() const override { return new CSqlSourceFilter(nullptr, false); }
  void CopyInto(CSqlQuery& target, CSqlCopyMap& map) const override {
    static_cast<CSqlSourceFilter&>(target).CopyFilter(*this, map);
  }

 private:
  ISqlRowSource* m_alternate = nullptr;
  bool m_bRefersToOthers;
};

}  // namespace sql
