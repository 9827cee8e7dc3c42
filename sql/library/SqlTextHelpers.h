#pragma once
// Stateless text routines of the token reader, the grammar's actions, the
// LIKE predicate and regenerated SQL: quotes and escape characters taken out
// of literals and patterns, and texts written back with what the target form
// needs. The 8-bit and wide forms behave alike on their character type.
#include <cstdint>
#include <string>
#include <string_view>

namespace sql {

// Takes the doubling out of the quotes of a whole quoted literal (delimiters
// included); with the backslash flag a backslash before a quote goes too.
// Answers the length before the call; the text "''" answers 0 and stays.
size_t nUnquote(std::string& text, bool bBackslash);
size_t nUnquoteW(std::u16string& text, bool bBackslash);

// Deletes the escape character in front of itself, "_" or "%".
void RemoveLikeEscape(std::string& text, char escape);
void RemoveLikeEscapeW(std::u16string& text, char16_t escape);

// Two backslashes in a row become one.
void UndoubleBackslashesW(std::u16string& text);
// UndoubleBackslashesW, then nUnquoteW with the backslash flag.
void UnescapeBackslashLiteralW(std::u16string& text);

// The switches of EscapeSqlTextW.
struct SqlEscapeOptions {
  bool bDoubleBackslashes = false;
  bool bPrefixEscapes = false;   // one more escape character before each escape sequence
  bool bEscapeLonePercent = false;
  bool bEscapeLoneUnderscore = false;
  bool bExpandEscapePercent = false;
  bool bExpandEscapeUnderscore = false;
  bool bExpandEscapeEscape = false;
  char16_t quotePrefix = u'\\';
  char16_t escape = u'\\';
};

// The escaped form of source for the target the options describe.
std::u16string EscapeSqlTextW(const std::u16string& source, const SqlEscapeOptions& options);

// The settings of the callers: a string re-quoted with backslash escapes, a
// string literal of regenerated SQL (quotes become ''), and the two LIKE
// rewrites of the predicate nodes with their escape character.
SqlEscapeOptions BackslashQuoting() noexcept;
SqlEscapeOptions RegeneratedLiteral() noexcept;
SqlEscapeOptions LikeRewriteAll(char16_t escape) noexcept;
SqlEscapeOptions LikeRewriteEscapes(char16_t escape) noexcept;

// The value of a UTF-8 string literal read outside Unicode mode: the text
// decoded, converted to the code page of the machine's character set (the
// characters it lacks become '?') and read back as wide text.
std::u16string AssignUtf8Literal(std::string_view utf8);

// The code page of the run's character set (the locale's "unset" answer 127
// counts as the default set).
uint32_t nRunCodePage();
// The UTF-8 bytes of the code point and a zero byte; a code point above
// 0x10FFFF is written as "?".
void EncodeUtf8(uint32_t codePoint, char out[5]) noexcept;

// The text in code page 1252, the characters it lacks as '?'.
std::string NarrowTo1252(const std::u16string& text);

// A token's characters with their first and last positions in the source text.
struct SqlLocatedText {
  int32_t first = 0;
  int32_t last = -1;
  std::u16string text;
};

// Fills record with the characters first to last (inclusive) of text; the
// positions are kept as given, the characters taken only inside the text.
SqlLocatedText& InitLocatedText(SqlLocatedText& record, const std::u16string& text, int32_t first, int32_t last);

}  // namespace sql
