#include "vm/code/project/ElementEnumerator.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/LibraryContainer.h"

namespace {
constexpr size_t kFirstGrowth = 10;
constexpr size_t kNextGrowth = 30;
}  // namespace

CElementEnumerator* pNewElementEnumerator(IEnumerableElementSource* source, uint32_t selector) noexcept {
  return new (std::nothrow) CElementEnumerator(source, selector);
}

void CElementEnumerator::Destroy() noexcept { delete this; }

uint32_t CElementEnumerator::nRefill(uint32_t value) noexcept {
  m_items.clear();
  if (m_source) m_source->Enumerate(value, m_selector, *this);
  return nCount();
}

bool CElementEnumerator::bAddItem(CLibraryContainer* container, CLibraryElement* element, uint32_t value,
                                  const uint8_t* bytes, uint32_t size) noexcept {
  try {
    if (m_items.size() == m_items.capacity())
      m_items.reserve(m_items.empty() ? kFirstGrowth : m_items.capacity() + kNextGrowth);
    SEnumeratedItem item;
    item.container = container;
    item.element = element;
    item.value = value;
    if (bytes && size) item.bytes.assign(bytes, bytes + size);
    m_items.push_back(std::move(item));
    return true;
  } catch (...) {
    return false;
  }
}

bool CElementEnumerator::bReadItem(uint32_t index, CBinaryStream& buffer) noexcept {
  if (index >= m_items.size()) return false;
  SEnumeratedItem& item = m_items[index];
  if (item.element) {
    if (item.container) return item.container->bReadMainPart(item.element, buffer, m_selector, nullptr);
    return m_source && m_source->bReadElement(item.element, m_selector, buffer);
  }
  buffer.Clear();
  const uint32_t size = static_cast<uint32_t>(item.bytes.size());
  if (size && !buffer.WriteBytes(item.bytes.data(), size)) return false;
  buffer.bSetPosition(0);
  return true;
}
