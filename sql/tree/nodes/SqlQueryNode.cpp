/*
 * Keeps expression trees together: shared ownership by reference count, the walk over operands,
 * comparison, copying and the reading of truth values. A node holds one reference on each of its
 * two operands, and ReplaceOperand keeps that count right when an operand changes. NextChildSlot
 * defines the order of the walk, left then right, and the recursive methods build on it through
 * NextChild. There are two ways to copy: Clone copies both operands recursively, while Duplicate
 * goes through a map, so that a node already copied is shared and not copied again.
 */
#include "sql/tree/nodes/SqlQueryNode.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlCopyMap.h"

namespace sql {

CSqlQueryNode::CSqlQueryNode(int32_t op, CSqlQueryNode* left, CSqlQueryNode* right) noexcept
    : m_op(op), m_left(left), m_right(right) {
  if (m_left) m_left->AddRef();
  if (m_right) m_right->AddRef();
}

CSqlQueryNode::~CSqlQueryNode() {
  if (m_left) m_left->Release();
  if (m_right) m_right->Release();
}

int32_t CSqlQueryNode::Release() noexcept {
  // The count after the decrement is kept in a local, because another thread may delete the node
  // as soon as this reference is gone; no member may be read after this line unless the count
  // reached zero.
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) Destroy(this);
  return left;
}

namespace {
// This thread's nodes waiting to be deleted, and whether a deletion runs.
thread_local CSqlQueryNode* t_doomed = nullptr;
thread_local bool t_bDestroying = false;
}  // namespace

void CSqlQueryNode::Destroy(CSqlQueryNode* node) noexcept {
  // The destructor releases the operands, which can lead back here. Queuing them instead of
  // deleting them in place keeps the stack flat however deep the tree is, and the link inside the
  // node makes the queue free of allocation.
  if (t_bDestroying) {
    node->m_nextDoomed = t_doomed;
    t_doomed = node;
    return;
  }
  t_bDestroying = true;
  delete node;
  // The flag stays set during this loop, so operands freed by each delete join the same list. The
  // link is read before its node is deleted.
  while (CSqlQueryNode* next = t_doomed) {
    t_doomed = next->m_nextDoomed;
    delete next;
  }
  t_bDestroying = false;
}

void CSqlQueryNode::ReplaceOperand(CSqlQueryNode*& holder, CSqlQueryNode* replacement) noexcept {
  if (holder == replacement) return;
  // The new reference is taken before the old one is dropped, since the replacement may be an
  // operand of the old node and be kept alive by it alone.
  if (replacement) replacement->AddRef();
  CSqlQueryNode* old = holder;
  holder = replacement;
  if (old) old->Release();
}

const CTypedValue* CSqlQueryNode::GetValue(uintptr_t a, uintptr_t b) {
  FoldConstant(a, b);
  return GetValue();
}

CSqlQueryNode* CSqlQueryNode::NextChild(int32_t& iterator) noexcept {
  CSqlQueryNode** slot = NextChildSlot(iterator);
  return slot ? *slot : nullptr;
}

// The iterator must start at 0 and holds a position, not a pointer, so a caller may put another
// node into the returned slot and go on. With just a right operand, the first call returns that
// slot and leaves 2.
CSqlQueryNode** CSqlQueryNode::NextChildSlot(int32_t& iterator) noexcept {
  if (iterator == 0) {
    iterator = 1;
    if (m_left) return &m_left;
  }
  if (iterator == 1) {
    iterator = 2;
    if (m_right) return &m_right;
  }
  return nullptr;
}

bool CSqlQueryNode::IsSame(CSqlQueryNode& other) {
  if (m_op != other.m_op) return false;
  int32_t mine = 0, theirs = 0;
  for (;;) {
    CSqlQueryNode* a = NextChild(mine);
    CSqlQueryNode* b = other.NextChild(theirs);
    // Equal here means both are null: the two walks ended together.
    if (!a || !b) return a == b;
    if (!a->IsSame(*b)) return false;
  }
}

bool CSqlQueryNode::IsEquivalent(CSqlQueryNode& other) {
  if (IsSame(other)) return true;
  const bool bOrdered = m_op >= kOpEqualFirst && m_op <= kOpBetweenLast;
  return !bOrdered && m_op == other.m_op && m_left && m_right && other.m_left && other.m_right &&
         m_left->IsSame(*other.m_right) && m_right->IsSame(*other.m_left);
}

CSqlQueryNode* CSqlQueryNode::Clone(uintptr_t a, uintptr_t b) {
  CSqlQueryNode* left = m_left ? m_left->Clone(a, b) : nullptr;
  CSqlQueryNode* right = m_right ? m_right->Clone(a, 0) : nullptr;
  auto* copy = new CSqlQueryNode(m_op, left, right);
  CopyStateTo(*copy);
  // Rebuilds the source mask that CopyStateTo has just copied, now from the cloned operands.
  copy->PrepareRun();
  return copy;
}

void CSqlQueryNode::PrepareRun() {
  m_sources = 0;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) {
    child->PrepareRun();
    m_sources |= child->m_sources;
  }
}

