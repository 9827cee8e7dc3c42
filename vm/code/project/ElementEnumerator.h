#pragma once
// An item list over a source that can enumerate and read project elements:
// each item is an element of a container (read by that container), an
// element the source reads itself, or bytes held by the item.
#include <cstdint>
#include <vector>

class CBinaryStream;
class CElementEnumerator;
class CLibraryContainer;
struct CLibraryElement;

class IEnumerableElementSource {
 public:
  // Appends the items of (value, selector) to the enumerator.
  virtual void Enumerate(uint32_t value, uint32_t selector, CElementEnumerator& items) noexcept = 0;
  // Reads an element that has no owning container.
  virtual bool bReadElement(CLibraryElement* element, uint32_t selector, CBinaryStream& buffer) noexcept = 0;

 protected:
  ~IEnumerableElementSource() = default;
};

// The operations, in table order.
class IElementEnumerator {
 public:
  virtual void Destroy() noexcept = 0;
  // Empties the list, asks the source again and answers the item count.
  virtual uint32_t nRefill(uint32_t value) noexcept = 0;
  virtual bool bReadItem(uint32_t index, CBinaryStream& buffer) noexcept = 0;
  virtual uint32_t nAnswerOne() noexcept = 0;

 protected:
  ~IElementEnumerator() = default;
};

struct SEnumeratedItem {
  CLibraryContainer* container = nullptr;  // owning container, or none
  CLibraryElement* element = nullptr;      // or none: the bytes are the item
  uint32_t value = 0;
  std::vector<uint8_t> bytes;
};

class CElementEnumerator final : public IElementEnumerator {
 public:
  CElementEnumerator(IEnumerableElementSource* source, uint32_t selector) noexcept
      : m_source(source), m_selector(selector) {}

  void Destroy() noexcept override;
  uint32_t nRefill(uint32_t value) noexcept override;
  bool bReadItem(uint32_t index, CBinaryStream& buffer) noexcept override;
  uint32_t nAnswerOne() noexcept override { return 1; }

  // The record maker shared by every source; false without memory.
  bool bAddItem(CLibraryContainer* container, CLibraryElement* element, uint32_t value,
                const uint8_t* bytes = nullptr, uint32_t size = 0) noexcept;
  uint32_t nCount() const noexcept { return static_cast<uint32_t>(m_items.size()); }
  const SEnumeratedItem& Item(uint32_t index) const noexcept { return m_items[index]; }
  uint32_t nSelector() const noexcept { return m_selector; }

 private:
  IEnumerableElementSource* m_source;
  uint32_t m_selector;
  std::vector<SEnumeratedItem> m_items;
};

// A new enumerator (destroyed through Destroy); null without memory.
CElementEnumerator* pNewElementEnumerator(IEnumerableElementSource* source, uint32_t selector) noexcept;
