/*
 * Answers questions about an expression node by testing its operator code, casting it to the
 * matching class and reading the field asked for. A node of another kind gets a neutral answer
 * such as false, null, -1 or an empty text, so callers may ask without checking the kind first.
 * Operands are handed out as new views built through CreateView, each with its own reference to
 * its node, and the caller must release each one. Texts returned by reference or pointer are not
 * copies and should not be kept longer than the view.
 */
#include "sql/tree/views/SqlExprView.h"

#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/predicates/SqlBetweenNode.h"
#include "sql/tree/predicates/SqlLikeNode.h"
#include "sql/tree/predicates/SqlMatchNode.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {

namespace {

// Both ranges include their ends: 31 is an aggregate, 32 is not.
bool bIsAggregateCode(int32_t op) noexcept { return (op >= 27 && op <= 31) || (op >= 136 && op <= 142); }
// This relies on the order of the operator codes: a code placed between kOpAdd and kOpNvl counts
// as arithmetic.
bool bIsArithmeticCode(int32_t op) noexcept { return (op >= kOpAdd && op <= kOpNvl) || op == 149; }

// The code is compared first, so the costlier cast runs only for a likely node. If the class still
// does not match, the cast gives null and callers treat the node as another kind. The helpers
// below work the same way.
const CSqlBetweenNode* pBetween(const CSqlQueryNode* node) noexcept {
  return node->nOperator() == kOpBetween ? dynamic_cast<const CSqlBetweenNode*>(node) : nullptr;
}

const CSqlParamNode* pParameter(const CSqlQueryNode* node) noexcept {
  return node->nOperator() == kOpParameter ? dynamic_cast<const CSqlParamNode*>(node) : nullptr;
}

const CSqlColumnRefNode* pColumn(const CSqlQueryNode* node) noexcept {
  return node->nOperator() == kOpColumn ? dynamic_cast<const CSqlColumnRefNode*>(node) : nullptr;
}

const CSqlLikeNode* pLike(const CSqlQueryNode* node) noexcept {
  return node->nOperator() == kOpLike ? dynamic_cast<const CSqlLikeNode*>(node) : nullptr;
}

const CSqlSubQueryNode* pSubQueryNode(const CSqlQueryNode* node) noexcept {
  return node->nOperator() == kOpSubQuery ? dynamic_cast<const CSqlSubQueryNode*>(node) : nullptr;
}

// Methods that return a text by reference need an object that outlives the call; a local empty
// string would dangle.
const std::u16string kNoText;

// A new view of node with one reference, or null.
ISqlExprView* pViewOf(CSqlQueryNode* node) { return node ? node->CreateView() : nullptr; }

}  // namespace

// A view starts with a count of 0, so this AddRef is the caller's reference, to be given back with
// Release.
ISqlExprView* CSqlQueryNode::CreateView() {
  auto* view = new CSqlExprView(this);
  view->AddRef();
  return view;
}

// Holding the node keeps it alive for the view even after the tree has let go of it.
CSqlExprView::CSqlExprView(CSqlQueryNode* node) noexcept : m_node(node) { m_node->AddRef(); }

CSqlExprView::~CSqlExprView() { m_node->Release(); }

