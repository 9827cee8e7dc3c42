// The builders of the small pieces the grammar's actions ask for: literal
// values, names, parameters and the lists that collect them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/datetime/DateText.h"
#include "common/datetime/DateTime.h"
#include "common/values/NumericLink.h"
#include "common/values/TypeCodes.h"
#include "sql/library/SqlDateRecord.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/library/ValueOperations.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/predicates/SqlParamNode.h"

using sql::CSqlColumnList;
using sql::CSqlColumnName;
using sql::CSqlExprList;
using sql::CSqlLiteralList;
using sql::CSqlLiteralValue;
using sql::CSqlNameToken;
using sql::CSqlNameTokenList;
using sql::CSqlQueryNode;

namespace {

// The integer and fraction digit counts of a number token, its exponent
// shifted in, and the exponent itself.
struct NumberShape {
  // Counts after the exponent has moved the decimal point; they choose the type of the literal in
  // pNewNumberLiteral.
  int32_t integerDigits = 0;
  int32_t fractionDigits = 0;
  // The fraction digits as typed, before the exponent moves the point. nIntegerOf needs them to
  // know how many zeros are still to be added.
  int32_t writtenFraction = 0;
  int32_t exponent = 0;
};

// Counts characters, not significant digits, so 007 has three integer digits. For 12.5E3 the
// counts 2 and 1 become 5 and 0; for 12.5E-1 they become 1 and 2, the shape of 1.25.
NumberShape ShapeOf(const std::u16string& text) {
  NumberShape shape;
  size_t i = 0;
  for (; i < text.size() && text[i] != u'.' && text[i] != u'E' && text[i] != u'e'; ++i) ++shape.integerDigits;
  if (i < text.size() && text[i] == u'.')
    for (++i; i < text.size() && text[i] != u'E' && text[i] != u'e'; ++i) ++shape.fractionDigits;
  shape.writtenFraction = shape.fractionDigits;
  if (i < text.size()) {
    const std::string exponent = sql::NarrowTo1252(text.substr(i + 1));
    const long x = std::strtol(exponent.c_str(), nullptr, 10);
    // The limit keeps the additions below within 32 bits, however long the exponent is; a number
    // shifted that far is no integer literal anyway.
    shape.exponent = static_cast<int32_t>(std::clamp<long>(x, -100000, 100000));
  }
  const int32_t x = shape.exponent;
  if (x > 0) {
    shape.integerDigits += x;
    // A positive exponent uses up fraction digits first; the count stops at zero when it exceeds
    // them.
    shape.fractionDigits = x < shape.fractionDigits ? shape.fractionDigits - x : 0;
  } else if (x < 0) {
    shape.fractionDigits += -x;
    shape.integerDigits = -x < shape.integerDigits ? shape.integerDigits + x : 0;
  }
  return shape;
}

// The digits of an integer literal with its exponent applied (2E3 is 2000).
int64_t nIntegerOf(const std::u16string& text, const NumberShape& shape) {
  // Callers must have checked that no fraction digits are left and that there are at most 18
  // integer digits, which keeps the value within 64 bits.
  int64_t value = 0;
  for (char16_t c : text) {
    if (c == u'E' || c == u'e') break;
    if (c >= u'0' && c <= u'9') value = value * 10 + (c - u'0');
  }
  // The loop above read the fraction digits into the value too, so they count against the
  // exponent: 12.5E3 gives 125, then 3 - 1 = 2 more zeros, which makes 12500.
  for (int32_t shift = shape.exponent - shape.writtenFraction; shift > 0; --shift) value *= 10;
  return value;
}

// Reads count digits at text[at], moving past them; false when a digit is missing.
bool bReadDigits(const std::u16string& text, size_t& at, int32_t count, int32_t& out) {
  // On failure out holds the digits read so far and at stays on the character that stopped the
  // reading, so callers use out only after a true answer.
  out = 0;
  for (int32_t n = 0; n < count; ++n, ++at) {
    if (at >= text.size() || text[at] < u'0' || text[at] > u'9') return false;
    out = out * 10 + (text[at] - u'0');
  }
  return true;
}

void SkipBlanks(const std::u16string& text, size_t& at) {
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n')) ++at;
}

// The fields of an ODBC escape {d '...'}, {t '...'} or {ts '...'}.
SDateTime OdbcFields(const std::u16string& text, bool bDate, bool bTime) {
  // Starts from an all-zero value, and a field whose digits cannot be read is simply not set. The
  // caller's two flags, not the letters in the text, decide which fields are looked for.
  SDateTime value{};
  size_t at = 0;
  if (at < text.size() && text[at] == u'{') ++at;
  SkipBlanks(text, at);
  // The letters are skipped in any number and order, without being compared with the flags.
  while (at < text.size() && (text[at] == u'd' || text[at] == u't' || text[at] == u's' || text[at] == u'D' ||
                              text[at] == u'T' || text[at] == u'S'))
    ++at;
  SkipBlanks(text, at);
  if (at < text.size() && text[at] == u'\'') ++at;
  int32_t n = 0;
  if (bDate) {
    if (bReadDigits(text, at, 4, n)) bSetDateYear(&value, n);
    // The separator is stepped over without being looked at. In a short text this may move at past
    // the end, which bReadDigits tests before it reads a character.
    ++at;
    if (bReadDigits(text, at, 2, n)) bSetDateMonth(&value, n);
    ++at;
    if (bReadDigits(text, at, 2, n)) bSetDateDay(&value, n);
    if (bTime) SkipBlanks(text, at);
  }
  if (!bTime) return value;
  if (bReadDigits(text, at, 2, n) && n <= 23) bSetTimeHour(&value, n);
  ++at;
  if (bReadDigits(text, at, 2, n)) sql::bSetMinutes(&value, n);
  ++at;
  if (bReadDigits(text, at, 2, n)) sql::bSetSeconds(&value, n);
  if (at < text.size() && text[at] == u'.') {
    ++at;
    int32_t digits = 0;
    n = 0;
    while (digits < 3 && at < text.size() && text[at] >= u'0' && text[at] <= u'9') n = n * 10 + (text[at++] - u'0'), ++digits;
    if (digits > 0) sql::bSetMilliseconds(&value, n);
  }
  return value;
}

}  // namespace

