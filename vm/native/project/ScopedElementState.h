#pragma once
// CScopedElementState: keeps what an element's state was before a change
// (its value and its current index with two words) and puts it back when the
// scope ends, on every exit path, unless it was put back before.
#include <cstdint>
#include <optional>

// The operations of the element whose state is kept.
class IElementStateOwner {
 public:
  // Puts a value back into the element.
  virtual void RestoreValue(uint32_t value) noexcept = 0;
  // Makes index the element's current index again, with its two words.
  virtual void RestoreIndex(int32_t index, uint32_t word1, uint32_t word2) noexcept = 0;
  // Whether the element has a pending change to apply.
  virtual bool bHasPendingChange() noexcept = 0;
  // Applies the pending change; false when it fails.
  virtual bool bApplyPendingChange() noexcept = 0;

 protected:
  ~IElementStateOwner() = default;
};

// Answers of CScopedElementState::nApply.
enum : int32_t { kStateApplyFailed = 0, kStateApplied = 1, kStateNothingToApply = 2 };

constexpr int32_t kNoIndex = -1;

class CScopedElementState {
 public:
  explicit CScopedElementState(IElementStateOwner& owner) noexcept : m_owner(owner) {}
  CScopedElementState(const CScopedElementState&) = delete;
  CScopedElementState& operator=(const CScopedElementState&) = delete;
  ~CScopedElementState() { Restore(); }

  void KeepValue(uint32_t value) noexcept { m_value = value; }
  void KeepIndex(int32_t index, uint32_t word1, uint32_t word2) noexcept;

  // When a value or an index is kept: the value put back, then the index
  // with its two words; nothing is kept afterwards.
  void Restore() noexcept;
  // The owner's pending change applied: kStateNothingToApply without one,
  // else kStateApplied or kStateApplyFailed.
  int32_t nApply() noexcept;

 private:
  IElementStateOwner& m_owner;
  uint32_t m_word1 = 0;
  uint32_t m_word2 = 0;
  std::optional<uint32_t> m_value;
  int32_t m_index = kNoIndex;
};
