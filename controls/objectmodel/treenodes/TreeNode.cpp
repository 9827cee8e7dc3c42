#include "controls/objectmodel/treenodes/TreeNode.h"

#include <vector>

#include "common/component/ImageInterfaces.h"
#include "common/text/WideText.h"
#include "common/values/TypeCodes.h"

namespace {

void Take(CImageInterface*& slot, CImageInterface* image) noexcept {
  if (image) image->AddRef();
  if (slot) slot->Release();
  slot = image;
}

// Clears (or sets) the expanded bit over a subtree, without entering the
// subtree of a child whose bit already has that state.
void SetExpandedBelow(CTreeNode* top, bool expanded) noexcept {
  std::vector<CTreeNode*> pending{top};
  while (!pending.empty()) {
    CTreeNode* node = pending.back();
    pending.pop_back();
    node->state = expanded ? node->state | CTreeNode::kExpanded : node->state & ~CTreeNode::kExpanded;
    for (CTreeNode* child = node->pFirstChild(); child; child = child->next)
      if (child->bExpanded() != expanded) pending.push_back(child);
  }
}

}  // namespace

CTreeNode::CTreeNode() noexcept = default;

CTreeNode::~CTreeNode() {
  for (CImageInterface*& image : images) Take(image, nullptr);
}

void CTreeNode::Assign(const CTreeNode& other) noexcept {
  state = (state & ~kStateBits) | (other.state & kStateBits);
  parent = other.parent;
  lastChild = other.lastChild;
  previous = other.previous;
  next = other.next;
  value = other.value;
  for (int i = 0; i < 2; ++i) {
    imageNames[i] = other.imageNames[i];
    TakeImage(i, other.images[i]);
  }
  for (int i = 0; i < 3; ++i) texts[i] = other.texts[i];
  descendants = other.descendants;
}

void CTreeNode::TakeImage(int32_t slot, CImageInterface* image) noexcept { Take(images[slot], image); }

void CTreeNode::InsertChild(CTreeNode* child, CTreeNode* before) noexcept {
  if (before && before->parent != this) before = nullptr;
  child->parent = this;
  child->next = before;
  child->previous = before ? before->previous : lastChild;
  if (child->previous) child->previous->next = child;
  if (before) before->previous = child;
  else lastChild = child;
  child->AddToAncestors(child->descendants + 1);
}

void CTreeNode::AddToAncestors(int32_t rows) noexcept {
  for (CTreeNode* up = parent; up; up = up->parent) up->descendants += rows;
}

int32_t CTreeNode::nDepth() const noexcept {
  int32_t depth = 0;
  for (const CTreeNode* up = parent; up; up = up->parent) ++depth;
  return depth;
}

void CTreeNode::Recount() noexcept {
  int32_t count = 0;
  for (CTreeNode* child = pFirstChild(); child; child = child->next) count += child->descendants + 1;
  descendants = count;
}

CTreeNode* CTreeNode::RecountAncestors() noexcept {
  CTreeNode* node = this;
  for (; node->parent; node = node->parent) node->parent->Recount();
  return node;
}

void CTreeNode::HandPlaceTo(CTreeNode* replacement) noexcept {
  replacement->parent = parent;
  replacement->previous = previous;
  replacement->next = next;
  if (previous) previous->next = replacement;
  if (next) next->previous = replacement;
  if (parent && parent->lastChild == this) parent->lastChild = replacement;
  parent = previous = next = nullptr;
}

void CTreeNode::SwapPositions(CTreeNode* other) noexcept {
  if (!other || other == this || bHasAncestor(other) || other->bHasAncestor(this)) return;
  CTreeNode mine, theirs;
  HandPlaceTo(&mine);
  other->HandPlaceTo(&theirs);
  mine.HandPlaceTo(other);
  theirs.HandPlaceTo(this);
  RecountAncestors();
  other->RecountAncestors();
}

void CTreeNode::Detach() noexcept {
  if (previous) previous->next = next;
  if (next) next->previous = previous;
  if (parent && parent->lastChild == this) parent->lastChild = previous;
  parent = previous = next = nullptr;
}

void CTreeNode::Unlink() noexcept {
  CTreeNode* const from = parent;
  CTreeNode* const sibling = previous ? previous : next;
  Detach();
  if (sibling) {
    sibling->RecountAncestors();
  } else if (from) {
    from->descendants = 0;
    from->RecountAncestors();
  }
}

void CTreeNode::Remove() noexcept {
  AddToAncestors(-(descendants + 1));
  Detach();
}

CTreeNode* CTreeNode::pFirstChild() const noexcept {
  CTreeNode* child = lastChild;
  while (child && child->previous) child = child->previous;
  return child;
}

CTreeNode* CTreeNode::pChildAt(int32_t n) const noexcept {
  if (n < 0) return nullptr;
  CTreeNode* child = pFirstChild();
  for (; child && n > 0; --n) child = child->next;
  return child;
}

int32_t CTreeNode::nRowOffsetOf(const CTreeNode* child) const noexcept {
  int32_t offset = 1;
  for (CTreeNode* each = pFirstChild(); each; each = each->next) {
    if (each == child) return offset;
    offset += each->descendants + 1;
  }
  return -1;
}

bool CTreeNode::bHasAncestor(const CTreeNode* node) const noexcept {
  for (const CTreeNode* up = parent; up; up = up->parent)
    if (up == node) return true;
  return false;
}

std::u16string CTreeNode::ChildText(const CTreeNode* child, bool byOwnText) const noexcept {
  if (byOwnText) return child->texts[0];
  if (!child->value) return {};
  CTypedValue text(*child->value);
  const char16_t* units = nullptr;
  if (text.nConvert(kTypeString, 0, nullptr) >= 100 || text.nGetTextW(&units) != 0 || !units) return {};
  return units;
}

int32_t CTreeNode::nFindChildByText(const char16_t* text, bool byOwnText) const noexcept {
  if (!text) return -1;
  int32_t offset = 1;
  for (CTreeNode* child = pFirstChild(); child; child = child->next) {
    if (nWideCompareNoCase(ChildText(child, byOwnText).c_str(), text) == 0) return offset;
    offset += child->descendants + 1;
  }
  return -1;
}

bool CTreeNode::bAllExpanded() const noexcept {
  std::vector<const CTreeNode*> pending{this};
  while (!pending.empty()) {
    const CTreeNode* node = pending.back();
    pending.pop_back();
    if (!node->lastChild) continue;
    if (!node->bExpanded()) return false;
    for (const CTreeNode* child = node->pFirstChild(); child; child = child->next) pending.push_back(child);
  }
  return true;
}

void CTreeNode::CollapseAll() noexcept { SetExpandedBelow(this, false); }

void CTreeNode::ExpandAll() noexcept { SetExpandedBelow(this, true); }

bool CTreeNode::bIsShown() const noexcept {
  for (const CTreeNode* up = parent; up; up = up->parent)
    if (!up->bExpanded()) return false;
  return true;
}
