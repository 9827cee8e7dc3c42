#pragma once
// Doubly linked list of fixed-size elements with a current position.
#include <cstdint>

class CLinkedList {
public:
  explicit CLinkedList(uint32_t elementSize) : m_elementSize(elementSize) {}
  CLinkedList(const CLinkedList&) = delete;
  CLinkedList& operator=(const CLinkedList&) = delete;
  ~CLinkedList() { RemoveAll(); }

  // Copies the element into a new node before or after the current one;
  // the new node becomes current. False when memory runs out.
  bool bInsert(const void* element, bool before);
  // Frees the current node; the previous one (or the new head) becomes current.
  void RemoveCurrent();
  void MoveNext();
  // Moves to the successor and returns its element; null at the end.
  void* pNext();
  // Moves to index (which must lie within the list) by the shortest walk.
  void* pSeek(int32_t index);
  void RemoveAll();

  void* pCurrent() const;
  // Steps back to the previous node and returns its element; null, nothing
  // changed, at the head or on an empty list.
  void* pPrev();
  void* pHead() const;
  // The element after the given one (an element of this list), without
  // moving the current position; null after the tail.
  void* pFollowing(const void* element) const;
  int32_t nCount() const { return m_count; }
  int32_t nIndex() const { return m_index; }

private:
  struct Node {
    Node* next;
    Node* previous;
  };
  static void* pElementOf(Node* node) { return node ? reinterpret_cast<uint8_t*>(node) + sizeof(Node) : nullptr; }

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  Node* m_current = nullptr;
  uint32_t m_elementSize;
  int32_t m_count = 0;
  int32_t m_index = -1;
};
