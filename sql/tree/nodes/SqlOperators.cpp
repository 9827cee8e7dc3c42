/*
 * Turns an operator code into its SQL name and into the code of its logical opposite, by lookup in
 * two constant tables. The code is the position: kNames starts at code 0 and kNegations at code 9,
 * so an entry put in or taken out shifts the meaning of those behind it, and both tables must keep
 * step with the enum. Some codes share a name, such as + for 0 and 1, so a name does not lead back
 * to one code.
 */
#include "sql/tree/nodes/SqlOperators.h"

namespace sql {
namespace {

// Indexed by operator code.
constexpr const char16_t* kNames[kOperatorCount] = {
    u"+", u"+", u"-", u"-", u"*", u"/", u"NVL", u"ISNULL", u"IFNULL", u"=",                              // 0-9
    u"<>", u"<", u"<=", u">", u">=", u"]=", u"!]=", u"]", u"!]", u"~=",                                  // 10-19
    u"~]", u"~~", u"IN", u"BETWEEN", u"AND", u"OR", u"NOT", u"AVG", u"SUM", u"MIN",                      // 20-29
    u"MAX", u"COUNT", u"LIKE", u"NULL", u"SIN", u"COS", u"TAN", u"ACOS", u"ASIN", u"ATAN",               // 30-39
    u"VARI", u"ECART", u"LEFT", u"RIGHT", u"MID", u"UPPER", u"LOWER", u"OPCOL", u"OPLIT", u"",           // 40-49
    u"SUBSTR", u"SUBSTRING", u"LTRIM", u"RTRIM", u"LENGTH", u"LEN", u"INSTR", u"PATINDEX", u"", u"ROUND", // 50-59
    u"SQRT", u"ABS", u"EXP", u"FLOOR", u"LN", u"LOG", u"MOD", u"PI", u"POWER", u"SIGN",                  // 60-69
    u"TRUNC", u"LOG10", u"CEILING", u"", u"", u"MID", u"SUBSTRING", u"CHARACTER_LENGTH", u"CHAR_LENGTH",
    u"OCTET_LENGTH",                                                                                      // 70-79
    u"TRIM", u"TRIM", u"TRIM", u"TRIM", u"REPLACE", u"TRANSLATE", u"LPAD", u"RPAD", u"CONCAT",
    u"POSITION",                                                                                          // 80-89
    u"ASCII", u"BIN", u"HEX", u"OCT", u"DECODE", u"SOUNDEX", u"SOUNDEX2", u"SYSDATE", u"ADD_MONTHS",
    u"LAST_DAY",                                                                                          // 90-99
    u"MONTHS_BETWEEN", u"NEXT_DAY", u"NEW_TIME", u"COALESCE", u"TO_DATE", u"", u"CASE", u"CASE", u"UNICODE",
    u"CURRENT_DATE",                                                                                      // 100-109
    u"CEIL", u"CBRT", u"DEGREES", u"DIV", u"RADIANS", u"RANDOM", u"UUID", u"LAST_INSERT_ID", u"UCASE",
    u"LCASE",                                                                                             // 110-119
    u"UNHEX", u"SPACE", u"REVERSE", u"REPEAT", u"FIELD", u"ELT", u"SPLIT_PART", u"MD5", u"SHA", u"SHA1",  // 120-129
    u"EXTRACTVALUE", u"LEAST", u"GREATEST", u"XOR", u"ATAN2", u"CAST", u"STRING_AGG", u"STDDEV",
    u"STDDEV_POP", u"STDDEV_SAMP",                                                                        // 130-139
    u"VARIANCE", u"VAR_POP", u"VAR_SAMP", u"TO_CHAR", u"TO_CHAR", u"INITCAP", u"BTRIM", u"OVERLEY",
    u"FIND_IN_SET", u"||",                                                                                // 140-149
    u"CHAR", u"CHR", u"REGEXP", u"RLIKE", u"~", u"REGEXP_LIKE",                                           // 150-155
};

// The opposites, for the codes 9 to 26 that have one.
constexpr int32_t kNegations[] = {10, 9, 14, 13, 12, 11, 16, 15, 18, 17, 10, 18, 10, -1, -1, 25, 24, 26};

}  // namespace

// Codes are plain integers, so the range is tested before the table is read: -1 and 156 both give
// an empty text. The result is never null, and the text writers append it without a test.
const char16_t* pszOperatorName(int32_t op) noexcept { return op >= 0 && op < kOperatorCount ? kNames[op] : u""; }

int32_t nNegatedOperator(int32_t op) noexcept {
  // Code 12 (<=) reads entry 12 - 9 = 3 and gives 13 (>). IN and BETWEEN lie inside the table but
  // hold -1, which makes CSqlQueryNode::Negate flip their negated flag instead of changing the
  // code.
  return op >= kOpEqual && op <= kOpNot ? kNegations[op - kOpEqual] : -1;
}

}  // namespace sql
