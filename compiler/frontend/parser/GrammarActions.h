#pragma once
// The small builders and scanner switches that the grammar's actions are
// written in: nodes N(head; children), kind leaves K, spans (At), empty
// nodes, record replacement, the open-block stack and the context flags.
// Every builder takes the scanner state first and tolerates null operands
// (a pool that ran out of memory leaves nulls in the tree).
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/tree/TreeBuilders.h"

// Codes of the blocks the parser keeps open until their closing rule.
enum BlockCode : int32_t {
  kBlockFor = 1,
  kBlockIf = 2,
  kBlockWhenException = 3,
  kBlockLoop = 4,
  kBlockWhile = 5,
  kBlockCase = 6,
  kBlockThen = 8,
  kBlockElse = 9,
  kBlockSwitch = 10,
  kBlockForEach = 11,
  kBlockConstant = 12,
  kBlockStructure = 13,
  kBlockClass = 14,
  kBlockComposed = 15,
  kBlockOn = 17,
  kBlockEnumeration = 18,
  kBlockCombination = 19,
};

// N(head; first, second, third): a node without record.
CNod* N(CScanner& s, CNod* head, CNod* first = nullptr, CNod* second = nullptr, CNod* third = nullptr) noexcept;
// Kn: a node over a new record of the kind, without position.
CNod* K(CScanner& s, int32_t kind) noexcept;
// L(): a node without record and children.
CNod* Empty(CScanner& s) noexcept;
// N[Kn](head; child): a node with its own record of the kind.
CNod* NR(CScanner& s, int32_t kind, CNod* head, CNod* child) noexcept;
// The node with the span of a symbol, or from one symbol's start to
// another's end (its record made when it has none); null stays null.
CNod* At(CScanner& s, CNod* node, const CTokenLocation& where) noexcept;
CNod* At(CScanner& s, CNod* node, const CTokenLocation& first, const CTokenLocation& last) noexcept;
// The node with its record replaced by a new record of the kind.
CNod* Rekind(CScanner& s, CNod* node, int32_t kind) noexcept;
// A leaf with the text of a string token (its value left out).
CNod* TextLeaf(CScanner& s, CNod* token) noexcept;
// A leaf holding the integer value 1.
CNod* TrueLeaf(CScanner& s) noexcept;

// {type words on} / {type words off}.
void TypeWordsOn(CScanner& s) noexcept;
void TypeWordsOff(CScanner& s) noexcept;
// {line mark}: the line of the line end becomes the current line start.
void LineMark(CScanner& s, const CTokenLocation& lineEnd) noexcept;
// {open block k at @j} and the closing rule's pop.
void OpenBlock(CScanner& s, BlockCode code, const CTokenLocation& where) noexcept;
void CloseBlock(CScanner& s) noexcept;
// #LINE n: the next line is numbered n.
void SetLineFromLiteral(CScanner& s, CNod* literal) noexcept;
// An additive operator continued by "+ ..." reads as a member access.
void RewritePendingOperator(CScanner& s, CNod* op) noexcept;

// The location of a reduced symbol: from the first right-hand symbol's start
// to the last one's end; an empty rule starts at the lookahead and ends
// where the symbol below ends.
CTokenLocation SpanOfReduction(const CTokenLocation* below, int32_t length, const CTokenLocation& lookahead) noexcept;