// Takes a piece out of the pending objects and hands its ownership to the caller; a caller that
// ignores the result destroys the piece. The answer is null when the piece is not pending, for
// example because it was taken before. The search runs from the back, where the newest pieces are.
std::unique_ptr<sql::CSqlPendingObject> CSqlStatement::Unlink(const sql::CSqlPendingObject* piece) noexcept {
  for (auto it = m_pendingObjects.rbegin(); it != m_pendingObjects.rend(); ++it) {
    if (it->get() != piece) continue;
    std::unique_ptr<sql::CSqlPendingObject> taken = std::move(*it);
    // The base of a reverse iterator lies one element behind it, so the iterator is advanced once
    // to erase the very slot just emptied. With three entries and a match on the last, this erases
    // index 2.
    m_pendingObjects.erase(std::next(it).base());
    return taken;
  }
  return nullptr;
}

// Makes a new node pending before anything else is done with it. Until KeepPending succeeds
// nothing else owns the node, so a failure there deletes it and passes the exception on.
CSqlQueryNode* CSqlStatement::pKeptNew(CSqlQueryNode* node, int32_t innerDepth) {
  try {
    KeepPending(node);
  } catch (...) {
    delete node;
    throw;
  }
  MeasureDepth(node, innerDepth);
  return node;
}

