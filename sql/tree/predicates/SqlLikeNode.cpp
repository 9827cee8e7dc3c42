/*
 * Matches a value against a LIKE pattern that is either text or an expression awaiting binding.
 * BindParameters turns the expression into text through SetPattern and drops it; until then
 * Evaluate does no matching. The raw pattern in m_pattern serves writing, comparing and copying,
 * while Prepared keeps a second, unquoted and possibly folded form for matching. Each change of
 * the pattern must go through SetPattern, which renews the literal shown to tree walks and marks
 * the prepared form as stale.
 */
#include "sql/tree/predicates/SqlLikeNode.h"

#include <new>

#include "common/text/CodePages.h"
#include "common/text/WideFold.h"
#include "common/values/TypeCodes.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/LikeMatcher.h"
#include "sql/tree/predicates/SqlParamNode.h"

namespace sql {
namespace {

// The value as wide text (8-bit text read in code page 1252); false when it has none.
bool bWideTextOf(const CTypedValue& value, std::u16string& out) {
  CTypedValue copy(value);
  const char16_t* wide = nullptr;
  // Wide text is taken as it is, and a null pointer from a successful call counts as empty text.
  if ((copy.nLowType() == kTypeString || copy.nLowType() == kTypeOwnWideText) && copy.nGetTextW(&wide) == 0) {
    out = wide ? wide : u"";
    return true;
  }
  const char* narrow = nullptr;
  if (copy.nGetTextA(&narrow) == 0 && narrow) {
    out.clear();
    // The bytes go through the code page, not plain widening: 0x80 becomes the euro sign U+20AC,
    // not U+0080.
    for (const char* c = narrow; *c; ++c) out += nAnsi1252ToWideChar(static_cast<uint8_t>(*c));
    return true;
  }
  // Values with no text of either kind are converted to wide text, so that LIKE can test them too.
  if (copy.nConvert(kTypeString, 0, nullptr) != 0 || copy.nGetTextW(&wide) != 0) return false;
  out = wide ? wide : u"";
  return true;
}

// Folds one unit into one unit, so the length of the text stays the same.
void Fold(std::u16string& text) {
  for (char16_t& c : text) c = nFoldUnit(c, true, kToUpper);
}

}  // namespace

CSqlLikeNode::CSqlLikeNode() noexcept : CSqlQueryNode(kOpLike, nullptr, nullptr) {}

CSqlLikeNode::CSqlLikeNode(CSqlQueryNode* tested, bool bPositive, const std::u16string& pattern, char16_t escape,
                           bool bExact)
    : CSqlQueryNode(kOpLike, tested, nullptr), m_escape(escape), m_bExact(bExact) {
  SetFlagsB(kNodeNegated, !bPositive);
  SetPattern(pattern);
}

CSqlLikeNode::CSqlLikeNode(CSqlQueryNode* tested, bool bPositive, CSqlQueryNode* patternExpr, char16_t escape,
                           bool bExact)
    : CSqlQueryNode(kOpLike, tested, nullptr), m_escape(escape), m_bExact(bExact), m_patternExpr(patternExpr) {
  SetFlagsB(kNodeNegated, !bPositive);
  // The node keeps its own reference to the expression, and there is no pattern literal until
  // binding calls SetPattern.
  if (m_patternExpr) m_patternExpr->AddRef();
}

CSqlLikeNode::~CSqlLikeNode() {
  if (m_patternExpr) m_patternExpr->Release();
  if (m_patternLiteral) m_patternLiteral->Release();
}

void CSqlLikeNode::SetPattern(const std::u16string& pattern) {
  m_pattern = pattern;
  m_bPrepared = false;
  CTypedValue text;
  text.SetType(kTypeOwnWideText);
  text.nSetTextWZ(m_pattern.c_str());
  auto* literal = new CSqlLiteralNode(text);
  // The old literal is still held at this point, so its location can be carried over before it is
  // replaced.
  if (m_patternLiteral) literal->SetLocation(m_patternLiteral->Location());
  ReplaceOperand(m_patternLiteral, literal);
}

// Prepares the pattern at the first match and keeps it for later rows, working on a copy because
// WriteSql needs m_pattern with its quotes still doubled.
const std::u16string& CSqlLikeNode::Prepared() {
  if (m_bPrepared) return m_prepared;
  m_prepared = m_pattern;
  nUnquoteW(m_prepared, true);
  if (!m_bExact) Fold(m_prepared);
  m_bPrepared = true;
  return m_prepared;
}

CSqlQueryNode* CSqlLikeNode::SetSubLocation(const SqlLocation& location) noexcept {
  // Only the columns are kept. A pattern that is still an expression has no literal, and the call
  // then changes nothing.
  if (m_patternLiteral) m_patternLiteral->SetLocation({0, 0, location.first_column, 0, location.last_column, nullptr});
  return this;
}

CSqlQueryNode* CSqlLikeNode::SetTailLocation(const SqlLocation& location) noexcept {
  m_escapeLocation = location;
  return this;
}

CSqlQueryNode** CSqlLikeNode::NextChildSlot(int32_t& iterator) noexcept {
  switch (iterator++) {
    case 0:
      return &m_left;
    case 1:
      if (m_patternLiteral) return &m_patternLiteral;
      if (m_patternExpr) return &m_patternExpr;
      return nullptr;
    default:
      return nullptr;
  }
}

bool CSqlLikeNode::IsSame(CSqlQueryNode& other) {
  auto* like = dynamic_cast<CSqlLikeNode*>(&other);
  // The raw patterns are compared, so 'a%' and 'A%' count as different even when matching ignores
  // case.
  if (!like || like->bIsNot() != bIsNot() || like->m_escape != m_escape || like->m_bExact != m_bExact ||
      like->m_pattern != m_pattern || (m_patternExpr == nullptr) != (like->m_patternExpr == nullptr))
    return false;
  if (m_patternExpr && !m_patternExpr->IsSame(*like->m_patternExpr)) return false;
  return m_left && like->m_left ? m_left->IsSame(*like->m_left) : m_left == like->m_left;
}

void CSqlLikeNode::Evaluate(CTypedValue& out, int32_t mode) {
  // With no operand, or a pattern not yet bound, the result is false, whether or not NOT is set.
  if (!m_left || m_patternExpr) {
    out.SetBoolean(0);
    return;
  }
  m_left->Evaluate(out, mode);
  std::u16string value;
  // An empty value is treated like a null one: the result is unknown, for LIKE and NOT LIKE alike.
  if (out.bIsNull() || out.bIsEmpty() || !bWideTextOf(out, value)) {
    SetNullBoolean(out);
    return;
  }
  if (!m_bExact) Fold(value);
  const std::u16string& pattern = Prepared();
  const bool bMatch = MatchLike(value.data(), value.data() + value.size(), pattern.data(),
                                pattern.data() + pattern.size(), m_escape) == kLikeMatch;
  // A match gives true for LIKE and false for NOT LIKE; any result of MatchLike other than
  // kLikeMatch counts as no match.
  out.SetBoolean(bMatch != bIsNot() ? 1 : 0);
}

bool CSqlLikeNode::FoldConstant(uintptr_t, uintptr_t) {
  CTypedValue value;
  Evaluate(value, 0);
  SetCachedValue(value);
  return true;
}

CSqlQueryNode* CSqlLikeNode::Clone(uintptr_t a, uintptr_t b) {
  CSqlQueryNode* tested = m_left ? m_left->Clone(a, b) : nullptr;
  CSqlLikeNode* copy = m_patternExpr
                           ? new CSqlLikeNode(tested, !bIsNot(), m_patternExpr->Clone(a, b), m_escape, m_bExact)
                           : new CSqlLikeNode(tested, !bIsNot(), m_pattern, m_escape, m_bExact);
  // A literal here means that there is no pattern expression, so the copy was built from text and
  // has a literal of its own to take the location.
  if (m_patternLiteral) copy->m_patternLiteral->SetLocation(m_patternLiteral->Location());
  copy->m_escapeLocation = m_escapeLocation;
  CopyStateTo(*copy);
  return copy;
}

void CSqlLikeNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  const auto* like = dynamic_cast<const CSqlLikeNode*>(&source);
  if (!like) return;
  try {
    m_escape = like->m_escape;
    m_bExact = like->m_bExact;
    m_escapeLocation = like->m_escapeLocation;
    if (like->m_patternExpr) {
      CopyOperand(m_patternExpr, like->m_patternExpr, map);
    } else {
      SetPattern(like->m_pattern);
      if (like->m_patternLiteral) m_patternLiteral->SetLocation(like->m_patternLiteral->Location());
    }
  } catch (...) {
    // what was copied stays
  }
}

