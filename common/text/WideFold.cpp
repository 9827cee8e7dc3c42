/*
 * Folds one UTF-16 unit to one unit, so folding does not change a text's length, and tells which
 * units count as ignorable. nFoldUnit sends units that match their Windows-1252 byte through the
 * built-in tables and the others through ICU data. Both ways remove the accent before changing
 * case.
 */
#include "common/text/WideFold.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include "common/text/CodePages.h"
#include "common/text/TextService.h"

namespace {

// U+00D8 and U+00F8 go to the Unicode path, where they have no decomposition, so removing accents
// leaves them as they are.
bool bUsesTables(char16_t unit) { return unit <= 0xFF && !(unit >= 0x80 && unit <= 0x9F) && unit != 0xD8 && unit != 0xF8; }

char16_t nStripAccent(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  if (U_FAILURE(status)) return unit;
  UChar decomposition[8];
  int32_t n = unorm2_getDecomposition(nfd, unit, decomposition, 8, &status);
  if (U_FAILURE(status) || n <= 0) return unit;
  // The base is taken only when nonspacing marks alone follow it: U+0160 gives S and a caron,
  // hence S. Hangul U+AC00 splits into two letters and stays whole.
  for (int32_t i = 1; i < n; ++i)
    if (u_charType(decomposition[i]) != U_NON_SPACING_MARK) return unit;
  // A decomposition of one unit skips the loop and replaces the unit: U+2126 becomes U+03A9.
  return decomposition[0] >= 0xD800 && decomposition[0] <= 0xDFFF ? unit : decomposition[0];
}

char16_t nSimpleCase(char16_t unit, WideCase caseMode) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
  UChar32 mapped = caseMode == kToUpper ? u_toupper(unit) : u_tolower(unit);
  // A mapping that would need a surrogate pair is refused, since the result must be one unit.
  return mapped <= 0xFFFF ? char16_t(mapped) : unit;
}

}  // namespace

char16_t nFoldUnit(char16_t unit, bool removeAccents, WideCase caseMode) {
  if (bUsesTables(unit)) {
    const CTextTableSet& tables = CTextService::BuiltInTables();
    uint8_t byte = uint8_t(unit);
    if (removeAccents) byte = tables.unaccent[byte];
    if (caseMode == kToUpper) byte = tables.upper[byte];
    if (caseMode == kToLower) byte = tables.lower[byte];
    // The tables give code page bytes: the capital of U+00FF is byte 0x9F.
    return nAnsi1252ToWideChar(byte);
  }
  if (removeAccents) unit = nStripAccent(unit);
  return caseMode == kKeepCase ? unit : nSimpleCase(unit, caseMode);
}

bool bIgnorableUnit(char16_t unit) {
  switch (u_charType(unit)) {
    case U_CONTROL_CHAR:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
      return true;
    // Letters, digits, marks and format characters are kept. So are surrogates, which means
    // characters above U+FFFF are not dropped.
    default:
      return false;
  }
}
