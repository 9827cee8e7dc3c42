/*
 * Runs a private clone of an expression and turns a thrown CXError into a false result with the
 * error stored. The evaluator lives by a reference count that starts at zero, so a creator must
 * call AddRef before any Release. Copies go through a CSqlCopyMap, so that a node already copied
 * is found there and not duplicated again.
 */
#include "sql/plan/SqlExprEvaluator.h"

#include <memory>

#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

// The holder takes the map's copy of node, else a duplicate (one reference).
void CopyNode(CSqlQueryNode*& holder, const CSqlQueryNode* node, CSqlCopyMap& map) {
  CSqlQueryNode* copy = nullptr;
  if (node) {
    copy = static_cast<CSqlQueryNode*>(map.pFind(node));
    if (!copy) copy = node->Duplicate(map);
  }
  CSqlQueryNode::ReplaceOperand(holder, copy);
}

}  // namespace

CSqlExprEvaluator::CSqlExprEvaluator(CSqlQueryNode* owner, CSqlQueryNode* expression, bool bWithMode, int32_t value,
                                     int32_t mode)
    : m_value(value) {
  CSqlQueryNode::ReplaceOperand(m_owner, owner);
  if (!expression) return;
  // The expression is cloned, so optimising it leaves the caller's tree alone; the owner is
  // shared, not cloned.
  CSqlQueryNode::ReplaceOperand(m_expression, expression->Clone(0, 0));
  if (bWithMode) m_expression->OptimizeOperands(static_cast<uintptr_t>(mode), 0);
}

CSqlExprEvaluator::~CSqlExprEvaluator() {
  CSqlQueryNode::ReplaceOperand(m_expression, nullptr);
  CSqlQueryNode::ReplaceOperand(m_owner, nullptr);
}

int32_t CSqlExprEvaluator::Release() noexcept {
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// Also false when there is no expression, and then m_error is not touched. Success does not clear
// it either, so Error() describes the last failure, not the last call. Exceptions other than
// CXError pass through.
bool CSqlExprEvaluator::bEvaluate(CTypedValue& out, int32_t mode) {
  if (!m_expression) return false;
  try {
    m_expression->Evaluate(out, mode);
  } catch (const CXError& failure) {
    m_error.CopyFrom(failure);
    return false;
  }
  return true;
}

bool CSqlExprEvaluator::bCollectSources(std::vector<std::u16string>& names) {
  return m_expression && m_expression->CollectSourceNames(names);
}

// An evaluator without an expression counts as constant.
bool CSqlExprEvaluator::bIsConstant() { return !m_expression || m_expression->IsConstant(); }

void CSqlExprEvaluator::OptimizeOperands(uintptr_t a, uintptr_t b) {
  if (m_expression) m_expression->OptimizeOperands(a, b);
}

bool CSqlExprEvaluator::bWriteSql(std::u16string& out) { return m_expression && m_expression->WriteSql(out, 0); }

void CSqlExprEvaluator::CopyFrom(const CSqlExprEvaluator& source, CSqlCopyMap& map) {
  // Registered before the nodes are copied, so that a node leading back to source can find this
  // copy in the map.
  map.Register(&source, this);
  Entries = source.Entries;
  m_value = source.m_value;
  CopyNode(m_owner, source.m_owner, map);
  CopyNode(m_expression, source.m_expression, map);
}

namespace {

// A new evaluator of T filled by its CopyFrom (one reference), null when that fails.
template <class T, class Make>
T* pCopyOf(const T& source, CSqlCopyMap& map, Make make) {
  T* copy = make();
  // The reference is taken before the fill, so that the Release in the handler brings the count to
  // zero and deletes the half-filled copy.
  copy->AddRef();
  try {
    copy->CopyFrom(source, map);
  } catch (...) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

}  // namespace

CSqlExprEvaluator* CSqlExprEvaluator::pCreateCopy(const CSqlExprEvaluator& source, CSqlCopyMap& map) {
  return pCopyOf(source, map, [] { return new CSqlExprEvaluator(); });
}

CSqlExprEvaluatorEx::~CSqlExprEvaluatorEx() { SetExtra(nullptr); }

void CSqlExprEvaluatorEx::SetExtra(CSqlQueryNode* extra) noexcept { CSqlQueryNode::ReplaceOperand(m_extra, extra); }

CSqlExprEvaluatorEx* CSqlExprEvaluatorEx::pCreateCopy(const CSqlExprEvaluatorEx& source, CSqlCopyMap& map) {
  return pCopyOf(source, map, [] { return new CSqlExprEvaluatorEx(); });
}

// Not virtual: pCopyOf reaches this version through its T, and a call through the base type would
// leave m_extra uncopied.
void CSqlExprEvaluatorEx::CopyFrom(const CSqlExprEvaluatorEx& source, CSqlCopyMap& map) {
  CSqlExprEvaluator::CopyFrom(source, map);
  CopyNode(m_extra, source.m_extra, map);
}

}  // namespace sql
