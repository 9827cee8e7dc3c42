/*
 * Splices nodes into and out of a ring without null checks, as unlinked nodes point to themselves.
 */
#include "common/containers/LinkedRing.h"

void CRingNode::InsertAfter(CRingNode* position) {
  m_previous = position;
  m_next = position->m_next;
  // Must run while position->m_next still names the old successor.
  position->m_next->m_previous = this;
  position->m_next = this;
}

void CRingNode::Unlink() {
  m_previous->m_next = m_next;
  m_next->m_previous = m_previous;
  // Linking to itself lets the destructor call Unlink again without touching the former
  // neighbours.
  m_previous = m_next = this;
}

void DeleteAllLinked(CRingNode* head) {
  while (!head->bIsEmptyHead()) delete head->pNext();
}
