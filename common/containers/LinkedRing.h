#pragma once
// Intrusive circular list: each element derives from CRingNode and unlinks
// itself when destroyed; a list head is a node that links to itself when
// the list is empty.
class CRingNode {
public:
  CRingNode() = default;
  CRingNode(const CRingNode&) = delete;
  CRingNode& operator=(const CRingNode&) = delete;
  virtual ~CRingNode() { Unlink(); }

  // Links this node (unlinked) right after position.
  void InsertAfter(CRingNode* position);
  void Unlink();
  CRingNode* pNext() const { return m_next; }
  bool bIsEmptyHead() const { return m_next == this; }

private:
  CRingNode* m_previous = this;
  CRingNode* m_next = this;  // from a head: the first element
};

// Destroys the first element of the list again and again until the head
// links to itself.
void DeleteAllLinked(CRingNode* head);
