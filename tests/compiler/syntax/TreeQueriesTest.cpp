/*
 * Checks the read-only queries over syntax trees on small trees built by hand on the stack. A cell
 * keeps its element in child 0 and its link in a later child, whereas a construct keeps a head in
 * child 0 whose leaf gives its kind, and its body in child 1. The tests often change one link or
 * head between two expectations, so the order of their statements matters.
 */
#include "compiler/syntax/TreeQueries.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

// Three cells a, (none), c linked by child 1; a fourth cell links by child 2.
struct Cells {
  CNod a{}, b{}, c{}, elementA{}, elementC{};
  Cells() {
    a.child[0] = &elementA;
    a.child[1] = &b;
    b.child[1] = &c;
    c.child[0] = &elementC;
  }
};

TEST(TreeQueries, CellsAreCountedByMode) {
  Cells cells;
  EXPECT_EQ(nCountCells(&cells.a, kCountEveryCell, 1), 3u);
  // Counting stops at b, which has no element, so c behind it is not reached although it has one.
  EXPECT_EQ(nCountCells(&cells.a, kCountUpToEmptyCell, 1), 1u);
  EXPECT_EQ(nCountCells(&cells.b, kCountUpToEmptyCell, 1), 0u) << "a first cell without element";
  EXPECT_EQ(nCountCells(&cells.a, 2, 1), 0u) << "another mode";
  EXPECT_EQ(nCountCells(nullptr, kCountEveryCell, 1), 0u);
  CNod other{};
  other.child[2] = &cells.a;
  EXPECT_EQ(nCountCells(&other, kCountEveryCell, 2), 2u) << "a's own link word is 2: null";
}

TEST(TreeQueries, ElementsAreCopiedInOrder) {
  Cells cells;
  const CNod* out[3] = {};
  // The result is the first cell not copied, from which a caller can go on: after a and b that is
  // c. Copying all three leaves no cell, so the next call returns null. The empty cell b still
  // takes up a slot, which keeps c's element at index 2.
  EXPECT_EQ(pCopyCellElements(out, &cells.a, 2), &cells.c);
  EXPECT_EQ(out[0], &cells.elementA);
  EXPECT_EQ(out[1], nullptr);
  EXPECT_EQ(pCopyCellElements(out, &cells.a, 3), nullptr);
  EXPECT_EQ(out[2], &cells.elementC);
}

}  // namespace