// The text carries no sign; bNegative supplies it. The digit count alone chooses the type: up to 9
// digits give a 32-bit integer, up to 18 a 64-bit one, and the rest a decimal or a real.
CSqlLiteralValue* CSqlStatement::pNewNumberLiteral(const char16_t* text, int32_t bNegative) {
  const std::u16string digits = text ? text : u"";
  const NumberShape shape = ShapeOf(digits);
  auto literal = std::make_unique<CSqlLiteralValue>();
  CTypedValue& value = literal->Value;
  // Nine digits reach at most 999999999, which fits in 32 bits. Ten digits might not, so
  // 2000000000 becomes a 64-bit value even though it would fit.
  if (shape.fractionDigits == 0 && shape.integerDigits <= 9) {
    const auto n = static_cast<int32_t>(nIntegerOf(digits, shape));
    value.SetInt32(bNegative ? -n : n);
  } else if (shape.fractionDigits == 0 && shape.integerDigits <= 18) {
    const int64_t n = nIntegerOf(digits, shape);
    value.SetInt64(bNegative ? -n : n);
  } else {
    const int32_t all = shape.integerDigits + shape.fractionDigits;
    CTypedValue decimal;
    decimal.SetString(digits.c_str());
    // A decimal needs numeric objects, the machine's conversion and its
    // negation; without them the number stays a real.
    CTypedValue negated;
    // The tests run in this order because nConvert changes decimal in place and the negation needs
    // the converted value. 1.5 has only two digits and stays a real; a 20-digit integer is tried
    // as a decimal.
    const bool bDecimal = all >= 16 && all <= 38 && BoundNumerics().pCreate &&
                          decimal.nConvert(kTypeNumeric, 0, nullptr) == 0 &&
                          (!bNegative || sql::nSqlNegateValue(decimal, negated) == 0);
    if (bDecimal) {
      value = bNegative ? negated : decimal;
    } else {
      // Reads the original text again, exponent included, since decimal may have been changed by a
      // conversion whose negation then failed.
      const double real = std::strtod(sql::NarrowTo1252(digits).c_str(), nullptr);
      const double signedReal = bNegative ? -real : real;
      value.SetType(kTypeReal64);
      value.nSetRaw(&signedReal);
    }
  }
  return Link(std::move(literal));
}

// Expects the text with its quotes and cuts one character from each end; a text shorter than two
// characters becomes an empty string.
CSqlLiteralValue* CSqlStatement::pNewStringLiteral(const char16_t* text, int32_t bWide) {
  std::u16string inner = text ? text : u"";
  inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::u16string();
  if (!inner.empty()) sql::UnescapeBackslashLiteralW(inner);
  auto literal = std::make_unique<CSqlLiteralValue>();
  // Either the statement or the literal itself can ask for wide text; otherwise the characters are
  // narrowed to code page 1252.
  if (m_bUnicode || bWide) {
    literal->Value.SetType(kTypeOwnWideText);
    literal->Value.nSetTextWZ(inner.c_str());
  } else {
    literal->Value.SetAnsiText(sql::NarrowTo1252(inner).c_str());
  }
  return Link(std::move(literal));
}

CSqlLiteralValue* CSqlStatement::pNewOdbcDate(const char16_t* text) {
  // Only the date is read, so the time within fields stays zero.
  const SDateTime fields = OdbcFields(text ? text : u"", true, false);
  auto literal = std::make_unique<CSqlLiteralValue>();
  literal->Value.SetType(kTypeAnsiDateText);
  char digits[9];
  FormatDateTextA(digits, fields.date);
  literal->Value.nSetRaw(digits);
  literal->Value.ClearMarkerBits();
  return Link(std::move(literal));
}

CSqlLiteralValue* CSqlStatement::pNewOdbcTime(const char16_t* text) {
  // Without the date flag the hour is expected right after the opening quote, as in {t
  // '10:20:30'}.
  const SDateTime fields = OdbcFields(text ? text : u"", false, true);
  auto literal = std::make_unique<CSqlLiteralValue>();
  literal->Value.SetType(kTypeAnsiTimeText);
  char digits[10];
  FormatTimeOfDay(digits, fields.nTimeMs);
  literal->Value.nSetRaw(digits);
  literal->Value.ClearMarkerBits();
  return Link(std::move(literal));
}

CSqlLiteralValue* CSqlStatement::pNewOdbcDateTime(const char16_t* text) {
  const SDateTime fields = OdbcFields(text ? text : u"", true, true);
  auto literal = std::make_unique<CSqlLiteralValue>();
  literal->Value.SetType(kTypeDateTime);
  literal->Value.nSetRaw(&fields);
  literal->Value.ClearMarkerBits();
  return Link(std::move(literal));
}

