#pragma once
// A condition bound to the rows it applies to: the condition (and a second
// copy used while running), the row source, the row-source column of each
// column the condition uses, and the columns of an enclosing query that can
// only be bound once that query's result exists. Shared by reference count.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sql/library/SqlLibraryEngine.h"

namespace sql {

class CSqlCommand;
class CSqlCopyMap;
class CSqlQueryCommand;
class CSqlQueryNode;

class CSqlQuery {
 public:
  CSqlQuery() = default;
  CSqlQuery(const CSqlQuery&) = delete;
  CSqlQuery& operator=(const CSqlQuery&) = delete;

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  // A plain binding (a source filter answers false).
  virtual bool bIsQueryBinding() const noexcept { return true; }
  // The rows a result of the binding is bound to instead of the target, or null.
  virtual ISqlRowSource* pGetBindTarget() const noexcept { return nullptr; }
  // The condition refers to other sources than the one it filters.
  virtual bool bRefersToOthers() const noexcept { return false; }
  // A new binding of the same class with clones of the conditions (one reference).
  virtual CSqlQuery* pCreateCopy() const;
  // Other's conditions become clones of this one's; other takes the target.
  virtual void CopyConditionsTo(CSqlQuery& other, uintptr_t a) const;
  // Fills this empty binding from source through the map.
  void CopyFrom(const CSqlQuery& source, CSqlCopyMap& map);
  // The map's copy, else a new one filled by CopyFrom (one reference); null when the copy fails.
  virtual CSqlQuery* pDuplicate(CSqlCopyMap& map) const;

  // The execution layer's result object for the condition, bound to the
  // bind target, else to the target; a failed binding deletes it.
  void CreateResult(ISqlLibraryEngine& engine, int32_t mode, int32_t b);
  ISqlConditionResult* pResultObject() const noexcept { return m_result.get(); }

  // Binds each column the condition uses to the target's column of its
  // output name, or to the enclosing query's result; the enclosing query's
  // columns wait for that result when it does not exist yet.
  void BindColumns();
  // Binds the waiting columns to the enclosing query's result.
  void ResolveDeferredColumns();
  // The condition (and the running copy) AND a clone of cond.
  void AndCondition(CSqlQueryNode* cond, bool bNormalize);

  // Each takes a reference; the previous one is released.
  void SetCondition(CSqlQueryNode* condition) noexcept;
  void SetRunCondition(CSqlQueryNode* condition) noexcept;
  void SetTarget(ISqlRowSource* target) noexcept { m_target = target; }

  CSqlQueryNode* pCondition() const noexcept { return m_condition; }
  CSqlQueryNode* pRunCondition() const noexcept { return m_runCondition; }
  ISqlRowSource* pTarget() const noexcept { return m_target; }
  const std::vector<int32_t>& BoundColumns() const noexcept { return m_bound; }
  const std::vector<int32_t>& QueryColumnOfBound() const noexcept { return m_queryColumnOfBound; }
  const std::vector<int32_t>& DeferredColumns() const noexcept { return m_deferred; }

 protected:
  virtual ~CSqlQuery();
  // A new empty binding of the object's own class.
  virtual CSqlQuery* pNewEmpty() const { return new CSqlQuery(); }
  virtual void CopyInto(CSqlQuery& target, CSqlCopyMap& map) const { target.CopyFrom(*this, map); }

 private:
  CSqlQueryCommand* pQueryCommand() const noexcept;
  void Bind(int32_t rowColumn, int32_t queryColumn);
  void ReleaseWaiting() noexcept;

  std::atomic<int32_t> m_refs{0};
  std::unique_ptr<ISqlConditionResult> m_result;
  CSqlQueryNode* m_runCondition = nullptr;
  CSqlQueryNode* m_condition = nullptr;
  ISqlRowSource* m_target = nullptr;  // the execution layer's, not held
  std::vector<int32_t> m_bound;
  std::vector<int32_t> m_queryColumnOfBound;
  std::vector<int32_t> m_deferred;
  // While columns wait: the query command and its enclosing query (one reference each).
  CSqlQueryCommand* m_waitingQuery = nullptr;
  CSqlQueryCommand* m_waitingEnclosing = nullptr;
};

// Each binding of source stored at its position of target: the map's copy,
// else its duplicate (one reference each; a failed duplicate leaves null).
void CopyObjectArray(std::vector<CSqlQuery*>& target, const std::vector<CSqlQuery*>& source, CSqlCopyMap& map);

// In a tree of AND/OR nodes, the column that a column of the source is
// compared with (or the first column of the source found); null when none.
CSqlQueryNode* pFindSourceColumn(CSqlQueryNode* node, const std::u16string& sourceName);

}  // namespace sql