int32_t CSqlExprView::Release() noexcept {
  // fetch_sub returns the count before the subtraction, so 1 is taken off again: from 2 it leaves
  // 1, from 1 it leaves 0 and the view is deleted. The acquire-release order makes other threads'
  // earlier use of the view finish before the delete. Only the local count is read afterwards.
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

int32_t CSqlExprView::nGetOperator() const noexcept { return m_node->nOperator(); }
ISqlExprView* CSqlExprView::pLeft() const { return pViewOf(m_node->pLeft()); }
ISqlExprView* CSqlExprView::pRight() const { return pViewOf(m_node->pRight()); }
bool CSqlExprView::bIsAggregate() const noexcept { return bIsAggregateCode(m_node->nOperator()); }
bool CSqlExprView::bIsArithmetic() const noexcept { return bIsArithmeticCode(m_node->nOperator()); }

// The result tells whether the node is a literal, not whether out was written: a literal with no
// value object gives true and leaves out unchanged.
bool CSqlExprView::bGetLiteral(CTypedValue& out) const {
  if (m_node->nOperator() != kOpLiteral) return false;
  if (const CTypedValue* value = m_node->GetValue()) out = *value;
  return true;
}

int32_t CSqlExprView::nGetParamMode() const noexcept {
  const CSqlParamNode* parameter = pParameter(m_node);
  return parameter ? parameter->nLikeMode() : 0;
}

std::u16string CSqlExprView::pszParamName() const {
  const CSqlParamNode* parameter = pParameter(m_node);
  return parameter ? parameter->Name() : std::u16string();
}

bool CSqlExprView::bIsNotBetween() const noexcept {
  const CSqlBetweenNode* between = pBetween(m_node);
  return between && between->bIsNot();
}

ISqlExprView* CSqlExprView::pLowBound() const {
  const CSqlBetweenNode* between = pBetween(m_node);
  return between ? pViewOf(between->pLowBound()) : nullptr;
}

ISqlExprView* CSqlExprView::pHighBound() const {
  const CSqlBetweenNode* between = pBetween(m_node);
  return between ? pViewOf(between->pHighBound()) : nullptr;
}

bool CSqlExprView::bIsNegated() const noexcept {
  const int32_t op = m_node->nOperator();
  // The flag alone is not enough, since other nodes use it too: NOT EXISTS sets kNodeNegated but
  // gets false here.
  const bool bHasNot = op == kOpIn || op == kOpBetween || op == kOpLike || op == kOpIsNull;
  return bHasNot && (m_node->FlagsB() & kNodeNegated) != 0;
}

// NextChild moves the iterator on, so the caller passes the same variable until null comes back.
ISqlExprView* CSqlExprView::pNextOperand(int32_t& iterator) const { return pViewOf(m_node->NextChild(iterator)); }
int32_t CSqlExprView::nGetPrecision() const noexcept { return m_node->nPrecision(); }
int32_t CSqlExprView::nGetScale() const noexcept { return m_node->nScale(); }

bool CSqlExprView::bIsQualified() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column && column->Name().bQualified();
}

int32_t CSqlExprView::nGetSubscript() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column ? column->Name().nSubscript() : -1;
}

// The buffer is emptied first so that no earlier text remains. The pointer leads into m_sql and
// ends with the next call or with the view. As the call changes the view, threads sharing one must
// not make it at the same time.
const char16_t* CSqlExprView::pszSql() {
  m_sql.clear();
  return m_node->WriteSql(m_sql, 0) ? m_sql.c_str() : nullptr;
}

int32_t CSqlExprView::nGetSqlType() const { return m_node->GetItemType(); }
bool CSqlExprView::bIsUntyped() const { return m_node->IsUntyped(); }

bool CSqlExprView::bIsNotLike() const noexcept {
  const CSqlLikeNode* like = pLike(m_node);
  return like && like->bIsNot();
}

bool CSqlExprView::bIsExactLike() const noexcept {
  const CSqlLikeNode* like = pLike(m_node);
  return like && like->bExact();
}

int32_t CSqlExprView::nGetEscapeChar() const noexcept {
  const CSqlLikeNode* like = pLike(m_node);
  return like ? like->nEscape() : u'\\';
}

// A pattern expression goes before the pattern text: a parameter gives its own LIKE mode, any
// other expression counts as plain.
int32_t CSqlExprView::nPatternForm() const noexcept {
  const CSqlLikeNode* like = pLike(m_node);
  if (!like) return kParamPlain;
  if (CSqlQueryNode* expression = like->pPatternExpr()) {
    const CSqlParamNode* parameter = pParameter(expression);
    return parameter ? parameter->nLikeMode() : kParamPlain;
  }
  const std::u16string& pattern = like->PatternText();
  // front and back need at least one character, so the empty pattern leaves here.
  if (pattern.empty()) return kParamPlain;
  // Only the two end characters count: "ab%" is a prefix form, "%ab" a suffix form, "%ab%" a
  // contains form and "a%b" plain. A lone "%" is both first and last, so it is a contains form.
  const bool bStarts = pattern.front() == u'%', bEnds = pattern.back() == u'%';
  if (bStarts) return bEnds ? kParamInPercents : kParamAfterPercent;
  return bEnds ? kParamThenPercent : kParamPlain;
}

