/*
 * Builds the columns that stand for a query's aggregates and finds an existing one when the same
 * aggregate turns up again. An aggregate column passes questions about type, size and subscript to
 * its calculated column, which answers from the expression held by its evaluator. Equality rests
 * on operator and expressions for aggregates, but also on the name for calculated columns. Copies
 * go through a CSqlCopyMap and keep the names of their originals.
 */
#include "sql/plan/SqlResultColumns.h"

#include <cstdio>

#include "sql/plan/SqlExprEvaluator.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

inline constexpr int32_t kDefaultItemType = 5;

// The object's address as text, which makes a generated name unique.
std::u16string AddressText(const void* object) {
  // The text form of %p depends on the platform. It is unique only among objects alive at the same
  // time.
  char text[32];
  std::snprintf(text, sizeof text, "%p", object);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool bSameNode(CSqlQueryNode* a, CSqlQueryNode* b) {
  // Two missing nodes are alike, a missing and a present one are not.
  if (!a || !b) return a == b;
  return a == b || a->IsSame(*b);
}

}  // namespace

int32_t CSqlResultColumn::Release() noexcept {
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

CSqlCalcColumn::CSqlCalcColumn(CSqlQueryNode* argument, CSqlQueryNode* second) : CSqlResultColumn(kCalculatedColumn) {
  // The evaluator has to exist before pColumn is called below, since pColumn reads the expression
  // from it.
  m_evaluator = new CSqlExprEvaluator(nullptr, argument, false, 0, 0);
  m_evaluator->AddRef();
  CSqlQueryNode::ReplaceOperand(m_second, second);
  // A plain column keeps its name readable: PRICE with subscript 2 becomes "PRICE_2_" plus the
  // address, and without a subscript "PRICE_" plus the address. Any other expression gets the
  // prefix and stays marked as generated.
  if (const CSqlColumnRefNode* column = pColumn()) {
    m_bGenerated = false;
    m_name = column->Name().Name() + u"_";
    if (column->Name().nSubscript() >= 0) {
      const std::string subscript = std::to_string(column->Name().nSubscript());
      m_name += std::u16string(subscript.begin(), subscript.end()) + u"_";
    }
  } else {
    m_name = kCalculationPrefix;
  }
  m_name += AddressText(this);
}

CSqlCalcColumn::~CSqlCalcColumn() {
  // The private constructor leaves the evaluator null until pCopy fills it in.
  if (m_evaluator) m_evaluator->Release();
  CSqlQueryNode::ReplaceOperand(m_second, nullptr);
}

const CSqlColumnRefNode* CSqlCalcColumn::pColumn() const noexcept {
  CSqlQueryNode* expression = m_evaluator ? m_evaluator->pExpression() : nullptr;
  // The operator is what makes the cast below valid; a column node without a name counts as no
  // column.
  if (!expression || expression->nOperator() != kOpColumn) return nullptr;
  const auto* column = static_cast<const CSqlColumnRefNode*>(expression);
  return column->bHasName() ? column : nullptr;
}

std::u16string CSqlCalcColumn::SourceName() const {
  // A generated column reports no source, just as Qualifier answers with an empty text and
  // nSubscript with -1.
  const CSqlColumnRefNode* column = m_bGenerated ? nullptr : pColumn();
  return column ? column->Name().SourceName() : std::u16string();
}

std::u16string CSqlCalcColumn::Qualifier() const {
  const CSqlColumnRefNode* column = m_bGenerated ? nullptr : pColumn();
  return column ? column->Name().Qualifier() : std::u16string();
}

int32_t CSqlCalcColumn::nSubscript() const {
  const CSqlColumnRefNode* column = m_bGenerated ? nullptr : pColumn();
  return column ? column->Name().nSubscript() : -1;
}

int32_t CSqlCalcColumn::nItemType() const {
  CSqlQueryNode* expression = m_evaluator ? m_evaluator->pExpression() : nullptr;
  return expression ? expression->GetItemType() : kDefaultItemType;
}

int32_t CSqlCalcColumn::nDisplaySize() const {
  CSqlQueryNode* expression = m_evaluator ? m_evaluator->pExpression() : nullptr;
  return expression ? expression->GetDisplaySize(true) : 0;
}

bool CSqlCalcColumn::bIsSame(const CSqlCalcColumn& other) const {
  // Every name holds its column's address, so only a copy compares the same.
  if (m_bGenerated != other.m_bGenerated || !bSameSqlName(m_name, other.m_name)) return false;
  // Both columns need an evaluator here, while the second operands may be null.
  return bSameNode(m_evaluator->pExpression(), other.m_evaluator->pExpression()) &&
         bSameNode(m_second, other.m_second);
}

CSqlCalcColumn* CSqlCalcColumn::pCopy(CSqlCopyMap& map) const {
  auto* copy = static_cast<CSqlCalcColumn*>(map.pFind(this));
  if (!copy) {
    copy = new CSqlCalcColumn();
    // Registered before the evaluator and the second operand are copied, so that a reference back
    // to this column finds the copy.
    map.Register(this, copy);
    // The name still holds the original's address, which is what lets bIsSame match a copy with
    // its original.
    copy->m_name = m_name;
    copy->m_bGenerated = m_bGenerated;
    copy->m_evaluator = CSqlExprEvaluator::pCreateCopy(*m_evaluator, map);
    if (m_second) {
      auto* second = static_cast<CSqlQueryNode*>(map.pFind(m_second));
      CSqlQueryNode::ReplaceOperand(copy->m_second, second ? second : m_second->Duplicate(map));
    }
  }
  // Serves both cases: a new copy goes from zero to one reference, one found in the map gets
  // another for this caller.
  copy->AddRef();
  return copy;
}

CSqlAggregateColumn::CSqlAggregateColumn(int32_t op, CSqlQueryNode* argument, CSqlQueryNode* second,
                                         const std::u16string& name)
    : CSqlResultColumn(kAggregateColumn), m_op(op) {
  // A given name of 300 characters keeps its first 257; nothing is added to make it unique.
  m_name = name.empty() ? kAggregatePrefix + AddressText(this) : name.substr(0, kMaxColumnName);
  // Without an argument, second is dropped as well, and m_argument stays null.
  if (!argument) return;
  m_argument = new CSqlCalcColumn(argument, second);
  m_argument->AddRef();
}

CSqlAggregateColumn::~CSqlAggregateColumn() {
  if (m_argument) m_argument->Release();
}

int32_t CSqlAggregateColumn::nSubscript() const { return m_argument ? m_argument->nSubscript() : -1; }

int32_t CSqlAggregateColumn::nItemType() const { return m_argument ? m_argument->nItemType() : kDefaultItemType; }

int32_t CSqlAggregateColumn::nDisplaySize() const { return m_argument ? m_argument->nDisplaySize() : 0; }

bool CSqlAggregateColumn::bAggregates(int32_t op, CSqlQueryNode* argument, CSqlQueryNode* second) const {
  // An aggregate without an argument matches only another without one; second is then not
  // compared, as the constructor did not keep it.
  if (op != m_op || (m_argument == nullptr) != (argument == nullptr)) return false;
  if (!argument) return true;
  return bSameNode(m_argument->pEvaluator()->pExpression(), argument) && bSameNode(m_argument->pSecond(), second);
}

void CSqlAggregateColumn::CopyFrom(const CSqlAggregateColumn& source, CSqlCopyMap& map) {
  map.Register(&source, this);
  m_op = source.m_op;
  m_name = source.m_name;
  if (m_argument) m_argument->Release();
  // pCopy already returns a reference, so no AddRef follows.
  m_argument = source.m_argument ? source.m_argument->pCopy(map) : nullptr;
}

CSqlAggregateColumn* CSqlAggregateColumn::pCreateCopy(CSqlCopyMap& map) const {
  // Unlike pCopy of the calculated column, this does not look in the map first: each call makes a
  // new object.
  auto* copy = new CSqlAggregateColumn();
  copy->AddRef();
  try {
    copy->CopyFrom(*this, map);
  } catch (...) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

CSqlAggregateColumn* pFindOrAddAggregate(std::vector<CSqlAggregateColumn*>& list, int32_t op, CSqlQueryNode* argument,
                                         CSqlQueryNode* second, const std::u16string& name) {
  for (CSqlAggregateColumn* column : list)
    if (column->bAggregates(op, argument, second)) return column;
  // Room is made before the column is created, so push_back cannot throw and leave it without an
  // owner.
  list.reserve(list.size() + 1);
  auto* column = new CSqlAggregateColumn(op, argument, second, name);
  column->AddRef();
  list.push_back(column);
  // The caller gets no reference of its own and must call AddRef to keep the column beyond the
  // list's hold on it.
  return column;
}

}  // namespace sql
