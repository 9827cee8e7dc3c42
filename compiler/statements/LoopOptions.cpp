/*
 * Reads the options in the header of an element walk from their syntax nodes: the direction of the
 * walk and the row states it asks for. bLoopRowStateOptions takes one option at a time and adds
 * its bit to the caller's flags, handing a negated one to bNegatedOption. Words are recognised by
 * their token kind or, for plain identifiers, by their text.
 */
#include "compiler/statements/LoopOptions.h"

#include "common/text/TextCompare.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

constexpr uint32_t kNameComparison = 3;  // case and accents ignored

// Whether the word is the identifier of the text.
bool bIdentifier(const CNod* word, const char16_t* text) noexcept {
  if (nKindOf(word) != TK_IDENTIFIER) return false;
  const char16_t* written = pszNodeText(word->child[1]);
  return written && nCompareText(written, text, kNameComparison) == 0;
}

bool bReadWord(const CNod* word) noexcept { return bIdentifier(word, u"lu") || bIdentifier(word, u"read"); }

// Answers false so that a caller can report and refuse in a single return.
bool Refuse(CCodeGenerator& generator, const CNod* word) noexcept {
  generator.ReportMessage(kErrUnexpectedLoopOption, pPositionLeaf(word));
  return false;
}

// The option that follows a negation.
bool bNegatedOption(CCodeGenerator& generator, const CNod* first, const CNod* second, uint32_t* flags) noexcept {
  if (!second) {
    Refuse(generator, first);
    return true;
  }
  if (bReadWord(second)) *flags |= kOptionNotRead;
  else if (nKindOf(second) == KW_SELECTIONNEE) *flags |= kOptionNotSelected;
  else return Refuse(generator, second);
  return true;
}

// The names of the order that walks from the last element.
constexpr const char16_t* kFromEndNames[] = {u"DepuisFin", u"FromEnd"};

bool bFromEndName(const CNod* designator) noexcept {
  const char16_t* written = pszNodeText(designator);
  if (!written) return false;
  for (const char16_t* name : kFromEndNames)
    if (nCompareText(written, name, kNameComparison) == 0) return true;
  return false;
}

}  // namespace

bool bNameNotOfKind145(const CNod* options) noexcept {
  if (!options) return true;
  if (nKindOf(options->child[3]) == KW_IDEO_FROM_END) return false;
  return !bFromEndName(options->child[0]);
}

bool bLoopRowStateOptions(CCodeGenerator& generator, const CNod* option, uint32_t* flags) noexcept {
  const CNod* first = option ? option->child[0] : nullptr;
  const CNod* second = option ? option->child[1] : nullptr;
  // The negation may arrive as a keyword or as the plain identifier "non"; both take the same
  // path.
  if (bIdentifier(first, u"non") || nKindOf(first) == KW_NOT) return bNegatedOption(generator, first, second, flags);
  uint32_t bit = 0;
  if (bReadWord(first)) bit = kOptionRead;
  else if (nKindOf(first) == KW_SELECTIONNEE) bit = kOptionSelected;
  else return Refuse(generator, first ? first : option);
  // Tested before the bit is added, so a refused option leaves *flags as it was. Bits add up over
  // calls: "non lu" and then "sélectionnée" give 0x8 | 0x1 = 0x9.
  if (second) return Refuse(generator, second);
  *flags |= bit;
  return true;
}
