#pragma once
// CManagedFrame: the values of one managed operation as the host sees them:
// argument entries bound to the top slots of the evaluation stack (entry 0
// the deepest, index -1 the slot just under the arguments, or the free slot
// above the top for a frame bound to no arguments), the texts handed to the
// host in their host form (a 32-bit byte length, the UTF-16 text and a zero)
// and the one buffer that text results are written into.
#include <cstdint>
#include <memory>
#include <vector>

class CExecContext;
struct CStackEntry;

class CManagedFrame {
 public:
  CManagedFrame() noexcept = default;
  ~CManagedFrame();
  CManagedFrame(const CManagedFrame&) = delete;
  CManagedFrame& operator=(const CManagedFrame&) = delete;

  // Binds to the context's top n slots (n = -1: no entries).
  bool bBind(CExecContext* pContext, int32_t nArguments) noexcept;
  // The slot of an entry, -1 for the slot under the arguments; null out of
  // range or unbound.
  CStackEntry* pSlot(int32_t nIndex) const noexcept;
  int32_t nArguments() const noexcept { return m_nArguments; }
  CExecContext* pContext() const noexcept { return m_pContext; }

  // Replaces an argument's slot by a new empty slot the frame owns (the
  // value copy of a language object); null out of range or without memory.
  CStackEntry* pReplaceByCopy(int32_t nIndex) noexcept;
  // The slot an argument had before pReplaceByCopy, or null.
  CStackEntry* pOriginalSlot(int32_t nIndex) const noexcept;

  // A host text kept until the frame ends (a null text is the empty one);
  // null when memory runs out.
  const char16_t* pHostText(const char16_t* pszText) noexcept;
  // Writes a text result into the frame's buffer (at least 100 bytes,
  // grown for longer texts): valid until the next text result.
  const char16_t* pResultText(const char16_t* pszText) noexcept;

 private:
  struct SEntry {
    CStackEntry* pSlot = nullptr;
    CStackEntry* pOriginal = nullptr;  // with an owned copy: the slot it stands for
    bool bOwnedCopy = false;
  };
  static std::unique_ptr<uint8_t[]> MakeHostText(const char16_t* pszText, size_t nMinimumBytes, size_t* pnCapacity);

  std::vector<std::unique_ptr<uint8_t[]>> m_texts;
  CExecContext* m_pContext = nullptr;
  CStackEntry* m_pTop = nullptr;
  int32_t m_nArguments = -1;
  std::vector<SEntry> m_entries;
  std::unique_ptr<uint8_t[]> m_result;
  size_t m_nResultCapacity = 0;
};

// The byte length word of a host text.
uint32_t nHostTextBytes(const char16_t* pHostText) noexcept;
