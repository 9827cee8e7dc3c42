#pragma once
// Registries of live objects whose addresses travel in window messages: the
// owner-drawn items (item data of WM_DRAWITEM and WM_MEASUREITEM) and the
// requests of the library's private cross-thread messages. A handler acts
// on an address only when it is registered, so a word that any sender can
// put in a message is never taken as a pointer on trust.
#include <cstdint>
#include <mutex>
#include <unordered_set>

class CLiveRegistry {
 public:
  void Add(const void* object) noexcept;
  void Remove(const void* object) noexcept;
  bool bContains(uintptr_t address) const noexcept;
  size_t nCount() const noexcept;

 private:
  mutable std::mutex lock_;
  std::unordered_set<uintptr_t> live_;
};

// An item drawn by its owner: a menu option and the like.
class IOwnerDrawnItem {
 public:
  virtual void Draw(uint32_t dc, const int32_t rect[4], bool selected) noexcept = 0;
  virtual void Measure(uint32_t* width, uint32_t* height) noexcept = 0;

 protected:
  ~IOwnerDrawnItem() = default;
};

// Items register themselves while they live.
CLiveRegistry& LiveOwnerDrawnItems() noexcept;
// The item of a message's item data, or null when no such item lives.
IOwnerDrawnItem* pLiveOwnerDrawnItem(uint32_t itemData) noexcept;
// Requests of the library's private messages, while they are being served.
CLiveRegistry& LivePrivateRequests() noexcept;
