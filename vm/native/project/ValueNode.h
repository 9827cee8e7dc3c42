#pragma once
// CValueNode: a counted node holding a value's text and its words (a link
// word, two words and the value's type). Nodes are kept in the calling
// thread's pool of value nodes (the heap once that pool is gone), so that
// making and dropping many of them costs no allocation.
#include <cstdint>

#include "common/strings/CRefString.h"

class CValueNode {
 public:
  // Release flag: the block goes back to the thread's pool while it holds
  // fewer than its limit (else, and without the flag, it is freed).
  static constexpr uint32_t kReleaseToPool = 0x1;

  // A node with one reference: the source's words copied, a reference
  // taken on its text. Null when no memory is left.
  static CValueNode* pCreate(const CValueNode& source) noexcept;
  // Drops the reference; at the last one the text and the node go.
  static void Release(CValueNode* pNode, uint32_t nFlags) noexcept;

  CValueNode() noexcept = default;
  CValueNode(uint32_t nLink, uint32_t nWord1, const CRefString& text, uint32_t nWord2, uint32_t nType) noexcept
      : m_nLink(nLink), m_nWord1(nWord1), m_text(text), m_nWord2(nWord2), m_nType(nType) {}
  CValueNode(const CValueNode&) = delete;
  CValueNode& operator=(const CValueNode&) = delete;

  int32_t nRefCount() const noexcept { return m_nRefs; }
  uint32_t nLink() const noexcept { return m_nLink; }
  uint32_t nWord1() const noexcept { return m_nWord1; }
  const CRefString& Text() const noexcept { return m_text; }
  uint32_t nWord2() const noexcept { return m_nWord2; }
  uint32_t nType() const noexcept { return m_nType; }

 private:
  int32_t m_nRefs = 1;
  uint32_t m_nLink = 0;
  uint32_t m_nWord1 = 0;
  CRefString m_text;
  uint32_t m_nWord2 = 0;
  uint32_t m_nType = 0;
};
