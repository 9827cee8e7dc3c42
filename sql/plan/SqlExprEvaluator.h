#pragma once
// One expression wrapped for execution: a copy of the expression, an owner
// object, a value the execution layer keeps with it, and the error of a
// failed evaluation, which is kept instead of thrown.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"

namespace sql {

class CSqlCopyMap;
class CSqlQueryNode;

class CSqlExprEvaluator {
 public:
  // Takes a copy of expression; withMode first optimises the operands of
  // the copy with mode.
  CSqlExprEvaluator(CSqlQueryNode* owner, CSqlQueryNode* expression, bool bWithMode, int32_t value, int32_t mode);
  CSqlExprEvaluator(const CSqlExprEvaluator&) = delete;
  CSqlExprEvaluator& operator=(const CSqlExprEvaluator&) = delete;

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  // The expression's value for the current row in out: false, with the
  // error kept, when the evaluation failed.
  bool bEvaluate(CTypedValue& out, int32_t mode);
  bool bCollectSources(std::vector<std::u16string>& names);
  bool bIsConstant();
  void OptimizeOperands(uintptr_t a, uintptr_t b);
  bool bWriteSql(std::u16string& out);
  // Copies the entries, the owner through the map and the expression.
  void CopyFrom(const CSqlExprEvaluator& source, CSqlCopyMap& map);
  // A copy through the map (one reference), null when the copy fails.
  static CSqlExprEvaluator* pCreateCopy(const CSqlExprEvaluator& source, CSqlCopyMap& map);

  CSqlQueryNode* pExpression() const noexcept { return m_expression; }
  CSqlQueryNode* pOwner() const noexcept { return m_owner; }
  const CXError& Error() const noexcept { return m_error; }
  int32_t nValue() const noexcept { return m_value; }
  std::vector<uint32_t> Entries;  // the execution layer's

 protected:
  CSqlExprEvaluator() = default;
  virtual ~CSqlExprEvaluator();

 private:
  std::atomic<int32_t> m_refs{0};
  CSqlQueryNode* m_owner = nullptr;  // one reference
  CSqlQueryNode* m_expression = nullptr;
  CXError m_error;
  int32_t m_value = 0;
};

// An evaluator that owns one more object of the execution layer (a
// counted expression node), copied with it.
class CSqlExprEvaluatorEx : public CSqlExprEvaluator {
 public:
  using CSqlExprEvaluator::CSqlExprEvaluator;
  // A copy through the map (one reference), null when the copy fails.
  static CSqlExprEvaluatorEx* pCreateCopy(const CSqlExprEvaluatorEx& source, CSqlCopyMap& map);
  void CopyFrom(const CSqlExprEvaluatorEx& source, CSqlCopyMap& map);
  void SetExtra(CSqlQueryNode* extra) noexcept;
  CSqlQueryNode* pExtra() const noexcept { return m_extra; }

 protected:
  ~CSqlExprEvaluatorEx() override;

 private:
  CSqlExprEvaluatorEx() = default;
  CSqlQueryNode* m_extra = nullptr;
};

}  // namespace sql