// At most one of these three tests is true for a node; a plain pattern fails them all.
bool CSqlExprView::bIsPrefixPattern() const noexcept { return nPatternForm() == kParamThenPercent; }
bool CSqlExprView::bIsSuffixPattern() const noexcept { return nPatternForm() == kParamAfterPercent; }
bool CSqlExprView::bIsContainsPattern() const noexcept { return nPatternForm() == kParamInPercents; }

int32_t CSqlExprView::nGetMatchAll() const noexcept {
  const auto* match = m_node->nOperator() == kOpMatch ? dynamic_cast<const CSqlMatchNode*>(m_node) : nullptr;
  return match ? match->nMode() : 0;
}

const std::u16string& CSqlExprView::pszQualifier() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column ? column->Name().Qualifier() : kNoText;
}

const std::u16string& CSqlExprView::pszColumnName() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column ? column->Name().Name() : kNoText;
}

const std::u16string& CSqlExprView::pszSourceName() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column ? column->Name().SourceName() : kNoText;
}

bool CSqlExprView::bIsSelectAlias() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column && column->Name().bAliasBound();
}

bool CSqlExprView::bHasOuterMark() const noexcept {
  const CSqlColumnRefNode* column = pColumn(m_node);
  return column && column->Name().bOuterMark();
}

void CSqlExprView::GetPosition(SqlNamePosition& out) const noexcept { out = PositionOf(m_node->Location()); }
void CSqlExprView::GetEndPosition(SqlNamePosition& out) const noexcept { out = PositionOf(m_node->EndLocation()); }

ISqlExprView* CSqlExprView::pPatternExpr() const {
  const CSqlLikeNode* like = pLike(m_node);
  return like ? pViewOf(like->pPatternExpr()) : nullptr;
}

const std::u16string& CSqlExprView::pszPattern() const noexcept {
  const CSqlLikeNode* like = pLike(m_node);
  return like ? like->PatternText() : kNoText;
}

// For a node that is not a LIKE this is a fixed code, not the node's own operator, which
// nGetOperator gives.
int32_t CSqlExprView::nGetLikeOperator() const noexcept { return pLike(m_node) ? kOpLike : kOpIsNull; }

// out is written in both cases, so no earlier position stays in it.
void CSqlExprView::GetEscapePosition(SqlNamePosition& out) const noexcept {
  const CSqlLikeNode* like = pLike(m_node);
  out = like ? PositionOf(like->EscapeLocation()) : SqlNamePosition{};
}

// The helpers test different operator codes, so at most one branch applies. A LIKE whose pattern
// is an expression answers true, one with a pattern text false; a node of any other kind is false.
bool CSqlExprView::bHasNoReference() const noexcept {
  if (const CSqlColumnRefNode* column = pColumn(m_node)) return !column->bHasName();
  if (const CSqlLikeNode* like = pLike(m_node)) return like->pPatternExpr() != nullptr;
  if (const CSqlParamNode* parameter = pParameter(m_node)) return parameter->nLikeMode() == kParamPlain;
  if (const CSqlSubQueryNode* subQuery = pSubQueryNode(m_node)) return subQuery->pSubStatement() == nullptr;
  return false;
}

// Unlike the operand views, this pointer carries no reference for the caller: it must not be
// released, and needs an AddRef to be kept beyond the node.
ISqlCommand* CSqlExprView::pSubQuery() const noexcept {
  const CSqlSubQueryNode* subQuery = pSubQueryNode(m_node);
  return subQuery ? subQuery->pSubStatement() : nullptr;
}

// Another node gives -1 because 0 is a real form, kSubQueryCompare.
int32_t CSqlExprView::nGetSubQueryForm() const noexcept {
  const CSqlSubQueryNode* subQuery = pSubQueryNode(m_node);
  return subQuery ? subQuery->nUseMode() : -1;
}

int32_t CSqlExprView::nGetSubQueryComparison() const noexcept {
  // The cast accepts the null that pSubQueryNode gives for other nodes. EXISTS and a sub-query
  // used as a value are not comparisons, so they give -1 as well.
  const auto* compare = dynamic_cast<const CSqlSubQueryCompareNode*>(pSubQueryNode(m_node));
  return compare ? compare->nCompareOperator() : -1;
}

}  // namespace sql
