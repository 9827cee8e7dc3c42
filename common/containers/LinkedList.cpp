/*
 * Keeps each element in the same malloc block as its node, straight after the two links, so an
 * element pointer and its node differ by sizeof(Node). Inserting, removing and seeking all work
 * around a current node and keep its index in step with it. MoveNext can step past the tail, which
 * leaves no current node in a filled list; bInsert and pSeek allow for that state.
 */
#include "common/containers/LinkedList.h"

#include <cstdlib>
#include <cstring>

bool CLinkedList::bInsert(const void* element, bool before) {
  auto* node = static_cast<Node*>(malloc(sizeof(Node) + m_elementSize));
  if (!node) return false;
  memcpy(pElementOf(node), element, m_elementSize);
  if (!m_current) {
    // Reached after MoveNext has stepped off the tail. In a list of three, the index goes back to
    // 2 here and the insertion below raises it to 3, the place of the new tail.
    if (m_head) {
      // No current node in a non-empty list: append at the tail.
      m_current = m_tail;
      m_index = m_count - 1;
      before = false;
    } else {
      node->next = node->previous = nullptr;
      m_head = m_tail = m_current = node;
      m_index = 0;
      m_count = 1;
      return true;
    }
  }
  // The new node takes over the current node's place, so m_index stays as it is; inserting after
  // the current node raises it by one.
  if (before) {
    node->next = m_current;
    node->previous = m_current->previous;
    if (m_current->previous) m_current->previous->next = node;
    else m_head = node;
    m_current->previous = node;
  } else {
    node->previous = m_current;
    node->next = m_current->next;
    if (m_current->next) m_current->next->previous = node;
    else m_tail = node;
    m_current->next = node;
    ++m_index;
  }
  m_current = node;
  ++m_count;
  return true;
}

void CLinkedList::RemoveCurrent() {
  Node* node = m_current;
  if (!node) return;
  if (node->previous) node->previous->next = node->next;
  else m_head = node->next;
  if (node->next) node->next->previous = node->previous;
  else m_tail = node->previous;
  // Removing index 2 makes index 1 current. Removing the head leaves index 0, or -1 once the count
  // reaches zero.
  if (node->previous) {
    m_current = node->previous;
    --m_index;
  } else {
    m_current = m_head;  // the new head keeps the index
  }
  free(node);
  if (--m_count == 0) m_index = -1;
}

void CLinkedList::MoveNext() {
  if (!m_current) return;
  // Stepping off the tail leaves m_current null and m_index equal to m_count, unlike pNext, which
  // stays on the tail.
  m_current = m_current->next;
  ++m_index;
}

void* CLinkedList::pNext() {
  if (!m_current || !m_current->next) return nullptr;
  m_current = m_current->next;
  ++m_index;
  return pElementOf(m_current);
}

void* CLinkedList::pSeek(int32_t index) {
  if (!m_head || index < 0 || index >= m_count) return nullptr;
  int32_t fromTail = m_count - 1 - index;
  // Without a current node the distance is m_count, which is larger than the other two can be, so
  // the null node is not chosen as a start. With ten elements and the current one at 6, index 7 is
  // 7 steps from the head, 2 from the tail and 1 from the current node.
  int32_t fromCurrent = m_current ? (index > m_index ? index - m_index : m_index - index) : m_count;
  Node* node;
  int32_t at;
  if (index < fromTail && index < fromCurrent) node = m_head, at = 0;
  else if (fromTail <= fromCurrent) node = m_tail, at = m_count - 1;
  else node = m_current, at = m_index;
  for (; at < index; ++at) node = node->next;
  for (; at > index; --at) node = node->previous;
  m_current = node;
  m_index = index;
  return pElementOf(node);
}

void CLinkedList::RemoveAll() {
  for (Node* node = m_head; node;) {
    Node* next = node->next;
    free(node);
    node = next;
  }
  m_head = m_tail = m_current = nullptr;
  m_count = 0;
  m_index = -1;
}

void* CLinkedList::pCurrent() const { return pElementOf(m_current); }
void* CLinkedList::pHead() const { return pElementOf(m_head); }

// The node is found by stepping back over its links, so the pointer must be one this list gave
// out, not a copy of the element.
void* CLinkedList::pFollowing(const void* element) const {
  auto* node = reinterpret_cast<const Node*>(static_cast<const uint8_t*>(element) - sizeof(Node));
  return pElementOf(node->next);
}

void* CLinkedList::pPrev() {
  if (!m_current || !m_current->previous) return nullptr;
  m_current = m_current->previous;
  --m_index;
  return pElementOf(m_current);
}
