#pragma once
// CTreeNode: one node of a tree of rows. A node points at its parent, its
// last child and its two siblings (the children of a node form a doubly
// linked list in display order), and keeps the number of nodes below it,
// all levels, expanded or not, so that a node turns into a row offset and
// back. Every change of shape recounts the ancestors.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "common/values/CTypedValue.h"

class CImageInterface;

class CTreeNode {
 public:
  static constexpr uint32_t kExpanded = 0x1, kStateBit1 = 0x2, kStateBit2 = 0x4, kStateBits = 0x7;
  static constexpr int32_t kAttributeBuckets = 7;

  // No links, expanded (state bits 0 and 2), nothing below it.
  CTreeNode() noexcept;
  ~CTreeNode();
  CTreeNode(const CTreeNode&) = delete;
  CTreeNode& operator=(const CTreeNode&) = delete;

  // Copies the state bits, the links, the value, the image names and
  // images (one reference each), the texts and the count.
  void Assign(const CTreeNode& other) noexcept;
  // The image slot takes one reference of the image (null: none) and
  // releases the one it held.
  void TakeImage(int32_t slot, CImageInterface* image) noexcept;
  // Links a node without place (with what lies below it) as a child of
  // this one, just before `before` (the last child when null); every
  // ancestor counts its rows.
  void AppendChild(CTreeNode* child) noexcept { InsertChild(child, nullptr); }
  void InsertChild(CTreeNode* child, CTreeNode* before) noexcept;
  // The two nodes change places in the tree; nothing happens when one of
  // them lies below the other.
  void SwapPositions(CTreeNode* other) noexcept;
  // Each ancestor's count made again from its children; answers the root.
  CTreeNode* RecountAncestors() noexcept;
  // Takes the node (with what lies below it) out of the tree; Unlink
  // counts the ancestors again from their children, Remove takes the
  // node's rows from each of them.
  void Unlink() noexcept;
  void Remove() noexcept;
  // The number of parent links above the node.
  int32_t nDepth() const noexcept;

  CTreeNode* pFirstChild() const noexcept;
  // The n-th child from the first (from 0), or null.
  CTreeNode* pChildAt(int32_t n) const noexcept;
  // The child's row below this node (the first child is 1), -1 when it is
  // not one of its children.
  int32_t nRowOffsetOf(const CTreeNode* child) const noexcept;
  bool bHasAncestor(const CTreeNode* node) const noexcept;
  // The row offset of the first child whose own text (else its value as
  // text) equals the text regardless of case; -1 when none or no text.
  int32_t nFindChildByText(const char16_t* text, bool byOwnText) const noexcept;
  bool bAllExpanded() const noexcept;
  // Collapses (expands) the node, and below it every child that is not
  // collapsed (expanded) yet; the subtree of one that already is stays.
  void CollapseAll() noexcept;
  void ExpandAll() noexcept;
  // Every ancestor is expanded.
  bool bIsShown() const noexcept;
  bool bExpanded() const noexcept { return (state & kExpanded) != 0; }

  uint32_t state = kExpanded | kStateBit2;
  CTreeNode* parent = nullptr;
  CTreeNode* lastChild = nullptr;
  CTreeNode* previous = nullptr;
  CTreeNode* next = nullptr;
  CTypedValue* value = nullptr;  // the node's value, not owned
  std::u16string imageNames[2];
  CImageInterface* images[2] = {nullptr, nullptr};
  std::u16string texts[3];  // the first is the node's own text
  int32_t marker = -1;
  // The order nodes were made in by their tree (earlier: smaller).
  uint32_t creation = 0;
  void* extra[2] = {nullptr, nullptr};
  std::unordered_map<uint32_t, CTypedValue> attributes{kAttributeBuckets};
  int32_t descendants = 0;

 private:
  // Puts `replacement` (a node without place) where this node stands.
  void HandPlaceTo(CTreeNode* replacement) noexcept;
  void Recount() noexcept;
  // Clears the node's place: its siblings and its parent's last child.
  void Detach() noexcept;
  void AddToAncestors(int32_t rows) noexcept;
  std::u16string ChildText(const CTreeNode* child, bool byOwnText) const noexcept;
};
