#pragma once
// Converters from the text of a literal token (the scanner's current token
// text) to the typed value the syntax tree carries. An invalid literal is
// reported as compile error 1 with its text and gives the integer 0. When
// memory runs short a converter answers null (a marker item: 0).
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

// The literal kinds, by the lexer token that carries them.
CAny* pDecimalLiteral(CScanner& state) noexcept;         // TK_INTEGER
CAny* pHexLiteral(CScanner& state) noexcept;             // TK_HEX_INTEGER (0x)
CAny* pCharCodeLiteral(CScanner& state) noexcept;        // TK_NUMBER_C (0c)
CAny* pHexCharCodeLiteral(CScanner& state) noexcept;     // TK_NUMBER_CX (0cx)
CAny* pCurrencyLiteral(CScanner& state) noexcept;        // TK_NUMBER_M (0m)
CAny* pNumericLiteral(CScanner& state) noexcept;         // TK_NUMBER_N (0n)
CAny* pPrefixedRealLiteral(CScanner& state) noexcept;    // TK_NUMBER_R (0r)
CAny* pRealExponentLiteral(CScanner& state) noexcept;    // TK_REAL_EXPONENT
// TK_REAL: a leaf with the value, the text and the token record; its kind
// becomes TK_REAL_INEXACT when the double does not render the text exactly.
CLeaf* pRealLiteral(CScanner& state) noexcept;
CAny* pQuotedStringLiteral(CScanner& state, bool extended) noexcept;  // TK_STRING, TK_STRING_CURLY
// The text of a multi-line string (its lines, line ends included).
CAny* pMultiLineStringLiteral(CScanner& state, const char16_t* text) noexcept;
CAny* pChineseNumberLiteral(CScanner& state) noexcept;
// A marker item (the current token text, between backspaces): its token,
// with its leaf in the value slot, or 0 when the item is not taken.
int32_t nReadMarkerWord(CScanner& state) noexcept;

// Sets the value to the real number of the text (at most 100 bytes in code
// page 1252); answers 12, or 0 when the text is too long or not a number.
int32_t nSetRealFromText(CTypedValue& value, const char16_t* text) noexcept;
