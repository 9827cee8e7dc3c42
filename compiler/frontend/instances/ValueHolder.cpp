/*
 * Lets callers that walk a parsed tree create typed values and read or replace those attached to
 * its nodes. A node's value sits in its leaf record, which each access looks up through the
 * scanner's pools, so the holder is usable only while its scanner lives. Values made on their own
 * are listed in the holder, with one reference each, until the holder is destroyed. Values made
 * for a node are stored in its leaf and do not enter that list.
 */
#include "compiler/frontend/instances/ValueHolder.h"

#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/tree/TreeBuilders.h"

// Gives back the one reference that pNewValue took on each listed value. A value that someone else
// still holds a reference on is not ended by this.
CValueHolder::~CValueHolder() {
  for (CAny* value : m_made) ReleaseValue(value);
}

// Makes an empty value and keeps it in the list, so the caller need not release it. The reference
// counted here is the holder's own; a caller that wants the value to outlast the holder must take
// another. Answers null when memory is short.
CAny* CValueHolder::pNewValue() noexcept {
  CAny* value = ::pNewValue(kTypeEmpty);
  if (!value) return nullptr;
  // Taken before the value is listed, so each entry of m_made has a reference behind it for the
  // destructor to release.
  ++value->nRefCount;
  try {
    // The list may have to grow and can then throw. This has to be caught here, because the method
    // is noexcept and an escaping exception would end the program.
    m_made.push_back(value);
  } catch (const std::bad_alloc&) {
    // The value did not get into the list, so the destructor would never see it; its reference is
    // given back now.
    ReleaseValue(value);
    return nullptr;
  }
  return value;
}

// Does nothing when no leaf can be had for the node, and the caller is not told. A caller that
// needs to know can ask pNodeRecord first.
void CValueHolder::SetNodeValue(CNod* node, CAny* value) noexcept {
  if (CLeaf* leaf = pLeafOf(m_scanner.pools, node)) SetLeafValue(leaf, value);
}

// Reading can change the tree: a node without a value gets an empty one, which stays in its leaf,
// so a later call finds that same value. Null is answered when the node has no leaf.
CAny* CValueHolder::pNodeValue(CNod* node) noexcept {
  CLeaf* leaf = pLeafOf(m_scanner.pools, node);
  if (!leaf) return nullptr;
  // The leading :: calls the free function that takes a type. The member of the same name hides it
  // inside the class, and would also enter the value in m_made, though here the leaf is to hold
  // it.
  if (!leaf->value) SetLeafValue(leaf, ::pNewValue(kTypeEmpty));
  // Read from the leaf again, because the line above may just have set it.
  return leaf->value;
}

CLeaf* CValueHolder::pNodeRecord(CNod* node) noexcept { return pLeafOf(m_scanner.pools, node); }

// The :: reaches the free function of the same name, which also needs the scanner; the member only
// adds that argument.
int32_t CValueHolder::bRewriteAssignment(CNod* node) noexcept { return ::bRewriteAssignment(m_scanner, node); }
