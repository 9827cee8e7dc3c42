/*
 * Reads the syntax tree without changing it: counts and copies list cells, fetches constants and
 * texts, and recognises a few shapes of expression. A construct keeps its kind in the leaf of its
 * first child, which nKindOf reads, and its operands in the children after it. The shape queries
 * step down from construct to operand this way and answer null or false at the first kind that
 * does not fit.
 */
#include "compiler/syntax/TreeQueries.h"

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"

uint32_t nCountCells(const CNod* first, int32_t mode, int32_t link) noexcept {
  // An unknown mode or a link outside the four children gives 0 before any cell is read.
  if ((mode != kCountEveryCell && mode != kCountUpToEmptyCell) || link < 0 || link > 3) return 0;
  uint32_t count = 0;
  for (const CNod* cell = first; cell; cell = cell->child[link]) {
    if (mode == kCountUpToEmptyCell && !cell->child[0]) break;
    ++count;
  }
  return count;
}

const CNod* pCopyCellElements(const CNod** out, const CNod* first, uint32_t count) noexcept {
  const CNod* cell = first;
  // The chain may end before count: the rest of out then stays unwritten and the answer is null.
  for (uint32_t i = 0; i < count && cell; ++i, cell = cell->child[1]) out[i] = cell->child[0];
  return cell;
}

int32_t nKindOf(const CNod* node) noexcept { return node && node->child[0] ? node->child[0]->nKind() : 0; }

const CAny* pNodeConstant(const CNod* node) noexcept { return node && node->leaf ? node->leaf->value : nullptr; }

bool bNodeTextConstant(const CNod* node, CRefString* text) noexcept {
  const CAny* constant = pNodeConstant(node);
  const uint8_t type = constant ? constant->value.nLowType() : 0;
  const bool isText =
      type == kTypeString || type == kTypeAnsiString || type == kTypeOwnWideText || type == kTypeOwnAnsiText;
  // The value is asked for its text only after its type has proved to be one of the four text
  // types.
  return isText && constant->value.nGetRefString(text) <= 99;
}

bool bEmptyNode(const CNod* node) noexcept {
  return !node || (!node->leaf && !node->child[0] && !node->child[1] && !node->child[2] && !node->child[3]);
}

const char16_t* pszNodeText(const CNod* node) noexcept {
  if (!node || !node->leaf) return nullptr;
  return node->leaf->text ? node->leaf->text : u"";
}

const CNod* pDesignatorBody(const CNod* construct, bool* parenthesised) noexcept {
  *parenthesised = false;
  switch (nKindOf(construct)) {
    // Here the content of the parentheses is answered without a look at its kind, unlike in the
    // expression case below.
    case TK_LPAREN:
      *parenthesised = true;
      return construct->child[1];
    case KIND_REFERENCE:
      return construct->child[1];
    case KIND_EXPRESSION:
      break;
    default:
      return nullptr;
  }
  const CNod* operand = construct->child[1];
  if (nKindOf(operand) == KIND_REFERENCE) return operand->child[1];
  if (nKindOf(operand) != TK_LPAREN) return nullptr;
  const CNod* inner = operand->child[1];
  // Exactly one pair of parentheses is looked through: (a) gives the body of a, while ((a)) gives
  // null because the inner operand is again a parenthesis.
  if (nKindOf(inner) != KIND_EXPRESSION || nKindOf(inner->child[1]) != KIND_REFERENCE) return nullptr;
  *parenthesised = true;
  return inner->child[1]->child[1];
}

const CNod* pSimpleDesignatorName(const CNod* construct) noexcept {
  const CNod* designator = nKindOf(construct) == KIND_EXPRESSION ? construct->child[1] : construct;
  if (nKindOf(designator) != KIND_REFERENCE) return nullptr;
  const CNod* name = designator->child[1];
  const int32_t kind = nKindOf(name);
  const CNod* qualifiers = designator->child[2];
  // A qualifier cell without an element counts as no qualifier.
  if ((kind != TK_IDENTIFIER && kind != TK_QUOTED) || (qualifiers && qualifiers->child[0])) return nullptr;
  return name->child[1];
}

const CLeaf* pConstructPairLeaf(const CNod* construct) noexcept {
  if (nKindOf(construct) != KIND_EXPRESSION) return nullptr;
  const CNod* operand = construct->child[1];
  // The marker's kind is read from the operand's head, but X from the leaf of child 1 itself.
  if (nKindOf(operand) != TK_MARKER || !operand->child[1] || operand->child[1]->nKind() != TK_MARKER_X) return nullptr;
  return operand->child[0]->leaf;
}

bool bIsLoneStar(const CNod* construct) noexcept {
  if (nKindOf(construct) != KIND_EXPRESSION) return false;
  const CNod* operand = construct->child[1];
  // A star node with an operand in child 1 or 2 is not a lone star.
  return nKindOf(operand) == TK_STAR && !operand->child[1] && !operand->child[2];
}