CSqlQueryNode* CSqlLikeNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlLikeNode, map);
}

CSqlQueryNode* CSqlLikeNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) {
  if (m_left && (!BindParametersOfOperand(m_left, parameters, status, bRequired) || !m_left)) return nullptr;
  if (!m_patternExpr) return this;
  const auto* param = dynamic_cast<const CSqlParamNode*>(m_patternExpr);
  // The mode is read before binding, because binding works on the m_patternExpr slot itself and
  // may leave another node there.
  const int32_t likeMode = param ? param->nLikeMode() : kParamPlain;
  if (!BindParametersOfOperand(m_patternExpr, parameters, status, bRequired) || !m_patternExpr) return nullptr;
  std::u16string value;
  const CTypedValue* bound = m_patternExpr->GetValue();
  if (!bound || bound->bIsNull() || !bWideTextOf(*bound, value)) return nullptr;
  const bool bWhole = likeMode == kParamThenPercent || likeMode == kParamInPercents || likeMode == kParamAfterPercent;
  // The value is escaped before the '%' signs are added, so that the added ones stay wildcards.
  // The value ab becomes ab% for kParamThenPercent, %ab% for kParamInPercents and %ab for
  // kParamAfterPercent.
  std::u16string pattern = EscapeSqlTextW(value, bWhole ? LikeRewriteAll(m_escape) : LikeRewriteEscapes(m_escape));
  if (likeMode == kParamThenPercent || likeMode == kParamInPercents) pattern += u'%';
  if (likeMode == kParamInPercents || likeMode == kParamAfterPercent) pattern.insert(0, 1, u'%');
  SetPattern(pattern);
  // Dropping the expression is what lets Evaluate match and makes the writers use the text.
  ReplaceOperand(m_patternExpr, nullptr);
  return this;
}