void CSqlQueryNode::SetContext(CSqlCommand* command) noexcept {
  m_context = command;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->SetContext(command);
}

void CSqlQueryNode::CopyStateTo(CSqlQueryNode& target) const noexcept {
  target.m_context = m_context;
  target.m_sources = m_sources;
  target.m_itemType = m_itemType;
  target.m_precision = m_precision;
  target.m_scale = m_scale;
  target.m_location = m_location;
  target.m_endLocation = m_endLocation;
  constexpr uint8_t kCopiedA = kNodeRoot | kNodeConvertedValue;
  constexpr uint8_t kCopiedB = kNodeKeepOrder | kNodeNegated;
  target.m_flagsA = static_cast<uint8_t>((target.m_flagsA & ~kCopiedA) | (m_flagsA & kCopiedA));
  target.m_flagsB = static_cast<uint8_t>((target.m_flagsB & ~kCopiedB) | (m_flagsB & kCopiedB));
}

void CSqlQueryNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  // Registered before the operands are copied, so that a reference back to the source found below
  // resolves to this node. A failure here is outside the try and reaches DuplicateInto, which
  // deletes the copy.
  map.Register(&source, this);
  try {
    CopyStateFrom(source, map);
  } catch (...) {
    // what was copied stays
  }
}

void CSqlQueryNode::CopyStateFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  m_itemType = source.m_itemType;
  m_op = source.m_op;
  m_flagsA = source.m_flagsA;
  constexpr uint8_t kCopiedB = kNodeCollation | kNodeKeepOrder | kNodeNegated;
  // Just these three bits come from the source; the others keep this node's setting. m_context is
  // not copied here, unlike in CopyStateTo.
  m_flagsB = static_cast<uint8_t>((m_flagsB & ~kCopiedB) | (source.m_flagsB & kCopiedB));
  m_precision = source.m_precision;
  m_scale = source.m_scale;
  m_sources = source.m_sources;
  m_compareType = source.m_compareType;
  m_compareValueType = source.m_compareValueType;
  m_location = source.m_location;
  m_endLocation = source.m_endLocation;
  if (source.m_cached) SetCachedValue(*source.m_cached);
  CopyOperand(m_left, source.m_left, map);
  CopyOperand(m_right, source.m_right, map);
}

void CSqlQueryNode::CopyOperand(CSqlQueryNode*& holder, const CSqlQueryNode* operand, CSqlCopyMap& map) {
  if (!operand) return;
  auto* copy = static_cast<CSqlQueryNode*>(map.pFind(operand));
  ReplaceOperand(holder, copy ? copy : operand->Duplicate(map));
}

CSqlQueryNode* CSqlQueryNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlQueryNode, map);
}

CSqlQueryNode* CSqlQueryNode::DuplicateInto(CSqlQueryNode* empty, CSqlCopyMap& map) const noexcept {
  if (!empty) return nullptr;
  try {
    empty->CopyFrom(*this, map);
  } catch (...) {
    delete empty;
    return nullptr;
  }
  return empty;
}

// A node without operands counts as constant here.
bool CSqlQueryNode::IsConstant() {
  int32_t iterator = 0;
  while (CSqlQueryNode* operand = NextChild(iterator))
    if (!operand->IsConstant()) return false;
  return true;
}

void CSqlQueryNode::SetCachedValue(const CTypedValue& value) { m_cached = std::make_unique<CTypedValue>(value); }

// The return value tells null from known, and truth carries the answer: null gives false and 0, an
// integer 5 gives true and 5.
bool CSqlQueryNode::bReadTruth(const CTypedValue& value, int32_t* truth) noexcept {
  *truth = 0;
  if (value.bIsNull()) return false;
  switch (value.nLowType()) {
    case kTypeBoolean:
    case kTypeUInt32:
    case kTypeInt32:
      std::memcpy(truth, value.pData(), sizeof *truth);
      break;
    default:
      break;  // any other type counts as false
  }
  return true;
}

// Replaces the first match, left side first, and never root itself. The old node may be destroyed
// by this if the tree held its last reference.
bool ReplaceOperandInTree(CSqlQueryNode* root, CSqlQueryNode* old, CSqlQueryNode* replacement) noexcept {
  if (old == replacement) return true;
  if (!root) return false;
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = root->NextChildSlot(iterator)) {
    if (*slot == old) {
      CSqlQueryNode::ReplaceOperand(*slot, replacement);
      return true;
    }
    if (ReplaceOperandInTree(*slot, old, replacement)) return true;
  }
  return false;
}

// A node without operands has depth 1, so (a = b) AND c has depth 3. The node must not be null.
int32_t GetTreeDepth(CSqlQueryNode* node) noexcept {
  int32_t deepest = 0, iterator = 0;
  while (CSqlQueryNode* operand = node->NextChild(iterator)) deepest = std::max(deepest, GetTreeDepth(operand));
  return 1 + deepest;
}

void SetNullBoolean(CTypedValue& value) noexcept {
  value.SetBoolean(0);
  value.SetMarkerBits(kTypeNullBit);
}

}  // namespace sql