namespace {

// Nodes whose kind is their head's leaf kind, built by hand.
struct Shapes {
  CLeaf leaves[8]{};
  CNod heads[8]{};
  int used = 0;
  // Each call uses up one of the eight leaf and head pairs without a bounds check, so a Shapes
  // serves at most eight calls. The returned node points into this object, which must outlive the
  // tree built on it.
  CNod* Head(int32_t kind) {
    leaves[used].kind = kind;
    heads[used].leaf = &leaves[used];
    return &heads[used++];
  }
};

TEST(TreeQueries, NodeTextIsNullOnlyWithoutLeaf) {
  CLeaf leaf{};
  CNod node{};
  EXPECT_EQ(pszNodeText(&node), nullptr);
  EXPECT_EQ(pszNodeText(nullptr), nullptr);
  node.leaf = &leaf;
  EXPECT_EQ(std::u16string(pszNodeText(&node)), u"");
  char16_t text[] = u"Nom";
  leaf.text = text;
  EXPECT_EQ(std::u16string(pszNodeText(&node)), u"Nom");
}

// (x), x alone and x as a primary operand: the designator's reference.
TEST(TreeQueries, DesignatorBodiesAndTheirParentheses) {
  Shapes s;
  CNod reference{}, designator{}, primary{}, paren{}, outer{}, other{};
  // The chain built here is outer, paren, primary, designator, reference. From outer the query
  // walks down to the reference and notes the parentheses on the way; starting at paren itself it
  // strips only them and returns primary.
  designator.child[0] = s.Head(KIND_REFERENCE);
  designator.child[1] = &reference;
  primary.child[0] = s.Head(KIND_EXPRESSION);
  primary.child[1] = &designator;
  paren.child[0] = s.Head(TK_LPAREN);
  paren.child[1] = &primary;
  outer.child[0] = s.Head(KIND_EXPRESSION);
  outer.child[1] = &paren;
  other.child[0] = s.Head(TK_STAR);
  struct Row {
    const CNod* construct;
    const CNod* body;
    bool parenthesised;
  } rows[] = {
      {&designator, &reference, false}, {&primary, &reference, false}, {&outer, &reference, true},
      {&paren, &primary, true},         {&other, nullptr, false},      {nullptr, nullptr, false},
  };
  for (const Row& row : rows) {
    // Starts with the opposite of the expected flag, so a call that leaves it unwritten fails the
    // row, also where the result is null.
    bool parenthesised = !row.parenthesised;
    EXPECT_EQ(pDesignatorBody(row.construct, &parenthesised), row.body);
    EXPECT_EQ(parenthesised, row.parenthesised);
  }
  // "(1)": parentheses around something other than a designator.
  primary.child[1] = &other;
  bool parenthesised = true;
  EXPECT_EQ(pDesignatorBody(&outer, &parenthesised), nullptr);
  EXPECT_FALSE(parenthesised);
}

// x, x as a primary operand and "x" name themselves; x.y, x[1] and a
// name of another form do not.
TEST(TreeQueries, OnlyADesignatorOfOneNameIsSimple) {
  Shapes s;
  CNod name{}, head{}, designator{}, primary{}, qualifier{}, element{};
  head.child[0] = s.Head(TK_IDENTIFIER);
  head.child[1] = &name;
  designator.child[0] = s.Head(KIND_REFERENCE);
  designator.child[1] = &head;
  primary.child[0] = s.Head(KIND_EXPRESSION);
  primary.child[1] = &designator;
  EXPECT_EQ(pSimpleDesignatorName(&designator), &name);
  EXPECT_EQ(pSimpleDesignatorName(&primary), &name);
  // What counts is the element in the qualifier cell, not the cell: linked but empty, it still
  // leaves a simple name.
  designator.child[2] = &qualifier;
  EXPECT_EQ(pSimpleDesignatorName(&primary), &name) << "an empty qualifier cell";
  qualifier.child[0] = &element;
  EXPECT_EQ(pSimpleDesignatorName(&primary), nullptr) << "a qualifier after the name";
  designator.child[2] = nullptr;
  head.child[0] = s.Head(TK_QUOTED);
  EXPECT_EQ(pSimpleDesignatorName(&primary), &name);
  head.child[0] = s.Head(TK_COLON_NAME);
  EXPECT_EQ(pSimpleDesignatorName(&primary), nullptr);
  EXPECT_EQ(pSimpleDesignatorName(&head), nullptr) << "not a designator";
  EXPECT_EQ(pSimpleDesignatorName(nullptr), nullptr);
}

TEST(TreeQueries, OnlyTheStarWrittenAloneIsLone) {
  Shapes s;
  CNod star{}, primary{}, operand{};
  star.child[0] = s.Head(TK_STAR);
  primary.child[0] = s.Head(KIND_EXPRESSION);
  primary.child[1] = &star;
  EXPECT_TRUE(bIsLoneStar(&primary));
  EXPECT_FALSE(bIsLoneStar(&star)) << "not a primary operand";
  star.child[1] = &operand;
  EXPECT_FALSE(bIsLoneStar(&primary)) << "a star with an operand";
  // The first operand is taken away again before the second is set, so each of the two links is
  // shown to be enough by itself to refuse the star.
  star.child[1] = nullptr;
  star.child[2] = &operand;
  EXPECT_FALSE(bIsLoneStar(&primary));
  star.child[2] = nullptr;
  star.child[0] = s.Head(TK_SLASH);
  EXPECT_FALSE(bIsLoneStar(&primary));
}

}  // namespace
