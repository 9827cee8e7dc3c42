/*
 * Gives expressions that contain a sub-query their checking, writing, binding and copying: a
 * single value, EXISTS, and a comparison with the rows under ANY or ALL. The base node holds a
 * counted reference on the sub-statement and on the cursor of its run, and the derived nodes add
 * their own syntax and state. Clones and copies get a duplicate of the statement but share the
 * cursor, so moving it through one node moves it for the other. Evaluating the quantified form
 * opens the sub-query first and then compares the tested value with its rows.
 */
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

#include <new>

#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"

namespace sql {

// The sub-statement is counted, the owner is not. An owner that is a query also gets the node
// registered with it; a null owner skips that.
CSqlSubQueryNode::CSqlSubQueryNode(CSqlQueryNode* left, CSqlCommand* subStatement, CSqlCommand* owner,
                                   int32_t useMode) noexcept
    : CSqlQueryNode(kOpSubQuery, left, nullptr), m_subStatement(subStatement), m_owner(owner), m_useMode(useMode) {
  if (m_subStatement) m_subStatement->AddRef();
  if (auto* query = dynamic_cast<CSqlQueryCommand*>(owner)) {
    m_ownerSource = query->pResult();
    query->AddSubqueryNode(this);
  }
}

CSqlSubQueryNode::~CSqlSubQueryNode() {
  if (m_subStatement) m_subStatement->Release();
  if (m_cursor) m_cursor->Release();
}

void CSqlSubQueryNode::ShareRunStateWith(CSqlSubQueryNode& copy) const noexcept {
  // Adding the reference before the release keeps the cursor alive when both nodes already hold
  // the same one.
  if (m_cursor) m_cursor->AddRef();
  if (copy.m_cursor) copy.m_cursor->Release();
  copy.m_cursor = m_cursor;
  copy.m_ownerSource = m_ownerSource;
  // Replaces just the opened and ran bits; the copy's other flags stay as they were.
  copy.m_subFlags = static_cast<uint8_t>((copy.m_subFlags & ~(kOpened | kRan)) | (m_subFlags & (kOpened | kRan)));
}

// The tested expression is checked first and its failure ends the check. A sub-statement that is
// no query passes unchecked.
bool CSqlSubQueryNode::Check(ISqlNameResolver& resolver, int32_t mode) {
  if (m_left && !m_left->Check(resolver, mode)) return false;
  auto* subquery = dynamic_cast<CSqlQueryCommand*>(m_subStatement);
  if (!subquery) return true;
  // A node without an owner takes the command of its context as the enclosing one.
  CSqlCommand* owner = m_owner ? m_owner : pContext();
  // The enclosing command is known to the sub-query for the check alone.
  subquery->pParent = dynamic_cast<CSqlQueryCommand*>(owner);
  const bool bChecked = subquery->bCheck(resolver);
  // The result is kept in bChecked so that the parent is cleared after a failed check too.
  subquery->pParent = nullptr;
  return bChecked;
}

// The closing parenthesis is written even on failure; the result tells whether the text is
// complete.
bool CSqlSubQueryNode::WriteSql(std::u16string& out, int32_t) {
  out += u"( ";
  const bool bWritten = m_subStatement && m_subStatement->bWriteSQL(out, true);
  out += u" ) ";
  return bWritten;
}

// Writes nothing for a sub-statement that is no select, so the callers' parentheses then stay
// empty.
void CSqlSubQueryNode::WriteSubStatementText(std::u16string& out) const {
  if (auto* select = dynamic_cast<CSqlSelectCommand*>(m_subStatement)) select->WriteText(out, 0);
}

// Binds in place and returns the node itself. If the tested expression fails to bind or vanishes,
// or the sub-statement fails, null is returned, as there is nothing left to compare.
CSqlQueryNode* CSqlSubQueryNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status,
                                                bool bRequired) {
  if (m_left && (!BindParametersOfOperand(m_left, parameters, status, bRequired) || !m_left)) return nullptr;
  if (m_subStatement && !m_subStatement->bBindParameters(parameters, status)) return nullptr;
  return this;
}

// The copy comes with one reference that belongs to the caller, who releases it once a node holds
// its own. The map is new at each call, so nothing copied elsewhere is reused.
CSqlCommand* CSqlSubQueryNode::pCopiedSubStatement() const {
  if (!m_subStatement) return nullptr;
  CSqlCopyMap map;
  CSqlCommand* copy = m_subStatement->pDuplicate(map);
  if (copy) copy->AddRef();
  return copy;
}

void CSqlSubQueryNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  const auto* subQuery = dynamic_cast<const CSqlSubQueryNode*>(&source);
  if (!subQuery) return;
  m_useMode = subQuery->m_useMode;
  m_owner = subQuery->m_owner;
  subQuery->ShareRunStateWith(*this);
  if (!subQuery->m_subStatement) return;
  try {
    // A statement already copied under this map is used again, so that nodes sharing a
    // sub-statement share its copy as well.
    auto* copy = static_cast<CSqlCommand*>(map.pFind(subQuery->m_subStatement));
    if (!copy) copy = subQuery->m_subStatement->pDuplicate(map);
    if (!copy) return;
    // Referenced before the old statement is released, so it survives if the two are the same.
    copy->AddRef();
    if (m_subStatement) m_subStatement->Release();
    m_subStatement = copy;
  } catch (...) {
    // what was copied stays
  }
}