// Removes the delimiters of [a b] or "a b". Only the first character is tested; the last one is
// taken to be its partner.
const char16_t* CSqlStatement::pIdentifier(const char16_t* text) {
  std::u16string name = text ? text : u"";
  if (name.size() >= 2 && (name.front() == u'[' || name.front() == u'"')) name = name.substr(1, name.size() - 2);
  // The text is stored in the statement because the returned pointer has to outlive the local
  // string.
  m_tokenTexts.push_back(std::move(name));
  return m_tokenTexts.back().c_str();
}

// Parts that were not written arrive as null and become empty strings, which is how pColumnRef and
// pProcedureCall recognize them. The token stays pending until one of its users takes it.
CSqlNameToken* CSqlStatement::pQualifiedName(const char16_t* base, const SqlLocation& baseSpan, const char16_t* table,
                                             const SqlLocation& tableSpan, const char16_t* name,
                                             const SqlLocation& nameSpan, int32_t subscript) {
  auto token = std::make_unique<CSqlNameToken>();
  token->Base = base ? base : u"";
  token->Table = table ? table : u"";
  token->Name = name ? name : u"";
  token->nSubscript = subscript;
  token->BaseSpan = baseSpan;
  token->TableSpan = tableSpan;
  token->NameSpan = nameSpan;
  return Link(std::move(token));
}

// The result is not linked to the statement, so the caller must take ownership of it at once.
CSqlColumnName* CSqlStatement::pNewColumnName(const char16_t* name, int32_t subscript, const SqlLocation& span) {
  return new CSqlColumnName(u"", name ? name : u"", subscript, SqlLocation{}, span);
}

CSqlColumnName* CSqlStatement::pNamedColumn(const char16_t* name, const SqlLocation& location) {
  return Link(std::unique_ptr<CSqlColumnName>(pNewColumnName(name, -1, location)));
}

CSqlColumnName* CSqlStatement::pColumnRef(CSqlNameToken* token, bool bOuterMark) {
  if (!token) return nullptr;
  // The token leaves the pending objects but lives until the method returns, so its names and
  // spans can still be read below.
  const std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(token);
  // A column takes at most a table before its name; a name with a base as well, such as a.b.c, is
  // reported and gives no column.
  if (!token->Base.empty()) {
    ReportErrorAt(sql::kMsgQualifiedTooDeep, token->NameSpan);
    return nullptr;
  }
  std::unique_ptr<CSqlColumnName> name(
      token->Table.empty() ? pNewColumnName(token->Name.c_str(), token->nSubscript, token->NameSpan)
                           : new CSqlColumnName(token->Table, token->Name, token->nSubscript, token->TableSpan,
                                                token->NameSpan));
  name->SetOuterMark(bOuterMark);
  return Link(std::move(name));
}

CSqlNameTokenList* CSqlStatement::pNewNameList(CSqlNameToken* token) {
  auto list = std::make_unique<CSqlNameTokenList>();
  CSqlNameTokenList* kept = Link(std::move(list));
  AddName(kept, token);
  return kept;
}

void CSqlStatement::AddName(CSqlNameTokenList* list, CSqlNameToken* token) {
  if (!list || !token) return;
  std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(token);
  // A token that is no longer pending has another owner, so it is not added a second time.
  if (!taken) return;
  list->Names.push_back(std::unique_ptr<CSqlNameToken>(static_cast<CSqlNameToken*>(taken.release())));
}

// Numbers parameters from 1 in the order they are built. The node in the command's list and the
// one returned for the tree are separate objects with the same number.
CSqlQueryNode* CSqlStatement::pNewParameter(const char16_t* name, int32_t likeMode, const SqlLocation& span) {
  ++m_paramCount;
  const std::u16string text = name ? name : u"";
  // The command keeps a parameter node of its own in its parameter list.
  if (sql::CSqlQueryCommand* query = pCurrentQuery())
    query->AddParameter(new sql::CSqlParamNode(m_paramCount, text, likeMode, span));
  return pLocated(pKeptNew(new sql::CSqlParamNode(m_paramCount, text, likeMode, span)), span, span);
}

