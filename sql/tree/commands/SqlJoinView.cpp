// The read-only views of join nodes and the list of a command's root joins.
#include "sql/tree/commands/SqlJoinView.h"

#include <memory>
#include <vector>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

namespace {

// A null command gives null too, since the dynamic_cast then yields null. The result points into
// the command's Sources vector, so it holds only until that vector grows or loses an entry.
const SqlTableSource* pSourceOf(const CSqlJoin::Operand& operand, ISqlCommand* command) {
  const auto* query = dynamic_cast<const CSqlQueryCommand*>(command);
  if (operand.pJoin || !query || operand.nSource < 0) return nullptr;
  const auto index = static_cast<size_t>(operand.nSource);
  return index < query->Sources.size() ? &query->Sources[index] : nullptr;
}

// The view has no count of its own: it takes one reference on the join when made, and its single
// Release gives that back and deletes the view. A view must therefore be released exactly once.
class CSqlJoinView final : public ISqlJoinView {
 public:
  explicit CSqlJoinView(CSqlJoin* join) noexcept : m_join(join) { m_join->AddRef(); }

  int32_t Release() noexcept override {
    m_join->Release();
    delete this;
    return 0;
  }
  bool bLeftIsSource() const noexcept override { return m_join->Left().pJoin == nullptr; }
  const SqlTableSource* pLeftSource(ISqlCommand* command) const override { return pSourceOf(m_join->Left(), command); }
  ISqlJoinView* pLeftJoin() const override { return pViewOf(m_join->Left().pJoin); }
  bool bRightIsSource() const noexcept override { return m_join->Right().pJoin == nullptr; }
  const SqlTableSource* pRightSource(ISqlCommand* command) const override {
    return pSourceOf(m_join->Right(), command);
  }
  ISqlJoinView* pRightJoin() const override { return pViewOf(m_join->Right().pJoin); }
  ISqlExprView* pCondition() const override {
    CSqlQueryNode* condition = m_join->pCondition();
    return condition ? condition->CreateView() : nullptr;
  }
  int32_t nKind() const noexcept override { return m_join->nKind(); }

 private:
  // A source operand has a null pJoin and gives null. Otherwise each call makes another view,
  // which the caller has to release even when it asks twice for the same child.
  static ISqlJoinView* pViewOf(CSqlJoin* join) { return join ? pNewJoinView(join) : nullptr; }

  CSqlJoin* m_join;
};

class CSqlJoinViewList final : public ISqlJoinViewList {
 public:
  int32_t nGetCount() const noexcept override { return static_cast<int32_t>(m_views.size()); }
  // The caller borrows the view. Releasing it would delete it while the list still points to it,
  // and the list's own Release would then reach it again.
  ISqlJoinView* pGetItem(int32_t index) const noexcept override {
    return index >= 0 && static_cast<size_t>(index) < m_views.size() ? m_views[index] : nullptr;
  }
  void Release() noexcept override {
    for (ISqlJoinView* view : m_views) view->Release();
    delete this;
  }
  // Takes the view's reference.
  void Add(ISqlJoinView* view) {
    try {
      m_views.push_back(view);
    } catch (...) {
      // The view did not get into the vector, so the list's Release would miss it.
      view->Release();
      throw;
    }
  }

 private:
  ~CSqlJoinViewList() = default;
  std::vector<ISqlJoinView*> m_views;
};

}  // namespace

ISqlJoinView* pNewJoinView(CSqlJoin* join) { return new CSqlJoinView(join); }

// Without joins the answer is null, not an empty list. Only the roots are listed; lower joins are
// reached through pLeftJoin and pRightJoin.
ISqlJoinViewList* CSqlQueryCommand::pGetJoinViews() {
  if (JoinTrees.empty()) return nullptr;
  auto* list = new CSqlJoinViewList();
  try {
    for (CSqlJoin* root : JoinTrees) list->Add(pNewJoinView(root));
  } catch (...) {
    list->Release();
    throw;
  }
  return list;
}

}  // namespace sql
