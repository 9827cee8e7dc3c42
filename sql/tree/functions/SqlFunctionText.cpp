// Built-in function calls written back as SQL text. Each call is written in
// the form the parser reads again into the same node: the keywords of the
// calls that have some (CASE, TRIM, POSITION, SUBSTRING ... FROM ... FOR,
// OVERLAY, CAST), and the arguments in their written order where the node
// keeps them in another one.
#include <string>

#include "sql/tree/functions/SqlCallNodes.h"
#include "sql/tree/functions/SqlFunctionNode.h"
#include "sql/tree/names/SqlColumnName.h"

namespace sql {
namespace {

enum FunctionKind : int32_t {
  kMidFrom = 75,
  kSubstringFrom = 76,
  kTrimBoth = 81,
  kTrimLeading = 82,
  kTrimTrailing = 83,
  kPosition = 89,
  kPatIndex = 57,
  kFindInSet = 148,
  kOverlay = 147,
  kConcatOperator = 149,
  kSimpleCase = 106,
  kSearchedCase = 107,
  kSysDate = 97,
  kCurrentDate = 109,
  kRegexpFirst = 152,
  kRegexpTilde = 154,
  kRegexpLike = 155,
};

bool bWriteOne(CSqlQueryNode* argument, std::u16string& out, int32_t mode) {
  return CSqlQueryNode::WriteOperandSql(argument, out, mode);
}

// The arguments with a keyword before each one after the first: "a FROM b FOR c".
bool bWriteWithKeywords(const std::vector<CSqlQueryNode*>& arguments, std::initializer_list<const char16_t*> keywords,
                        std::u16string& out, int32_t mode) {
  auto keyword = keywords.begin();
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0 && keyword != keywords.end()) out += *keyword++;
    if (!bWriteOne(arguments[i], out, mode)) return false;
  }
  return true;
}

// CASE: the simple form starts with the compared value; both forms end
// with the ELSE value when the pairs leave one over.
bool bWriteCase(const std::vector<CSqlQueryNode*>& arguments, bool bSimple, std::u16string& out, int32_t mode) {
  out += u"CASE ";
  size_t i = 0;
  if (bSimple && !arguments.empty() && !bWriteOne(arguments[i++], out, mode)) return false;
  for (; i + 1 < arguments.size(); i += 2) {
    out += u" WHEN ";
    if (!bWriteOne(arguments[i], out, mode)) return false;
    out += u" THEN ";
    if (!bWriteOne(arguments[i + 1], out, mode)) return false;
  }
  if (i < arguments.size()) {
    out += u" ELSE ";
    if (!bWriteOne(arguments[i], out, mode)) return false;
  }
  out += u" END ";
  return true;
}

// The keyword of a TRIM that names the side it trims.
const char16_t* pszTrimSide(int32_t kind) noexcept {
  return kind == kTrimBoth ? u"BOTH " : kind == kTrimLeading ? u"LEADING " : u"TRAILING ";
}

// The SQL name of a CAST's target type; null for a type no SQL name gives.
const char16_t* pszCastTypeName(int32_t type) noexcept {
  switch (type) {
    case 2: return u"VARCHAR";
    case 3: return u"SMALLINT";
    case 4: return u"TINYINT";
    case 5: return u"INTEGER";
    case 6: return u"FLOAT";
    case 7: return u"REAL";
    case 9: return u"SMALLINT UNSIGNED";
    case 11: return u"TIME";
    case 12: return u"TINYINT UNSIGNED";
    case 14: return u"DATE";
    case 15: return u"CLOB";
    case 17: return u"MONEY";
    case 18: return u"BLOB";
    case 19: return u"BIGINT";
    case 20: return u"BIGINT UNSIGNED";
    case 22: return u"INTEGER UNSIGNED";
    case 23: return u"VARBINARY";
    case 24: return u"DATETIME";
    case 26: return u"CHAR";
    case 29: return u"NVARCHAR";
    case 30: return u"NCLOB";
    case 31: return u"NUMERIC";
    default: return nullptr;
  }
}

bool bSizedType(int32_t type) noexcept { return type == 2 || type == 23 || type == 29; }
constexpr int32_t kNumericType = 31;

