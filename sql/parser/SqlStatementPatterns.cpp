// The builders of pattern predicates: LIKE over a literal pattern or a
// parameter, and the engine's text comparisons ("]=", "]", "~]", "~=",
// "~~"), which become LIKE predicates. With predicate rewriting a LIKE
// whose only wildcard is a final '%' becomes comparisons an index serves.
#include "common/text/WideFold.h"
#include "common/values/TypeCodes.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/predicates/SqlLikeNode.h"
#include "sql/tree/predicates/SqlParamNode.h"

using sql::CSqlQueryNode;

namespace {

// The escape character of an ESCAPE text (with its quotes), else the backslash.
char16_t EscapeOf(const char16_t* escapeText) {
  return escapeText && escapeText[0] && escapeText[1] && escapeText[1] != u'\'' ? escapeText[1] : u'\\';
}

// The text between a literal's quotes.
std::u16string Inner(const char16_t* quoted) {
  std::u16string text = quoted ? quoted : u"";
  return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::u16string();
}

// The positions of the first '%' and the first '_' that the escape does
// not make ordinary characters (npos when none).
void FindWildcards(const std::u16string& pattern, char16_t escape, size_t& percent, size_t& underscore) {
  percent = underscore = std::u16string::npos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == escape) {
      if (i + 1 == pattern.size()) {  // a pattern ending in the escape has no wildcard
        percent = underscore = std::u16string::npos;
        return;
      }
      ++i;
    } else if (pattern[i] == u'%' && percent == std::u16string::npos) {
      percent = i;
    } else if (pattern[i] == u'_' && underscore == std::u16string::npos) {
      underscore = i;
    }
  }
}

// A text literal, wide or 8-bit; the upper bound of texts that start with
// it when bUpper (the text followed by the highest character).
CSqlQueryNode* pTextLiteral(std::u16string text, bool bWide, bool bUpper) {
  CTypedValue value;
  if (bWide) {
    if (bUpper) text += u'\xFFFF';
    value.SetString(text.c_str());
  } else {
    std::string narrow = sql::NarrowTo1252(text);
    if (bUpper) narrow += '\xFF';
    value.SetType(kTypeAnsiString);
    value.nSetTextA(narrow.c_str(), static_cast<uint32_t>(narrow.size()));
    value.ClearMarkerBits();
  }
  return new sql::CSqlLiteralNode(value);
}

}  // namespace

bool CSqlStatement::bRewritesLike() const noexcept {
  return m_options.bRewritePredicates && (m_commands.empty() || m_commands.front()->nKind != sql::kCommandView);
}

// The comparisons a LIKE with no wildcard but a final '%' stands for, or null.
CSqlQueryNode* CSqlStatement::pPrefixComparison(CSqlQueryNode* operand, bool bPositive, const std::u16string& pattern,
                                                char16_t escape, bool bWide) {
  size_t percent = 0, underscore = 0;
  FindWildcards(pattern, escape, percent, underscore);
  if (underscore != std::u16string::npos || (percent != std::u16string::npos && percent + 1 != pattern.size()))
    return nullptr;
  std::u16string prefix = percent == std::u16string::npos ? pattern : pattern.substr(0, percent);
  sql::RemoveLikeEscapeW(prefix, escape);
  const bool bWideText = bWide || m_bUnicode;
  CSqlQueryNode* low = pTextLiteral(prefix, bWideText, false);
  if (percent == std::u16string::npos)
    return new CSqlQueryNode(bPositive ? sql::kOpEqual : sql::kOpNotEqual, operand, low);
  if (prefix.empty()) return new CSqlQueryNode(bPositive ? sql::kOpGreaterOrEqual : sql::kOpLess, operand, low);
  CSqlQueryNode* high = pTextLiteral(prefix, bWideText, true);
  auto* lower = new CSqlQueryNode(bPositive ? sql::kOpGreaterOrEqual : sql::kOpLess, operand->Clone(0, 0), low);
  auto* upper = new CSqlQueryNode(bPositive ? sql::kOpLess : sql::kOpGreaterOrEqual, operand, high);
  return new CSqlQueryNode(bPositive ? sql::kOpAnd : sql::kOpOr, lower, upper);
}

CSqlQueryNode* CSqlStatement::pPrefixRange(CSqlQueryNode* operand, sql::CSqlParamNode& parameter) {
  auto* lower = new CSqlQueryNode(sql::kOpGreaterOrEqual, operand->Clone(0, 0), parameter.Clone(0, 0));
  parameter.SetUpperBound();
  auto* upper = new CSqlQueryNode(sql::kOpLess, operand, &parameter);
  return new CSqlQueryNode(sql::kOpAnd, lower, upper);
}