bool CSqlLikeNode::WriteSql(std::u16string& out, int32_t mode) {
  if (!WriteOperandSql(m_left, out, mode)) return false;
  out += bIsNot() ? u"NOT LIKE " : u"LIKE ";
  if (m_patternExpr) {
    if (!m_patternExpr->WriteSql(out, mode)) return false;
  } else {
    // The pattern still has its quotes doubled, so it can go between quotes unchanged.
    out += u"'" + m_pattern + u"'";
  }
  WriteEscapeClause(out);
  out += u" ";
  return true;
}

void CSqlLikeNode::WriteText(std::u16string& out) {
  WriteOperandText(m_left, out);
  out += bIsNot() ? u" NOT LIKE " : u" LIKE ";
  if (m_patternExpr) {
    m_patternExpr->WriteText(out);
  } else {
    out += u" '" + m_pattern + u"'";
  }
  WriteEscapeClause(out);
}

void CSqlLikeNode::WriteEscapeClause(std::u16string& out) const {
  if (m_escape == u'\\') return;
  out += u" ESCAPE '";
  // A quote used as the escape character is doubled to stay inside its literal, giving ESCAPE
  // ''''.
  out += m_escape == u'\'' ? std::u16string(u"''") : std::u16string(1, m_escape);
  out += u"'";
}

}  // namespace sql