std::u16string Number(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool CSqlFunctionNode::WriteArgumentsSql(std::u16string& out, int32_t mode, size_t first) const {
  for (size_t i = first; i < m_arguments.size(); ++i) {
    if (i > first) out += u", ";
    if (!bWriteOne(m_arguments[i], out, mode)) return false;
  }
  return true;
}

bool CSqlFunctionNode::WriteSql(std::u16string& out, int32_t mode) {
  const std::vector<CSqlQueryNode*>& arguments = m_arguments;
  const bool bNegated = (m_flagsB & kNodeNegated) != 0;
  switch (m_op) {
    case kSimpleCase:
    case kSearchedCase:
      return bWriteCase(arguments, m_op == kSimpleCase, out, mode);
    case kSysDate:
    case kCurrentDate:
      out += pszOperatorName(m_op);
      out += u" ";
      return true;
    case kConcatOperator:
    case kRegexpFirst:
    case kRegexpFirst + 1:
    case kRegexpTilde:
      if (arguments.size() != 2) break;
      out += u"( ";
      if (!bWriteOne(arguments[0], out, mode)) return false;
      if (bNegated) out += m_op == kRegexpTilde ? u"!" : u"NOT ";
      out += pszOperatorName(m_op);
      out += u" ";
      if (!bWriteOne(arguments[1], out, mode)) return false;
      out += u") ";
      return true;
    default:
      break;
  }
  out += m_op == kOverlay ? u"OVERLAY" : pszOperatorName(m_op);
  out += u"( ";
  bool bWritten = true;
  if ((m_op == kTrimBoth || m_op == kTrimLeading || m_op == kTrimTrailing) && arguments.size() == 2) {
    out += pszTrimSide(m_op);
    bWritten = bWriteOne(arguments[1], out, mode) && (out += u" FROM ", bWriteOne(arguments[0], out, mode));
  } else if (m_op == kPosition && arguments.size() >= 2) {
    bWritten = bWriteOne(arguments[1], out, mode) && (out += u" IN ", bWriteOne(arguments[0], out, mode));
    if (bWritten && arguments.size() > 2) bWritten = (out += u", ", WriteArgumentsSql(out, mode, 2));
  } else if ((m_op == kPatIndex || m_op == kFindInSet) && arguments.size() == 2) {
    bWritten = bWriteOne(arguments[1], out, mode) && (out += u", ", bWriteOne(arguments[0], out, mode));
  } else if (m_op == kMidFrom || m_op == kSubstringFrom) {
    bWritten = bWriteWithKeywords(arguments, {u" FROM ", u" FOR "}, out, mode);
  } else if (m_op == kOverlay) {
    bWritten = bWriteWithKeywords(arguments, {u" PLACING ", u" FROM ", u" FOR "}, out, mode);
  } else {
    bWritten = WriteArgumentsSql(out, mode);
  }
  if (!bWritten) return false;
  out += u") ";
  return true;
}

void CSqlFunctionNode::WriteText(std::u16string& out) {
  out += u" ";
  out += m_op == kOverlay ? u"OVERLAY" : pszOperatorName(m_op);
  out += u"(";
  for (size_t i = 0; i < m_arguments.size(); ++i) {
    if (i > 0) out += u",";
    WriteOperandText(m_arguments[i], out);
  }
  out += u" )";
}

bool CSqlCastNode::WriteSql(std::u16string& out, int32_t mode) {
  const char16_t* typeName = pszCastTypeName(m_type);
  if (!typeName || Arguments().size() != 1) return false;
  out += u"CAST( ";
  if (!bWriteOne(Arguments().front(), out, mode)) return false;
  out += u" AS ";
  out += typeName;
  if (bSizedType(m_type)) out += u"(" + Number(m_size) + u")";
  if (m_type == kNumericType) out += u"(" + Number(m_size) + u"," + Number(m_scale) + u")";
  out += u") ";
  return true;
}

bool CSqlLanguageCallNode::WriteSql(std::u16string& out, int32_t mode) {
  out += u"KS.";
  out += m_name;  // a name or a keyword, as the parser took it
  out += u"( ";
  if (!WriteArgumentsSql(out, mode)) return false;
  out += u") ";
  return true;
}

bool CSqlProcedureCallNode::WriteSql(std::u16string& out, int32_t mode) {
  if (!m_base.empty()) {
    WriteIdentifier(m_base, out);
    out += u":";
  }
  if (!m_table.empty()) {
    WriteIdentifier(m_table, out);
    out += u".";
  }
  WriteIdentifier(m_name, out);
  out += u"( ";
  if (!WriteArgumentsSql(out, mode)) return false;
  out += u") ";
  return true;
}

}  // namespace sql
