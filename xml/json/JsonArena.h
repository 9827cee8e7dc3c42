#pragma once
// Memory for the nodes of one parsed document: taken from the heap in large
// chunks, handed out in order and freed all together once the last node
// placed in it is gone. Each node keeps its own reference count; a node
// ending only gives its place back to the arena.
#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

class CJsonArena {
 public:
  // A fresh arena held once by its creator; null when memory runs out.
  static CJsonArena* pCreate() noexcept { return new (std::nothrow) CJsonArena; }
  // Drops one hold (the creator's or a node's); the last frees the chunks.
  void Release() noexcept;

  // A node constructed in the arena, or on the heap when arena is null;
  // null when memory runs out. The node's class befriends CJsonArena.
  template <typename Node>
  static Node* pNew(CJsonArena* arena) noexcept {
    void* memory = arena ? arena->pAllocate(sizeof(Node)) : ::operator new(sizeof(Node), std::nothrow);
    return memory ? new (memory) Node(arena) : nullptr;
  }
  // Ends a node made by pNew.
  template <typename Node>
  static void Delete(Node* node, CJsonArena* arena) noexcept {
    node->~Node();
    if (arena) arena->Release();
    else ::operator delete(node);
  }

 private:
  CJsonArena() = default;
  ~CJsonArena();
  // Room for one more node (one more hold); called by the parsing thread only.
  void* pAllocate(size_t size) noexcept;

  std::atomic<int32_t> m_nHolds{1};
  std::vector<char*> m_chunks;
  char* m_pNext = nullptr;
  size_t m_nLeft = 0;
};
