#pragma once
// Turns the messages of the lexer and the parser into compile errors at the
// current token's position, with the token's text as insert.
#include "compiler/frontend/lexer/Scanner.h"

// Messages of the lexer and the parser.
inline constexpr char kMsgIsolatedSingleQuote[] = "SIMPLE QUOTE ISOLE";
inline constexpr char kMsgIsolatedDoubleQuote[] = "DOUBLE QUOTE ISOLE";
inline constexpr char kMsgUnterminatedQuotedId[] = "ID SIMPLE QUOTE SANS FIN";
inline constexpr char kMsgUnterminatedStringId[] = "ID CHAINE SANS FIN";
inline constexpr char kMsgUnterminatedString[] = "CHAINE SANS FIN";
inline constexpr char kMsgUnterminatedMultiLine[] = "CHAINE MULTI SANS FIN";
inline constexpr char kMsgUnknownCharacter[] = "CARACTERE INCONNU";
inline constexpr char kMsgSourceUnreadable[] = "SOURCE ILLISIBLE";
inline constexpr char kMsgTokenTooLong[] = "LEXEME TROP LONG";
inline constexpr char kMsgParseError[] = "parse error";
inline constexpr char kMsgStackOverflow[] = "parser stack overflow";

// The compile error of a message (null when none could be made); the caller
// hands it on.
ICompileMessage* ReportSyntaxError(CScanner& state, const char* message) noexcept;
// Makes compile error number (with the insert) at the current token and
// hands it to the error sink; sets the error flag. Answers what the sink
// answers (1 without a sink, 0 when no error could be made).
int32_t nReportCompileError(CScanner& state, int32_t number, const char16_t* argument) noexcept;
// Hands an error made for the current parse to its sink, with the current
// compilation target.
int32_t nDeliverError(CScanner& state, ICompileMessage* error) noexcept;

// The token text as an error shows it: a marker item's name alone, cut at
// the first line break.
std::u16string ErrorTokenText(const CScanner& state);