CSqlLiteralList* CSqlStatement::pNewLiteralList(CSqlLiteralValue* literal, const SqlLocation& span) {
  CSqlLiteralList* list = Link(std::make_unique<CSqlLiteralList>());
  AddLiteral(list, literal, span);
  return list;
}

CSqlLiteralList* CSqlStatement::pNewParamList(CSqlQueryNode* parameter) {
  CSqlLiteralList* list = Link(std::make_unique<CSqlLiteralList>());
  AddListParameter(list, parameter);
  return list;
}

void CSqlStatement::AddLiteral(CSqlLiteralList* list, CSqlLiteralValue* literal, const SqlLocation& span) {
  if (!list || !literal) return;
  // The value has to be handed over before Unlink destroys the literal that contains it.
  list->AddValue(literal->Value, span);
  Unlink(literal);
}

void CSqlStatement::AddListParameter(CSqlLiteralList* list, CSqlQueryNode* parameter) {
  if (!list || !parameter) return;
  list->AddListParameter(parameter);
  ReleasePending(parameter);
}

CSqlQueryNode* CSqlStatement::pLiteralNode(CSqlLiteralValue* literal) {
  if (!literal) return nullptr;
  CSqlQueryNode* node = pKeptNew(new sql::CSqlLiteralNode(literal->Value));
  Unlink(literal);
  return node;
}

CSqlQueryNode* CSqlStatement::pNullNode() {
  CTypedValue null;
  // The null literal is a fresh value that carries only the null mark.
  null.SetMarkerBits(kTypeNullBit);
  return pKeptNew(new sql::CSqlLiteralNode(null));
}

CSqlQueryNode* CSqlStatement::pColumnNode(CSqlColumnName* name) {
  if (!name) return nullptr;
  // The copy comes first because the test below destroys the original: Unlink's result lives only
  // as long as the condition. If the name was not pending, the copy is dropped and no node is
  // made.
  auto copy = std::make_unique<CSqlColumnName>(*name);
  if (!Unlink(name)) return nullptr;
  return pKeptNew(new sql::CSqlColumnRefNode(std::move(copy)));
}

CSqlColumnList* CSqlStatement::pNewColumnList(CSqlColumnName* name) {
  CSqlColumnList* list = Link(std::make_unique<CSqlColumnList>());
  AddColumn(list, name);
  return list;
}

// An incomplete list leaves the join without its columns instead of joining on part of them.
void CSqlStatement::SetJoinUsing(sql::CSqlJoin* join, CSqlColumnList* columns) {
  if (!join || !columns || columns->bIncomplete()) return;
  // Taken keeps the list alive while its nodes are read.
  std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(columns);
  if (taken) join->SetUsingColumns(columns->Nodes());
}

void CSqlStatement::AddColumn(CSqlColumnList* list, CSqlColumnName* name) {
  if (!list) return;
  if (!name) {
    // A missing column is remembered in the list, so that SetJoinUsing can later refuse the whole
    // list.
    list->MarkIncomplete();
    return;
  }
  std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(name);
  if (!taken) return;
  // The name is moved into the new node rather than copied, so ownership passes from the pending
  // objects to the node without a gap.
  std::unique_ptr<CSqlColumnName> owned(static_cast<CSqlColumnName*>(taken.release()));
  list->Add(new sql::CSqlColumnRefNode(std::move(owned)));
}

CSqlExprList* CSqlStatement::pNewExprList(CSqlQueryNode* node) {
  CSqlExprList* list = Link(std::make_unique<CSqlExprList>());
  return AddExpr(list, node);
}

// Returns the list it was given, so an action can pass it on as its result. A null node marks the
// list incomplete, which makes pCall and the calls by name refuse it.
CSqlExprList* CSqlStatement::AddExpr(CSqlExprList* list, CSqlQueryNode* node) {
  if (!list) return list;
  if (!node) {
    list->MarkIncomplete();
    return list;
  }
  list->Add(node);
  // The list receives the node before the statement lets go of it.
  ReleasePending(node);
  return list;
}
