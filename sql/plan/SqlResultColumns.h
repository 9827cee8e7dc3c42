#pragma once
// The result columns of a query's aggregates: one aggregate column per
// distinct aggregate of the query, over a calculated column for its
// argument. Columns nobody named get names that SQL text can never hold:
// they start with a carriage return and a line feed and end with the
// object's address.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace sql {

class CSqlCopyMap;
class CSqlExprEvaluator;
class CSqlQueryNode;

inline constexpr size_t kMaxColumnName = 257;
inline constexpr char16_t kAggregatePrefix[] = u"\r\nCOLONNEAGREGAT";
inline constexpr char16_t kCalculationPrefix[] = u"\r\nCOLONNECALCAGREGAT";

// What a result column answers, as the select-list items do.
class CSqlResultColumn {
 public:
  enum : int32_t { kAggregateColumn = 2, kCalculatedColumn = 3 };
  CSqlResultColumn(const CSqlResultColumn&) = delete;
  CSqlResultColumn& operator=(const CSqlResultColumn&) = delete;

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  int32_t nKind() const noexcept { return m_kind; }
  virtual std::u16string SourceName() const = 0;
  virtual std::u16string ColumnName() const = 0;
  virtual int32_t nSubscript() const = 0;
  virtual int32_t nItemType() const = 0;
  virtual int32_t nDisplaySize() const = 0;

 protected:
  explicit CSqlResultColumn(int32_t kind) noexcept : m_kind(kind) {}
  virtual ~CSqlResultColumn() = default;

 private:
  std::atomic<int32_t> m_refs{0};
  int32_t m_kind;
};

// The calculated column of an aggregate's argument.
class CSqlCalcColumn : public CSqlResultColumn {
 public:
  // Evaluates a copy of argument; second takes a reference (may be null).
  CSqlCalcColumn(CSqlQueryNode* argument, CSqlQueryNode* second);

  std::u16string SourceName() const override;
  std::u16string Qualifier() const;
  std::u16string ColumnName() const override { return m_name; }
  int32_t nSubscript() const override;
  int32_t nItemType() const override;
  int32_t nDisplaySize() const override;
  bool bIsGenerated() const noexcept { return m_bGenerated; }
  CSqlExprEvaluator* pEvaluator() const noexcept { return m_evaluator; }
  CSqlQueryNode* pSecond() const noexcept { return m_second; }
  // The same calculation: names, expressions and second operands alike.
  bool bIsSame(const CSqlCalcColumn& other) const;
  // The map's copy, else a new one (one reference).
  CSqlCalcColumn* pCopy(CSqlCopyMap& map) const;

 private:
  CSqlCalcColumn() noexcept : CSqlResultColumn(kCalculatedColumn) {}
  ~CSqlCalcColumn() override;
  // The argument as a plain column, null for any other expression.
  const class CSqlColumnRefNode* pColumn() const noexcept;

  std::u16string m_name;
  CSqlExprEvaluator* m_evaluator = nullptr;  // one reference
  CSqlQueryNode* m_second = nullptr;         // one reference
  bool m_bGenerated = true;
};

class CSqlAggregateColumn : public CSqlResultColumn {
 public:
  // The name is cut to 257 characters, or generated when empty; an
  // argument gets its calculated column.
  CSqlAggregateColumn(int32_t op, CSqlQueryNode* argument, CSqlQueryNode* second, const std::u16string& name);

  std::u16string SourceName() const override { return {}; }
  std::u16string ColumnName() const override { return m_name; }
  int32_t nSubscript() const override;
  int32_t nItemType() const override;
  int32_t nDisplaySize() const override;
  int32_t nOperator() const noexcept { return m_op; }
  CSqlCalcColumn* pArgument() const noexcept { return m_argument; }
  // The aggregate of op over argument: the same operator, and the same
  // argument expression (or one alike) and second operand.
  bool bAggregates(int32_t op, CSqlQueryNode* argument, CSqlQueryNode* second) const;
  // Registers the copy, then the operator, the name and the argument column through the map.
  void CopyFrom(const CSqlAggregateColumn& source, CSqlCopyMap& map);
  // A copy (one reference), null when the copy fails.
  CSqlAggregateColumn* pCreateCopy(CSqlCopyMap& map) const;

 private:
  CSqlAggregateColumn() noexcept : CSqlResultColumn(kAggregateColumn) {}
  ~CSqlAggregateColumn() override;

  int32_t m_op = 0;
  std::u16string m_name;
  CSqlCalcColumn* m_argument = nullptr;  // one reference
};

// The aggregate column of the list that computes op over argument, a new
// one appended (one reference held by the list) when none does.
CSqlAggregateColumn* pFindOrAddAggregate(std::vector<CSqlAggregateColumn*>& list, int32_t op, CSqlQueryNode* argument,
                                         CSqlQueryNode* second, const std::u16string& name);

}  // namespace sql
