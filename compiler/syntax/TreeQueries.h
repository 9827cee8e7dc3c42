#pragma once
// Walks over the lists of the syntax tree: chains of cells whose first
// child is the element and whose link to the next cell is a child of its
// own.
#include <cstdint>

struct CAny;
class CRefString;
struct CLeaf;
struct CNod;

// Counting modes of nCountCells.
enum : int32_t {
  kCountEveryCell = 0,     // up to the null link
  kCountUpToEmptyCell = 1, // also stops at a cell without element
};

// The number of cells from the first, the next cell being child link of
// each; 0 for another mode.
uint32_t nCountCells(const CNod* first, int32_t mode, int32_t link) noexcept;
// Copies the elements of count cells from the first (linked by child 1)
// into out, in order; answers the cell reached after them.
const CNod* pCopyCellElements(const CNod** out, const CNod* first, uint32_t count) noexcept;

// The kind of a node's head (its first child); 0 without one.
int32_t nKindOf(const CNod* node) noexcept;

// A node that is absent or holds neither a leaf nor children.
bool bEmptyNode(const CNod* node) noexcept;
// The constant a node holds: its leaf's value, or null.
const CAny* pNodeConstant(const CNod* node) noexcept;
// The text constant a node holds, into text; false when its constant is
// none or no text.
bool bNodeTextConstant(const CNod* node, CRefString* text) noexcept;

// The text of the node's leaf: the empty text when the leaf has none, null
// when the node has no leaf.
const char16_t* pszNodeText(const CNod* node) noexcept;

// The shapes the compile routines look for.
// The reference of a designator, alone or as a primary operand, or written
// in parentheses (then *parenthesised is set); else null.
const CNod* pDesignatorBody(const CNod* construct, bool* parenthesised) noexcept;
// The name node of a designator written alone (one plain or quoted name,
// nothing after it), itself or as a primary operand; else null.
const CNod* pSimpleDesignatorName(const CNod* construct) noexcept;
// The leaf of the marker X written as a primary operand (a construct the
// statement compiler names apart), else null.
const CLeaf* pConstructPairLeaf(const CNod* construct) noexcept;
// Whether the construct is the star operand written alone.
bool bIsLoneStar(const CNod* construct) noexcept;