CSqlQueryNode* CSqlStatement::pLikeNode(CSqlQueryNode* operand, int32_t bPositive, const char16_t* pattern,
                                        const sql::SqlLikeOptions& options) {
  if (!operand) return nullptr;
  const char16_t escape = EscapeOf(options.escapeText);
  const std::u16string written = Inner(pattern);
  CSqlQueryNode* node = nullptr;
  if (bRewritesLike()) {
    std::u16string unquoted = written;
    sql::nUnquoteW(unquoted, true);
    node = pPrefixComparison(operand, bPositive != 0, unquoted, escape, options.bWide != 0);
  }
  if (!node) node = new sql::CSqlLikeNode(operand, bPositive != 0, written, escape, options.bExact != 0);
  pKeptNew(node);
  ReleasePending(operand);
  return node;
}

CSqlQueryNode* CSqlStatement::pLikeParamNode(CSqlQueryNode* operand, int32_t bPositive, CSqlQueryNode* parameter,
                                             const char16_t* escapeText, int32_t bExact) {
  if (!operand || !parameter) return nullptr;
  CSqlQueryNode* node = nullptr;
  // Off the server a parameter without "%" is compared as a whole value,
  // and one followed by "%" gives the range of the texts it starts.
  auto* param = dynamic_cast<sql::CSqlParamNode*>(parameter);
  const int32_t likeMode = param ? param->nLikeMode() : -1;
  if (m_options.bNoServer && (likeMode == sql::kParamPlain || likeMode == sql::kParamPositional))
    node = pNewCompareNode(bPositive ? sql::kOpEqual : sql::kOpNotEqual, operand, parameter, SqlLocation{},
                           m_options.bRewritePredicates);
  else if (m_options.bNoServer && likeMode == sql::kParamThenPercent && bPositive)
    node = pPrefixRange(operand, *param);
  else
    node = new sql::CSqlLikeNode(operand, bPositive != 0, parameter, EscapeOf(escapeText), bExact != 0);
  pKeptNew(node);
  ReleasePending(operand);
  ReleasePending(parameter);
  return node;
}

// The pattern of a text comparison's literal: opened by a quote (and '%'
// for the contains family), its text with quotes escaped, then the end.
CSqlQueryNode* CSqlStatement::pTextComparison(int32_t code, CSqlQueryNode* operand, CSqlQueryNode* literal,
                                              const SqlLocation& where) {
  const bool bStarts = code == 15 || code == 16 || code == sql::kOpAlmostEqual || code == sql::kOpLooseEqual;
  if (!literal || literal->nOperator() != sql::kOpLiteral || !literal->GetValue()) {
    ReportErrorAt(bStarts ? sql::kMsgStartsWithNeedsLiteral : sql::kMsgContainsNeedsLiteral, where);
    return nullptr;
  }
  CTypedValue value(*literal->GetValue());
  std::u16string text;
  const char16_t* wide = nullptr;
  if (value.nGetTextW(&wide) == 0 && wide) {
    text = wide;
  } else if (const char* narrow = nullptr; value.nGetTextA(&narrow) == 0 && narrow) {
    for (const char* c = narrow; *c; ++c) text += static_cast<char16_t>(static_cast<unsigned char>(*c));
  } else if (value.nConvert(kTypeString, 0, nullptr) == 0 && value.nGetTextW(&wide) == 0 && wide) {
    text = wide;
  }
  const std::u16string escaped = sql::EscapeSqlTextW(text, sql::SqlEscapeOptions{});
  sql::SqlLikeOptions options;
  std::u16string pattern;
  int32_t bPositive = 1;
  if (bStarts) {
    pattern = u"'" + escaped + (code == 15 || code == 16 ? u"%'" : u"'");
    bPositive = code != 16;
  } else {
    pattern = u"'%" + escaped + u"%'";
    bPositive = code != 18;
    const uint8_t type = literal->GetValue()->nLowType();
    options.bWide = type == kTypeString || type == kTypeOwnWideText;
    options.bExact = code != 20;
  }
  CSqlQueryNode* node = pLikeNode(operand, bPositive, pattern.c_str(), options);
  ReleasePending(literal);
  return node;
}

CSqlQueryNode* CSqlStatement::pStartsWithNode(int32_t code, CSqlQueryNode* operand, CSqlQueryNode* literal,
                                              const SqlLocation& where) {
  return pTextComparison(code, operand, literal, where);
}

CSqlQueryNode* CSqlStatement::pContainsNode(int32_t code, CSqlQueryNode* operand, CSqlQueryNode* literal,
                                            const SqlLocation& where) {
  return pTextComparison(code, operand, literal, where);
}

const char16_t* CSqlStatement::pCaseMapped(const char16_t* text, int32_t bUpper) {
  std::u16string mapped = text ? text : u"";
  for (char16_t& c : mapped) c = nFoldUnit(c, false, bUpper ? kToUpper : kToLower);
  m_tokenTexts.push_back(std::move(mapped));
  return m_tokenTexts.back().c_str();
}