CSqlScalarSubQueryNode::CSqlScalarSubQueryNode(CSqlCommand* subStatement, CSqlCommand* owner,
                                               const SqlLocation& location) noexcept
    : CSqlSubQueryNode(nullptr, subStatement, owner, kSubQueryValue), m_location(location) {
  // Until a row is fetched the value is marked null.
  m_fetched.SetMarkerBits(kTypeNullBit);
}

// Adds its own pair of parentheses around the base's pair: a statement S becomes "( ( S )  ) ".
bool CSqlScalarSubQueryNode::WriteSql(std::u16string& out, int32_t mode) {
  out += u"( ";
  const bool bWritten = CSqlSubQueryNode::WriteSql(out, mode);
  out += u" ) ";
  return bWritten;
}

void CSqlScalarSubQueryNode::WriteText(std::u16string& out) {
  out += u" ( ";
  WriteSubStatementText(out);
  out += u" ) ";
}

// Evaluates in mode 0 and keeps the result as the cached value, reporting true whatever that
// result is.
bool CSqlScalarSubQueryNode::FoldConstant(uintptr_t, uintptr_t) {
  CTypedValue value;
  Evaluate(value, 0);
  SetCachedValue(value);
  return true;
}

CSqlQueryNode* CSqlScalarSubQueryNode::Clone(uintptr_t, uintptr_t) {
  CSqlCommand* copy = pCopiedSubStatement();
  auto* clone = new CSqlScalarSubQueryNode(copy, m_owner, m_location);
  // The count goes from 1 to 2 in the constructor and back to 1 here; without the release the copy
  // would never be freed.
  if (copy) copy->Release();  // the clone holds it
  clone->m_fetched = m_fetched;
  ShareRunStateWith(*clone);
  CopyStateTo(*clone);
  return clone;
}

void CSqlScalarSubQueryNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlSubQueryNode::CopyFrom(source, map);
  if (const auto* scalar = dynamic_cast<const CSqlScalarSubQueryNode*>(&source)) {
    m_fetched = scalar->m_fetched;
    m_location = scalar->m_location;
    // The base copy carries over just the opened and ran bits, so the kCopiedCompare bits are
    // taken here.
    m_subFlags = static_cast<uint8_t>((m_subFlags & ~kCopiedCompare) | (scalar->m_subFlags & kCopiedCompare));
  }
}

CSqlQueryNode* CSqlScalarSubQueryNode::Duplicate(CSqlCopyMap& map) const {
  // Null arguments keep the constructor from counting a statement or registering the node with a
  // command.
  return DuplicateInto(new (std::nothrow) CSqlScalarSubQueryNode(nullptr, nullptr, {}), map);
}

CSqlExistsNode::CSqlExistsNode(CSqlCommand* subStatement, CSqlCommand* owner) noexcept
    : CSqlSubQueryNode(nullptr, subStatement, owner, kSubQueryExists) {}

bool CSqlExistsNode::WriteSql(std::u16string& out, int32_t mode) {
  // NOT stands inside the outer parenthesis, so the negated text is still one closed operand.
  out += bIsNot() ? u"( NOT EXISTS " : u"( EXISTS ";
  const bool bWritten = CSqlSubQueryNode::WriteSql(out, mode);
  out += u" ) ";
  return bWritten;
}

void CSqlExistsNode::WriteText(std::u16string& out) {
  out += bIsNot() ? u"( NOT EXISTS ( " : u"( EXISTS ( ";
  WriteSubStatementText(out);
  out += u" ) ) ";
}

bool CSqlExistsNode::FoldConstant(uintptr_t, uintptr_t) {
  CTypedValue value;
  Evaluate(value, 0);
  SetCachedValue(value);
  return true;
}

CSqlQueryNode* CSqlExistsNode::Clone(uintptr_t, uintptr_t) {
  CSqlCommand* copy = pCopiedSubStatement();
  auto* clone = new CSqlExistsNode(copy, m_owner);
  if (copy) copy->Release();
  // The new clone has no cursor yet, so a reference is added and none has to be released.
  if (m_cursor) m_cursor->AddRef();
  clone->m_cursor = m_cursor;
  clone->m_ownerSource = m_ownerSource;
  CopyStateTo(*clone);
  return clone;
}

CSqlQueryNode* CSqlExistsNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlExistsNode(nullptr, nullptr), map);
}

CSqlSubQueryCompareNode::CSqlSubQueryCompareNode(CSqlQueryNode* left, int32_t compareOp, CSqlCommand* subStatement,
                                                 CSqlCommand* owner, int32_t useMode) noexcept
    : CSqlSubQueryNode(left, subStatement, owner, useMode), m_compareOp(compareOp) {}

void CSqlSubQueryCompareNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  // Must come first: it puts the reference on the cursor that m_column, copied below without a
  // count, belongs to.
  CSqlSubQueryNode::CopyFrom(source, map);
  if (const auto* compare = dynamic_cast<const CSqlSubQueryCompareNode*>(&source)) {
    m_compareOp = compare->m_compareOp;
    m_subValue = compare->m_subValue;
    m_subFlags = static_cast<uint8_t>((m_subFlags & ~kCopiedCompare) | (compare->m_subFlags & kCopiedCompare));
    m_column = compare->m_column;  // the shared cursor's
  }
}

// Equality reads as IN and inequality as NOT IN, so a = S is written as "( a IN ( S ) ) ".
void CSqlSubQueryCompareNode::WriteText(std::u16string& out) {
  out += u"( ";
  WriteOperandText(m_left, out);
  out += u" ";
  if (m_compareOp == kOpEqual) out += u"IN";
  else if (m_compareOp == kOpNotEqual) out += u"NOT IN";
  else out += pszOperatorName(m_compareOp);
  out += u" ( ";
  WriteSubStatementText(out);
  out += u" ) ) ";
}

CSqlQuantifiedNode::CSqlQuantifiedNode(CSqlQueryNode* left, int32_t compareOp, bool bAll, bool bInForm,
                                       CSqlCommand* subStatement, CSqlCommand* owner) noexcept
    : CSqlSubQueryCompareNode(left, compareOp, subStatement, owner, bAll ? kSubQueryAll : kSubQueryAny),
      m_bInForm(bInForm) {}

// Negating the operator requires swapping the quantifier too: NOT (x < ALL S) is x >= ANY S, and
// NOT (x = ANY S) is x <> ALL S. An operator outside the range toggles a flag instead, so negating
// twice restores the node. The range test relies on the numeric order of the operators.
void CSqlQuantifiedNode::Negate(uintptr_t, uintptr_t) {
  if (m_compareOp < kOpEqual || m_compareOp > kOpGreaterOrEqual) {
    m_flagsB ^= kNodeNegated;
    return;
  }
  m_compareOp = nNegatedOperator(m_compareOp);
  m_useMode = bAll() ? kSubQueryAny : kSubQueryAll;
}

// On failure the text written so far stays in out, so the caller must not use it.
bool CSqlQuantifiedNode::WriteSql(std::u16string& out, int32_t mode) {
  if (m_flagsB & kNodeNegated) out += u"NOT ";
  out += u"( ";
  if (!WriteOperandSql(m_left, out, mode)) return false;
  if (m_bInForm) {
    // Negate changes the operator but leaves the form, which is how a negated IN comes out as NOT
    // IN.
    out += m_compareOp == kOpEqual ? u" IN " : u" NOT IN ";
  } else {
    out += pszOperatorName(m_compareOp);
    out += bAll() ? u" ALL " : u" ANY ";
  }
  if (!CSqlSubQueryNode::WriteSql(out, mode)) return false;
  out += u" ) ";
  return true;
}

void CSqlQuantifiedNode::Evaluate(CTypedValue& out, int32_t mode) {
  // Comes before the test of m_column; a node that still has no column, or no tested expression,
  // gives a null boolean.
  Open();
  if (!m_column || !m_left) {
    SetNullBoolean(out);
    return;
  }
  m_left->Evaluate(out, mode);
  // out served as the buffer for the tested value and is overwritten next, so the comparison works
  // on a copy.
  const CTypedValue tested = out;
  // The inequality acts as an exclusive or: a true comparison on a negated node gives true !=
  // true, which is false.
  out.SetBoolean(CompareQuantified(tested) != ((m_flagsB & kNodeNegated) != 0));
}

CSqlQueryNode* CSqlQuantifiedNode::Clone(uintptr_t a, uintptr_t b) {
  CSqlCommand* copy = pCopiedSubStatement();
  // bAll() is read now, so a node negated since it was built passes on its swapped quantifier.
  auto* clone =
      new CSqlQuantifiedNode(m_left ? m_left->Clone(a, b) : nullptr, m_compareOp, bAll(), m_bInForm, copy, m_owner);
  if (copy) copy->Release();
  ShareRunStateWith(*clone);
  CopyStateTo(*clone);
  // Runs last, when the shared cursor and the copied state are in place.
  clone->Prepare();
  return clone;
}

void CSqlQuantifiedNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlSubQueryCompareNode::CopyFrom(source, map);
  if (const auto* quantified = dynamic_cast<const CSqlQuantifiedNode*>(&source)) m_bInForm = quantified->m_bInForm;
}

CSqlQueryNode* CSqlQuantifiedNode::Duplicate(CSqlCopyMap& map) const {
  // CopyFrom overwrites these arguments level by level: the quantifier in the base node, the
  // operator in the comparison node, the IN form in this class.
  return DuplicateInto(new (std::nothrow) CSqlQuantifiedNode(nullptr, 0, false, false, nullptr, nullptr), map);
}

}  // namespace sql
