#pragma once
// The element type holder that a container value type (code 113) carries in
// compiled code: the kind of container, the element's value type, one word
// and the element's attribute list. Reference-counted; read from and
// written to a sized block.
#include <atomic>
#include <cstdint>
#include <vector>

#include "vm/types/valuetypes/ValueType.h"

class CBinaryStream;
class IValueTypeContext;

class CElementTypeHolder {
 public:
  // Kinds 1, 2 and 3 describe the containers of variable kinds 14, 12 and 13.
  explicit CElementTypeHolder(uint32_t kind) noexcept : m_kind(kind) {}
  CElementTypeHolder(const CElementTypeHolder&) = delete;
  CElementTypeHolder& operator=(const CElementTypeHolder&) = delete;

  friend CElementTypeHolder* pReadElementTypeHolder(CBinaryStream& stream, uint32_t flags,
                                                    IValueTypeContext* context) noexcept;
  // Writes the block in format 2.
  bool Write(CBinaryStream& stream, uint32_t options, IValueTypeContext* context) const noexcept;

  void AddRef() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
  // One reference less; the holder is destroyed at 0.
  friend void ReleaseVmObject(CElementTypeHolder* holder) noexcept;
  // A new holder (count 1) of the same kind with a copy of the value type
  // and of the attribute list; its word is 0.
  CElementTypeHolder* pClone() const noexcept;
  // Two holders are equal when their value types are.
  bool bEqual(const CElementTypeHolder& other) const noexcept { return m_type.bEqual(other.m_type); }
  uint32_t nVariableKind() const noexcept;

  uint32_t nKind() const noexcept { return m_kind; }
  CValueType& Type() noexcept { return m_type; }
  uint32_t nWord() const noexcept { return m_word; }
  void SetWord(uint32_t word) noexcept { m_word = word; }
  // The attribute list as stored (its reader belongs to the code's records).
  std::vector<uint8_t>& Attributes() noexcept { return m_attributes; }
  int32_t nRefCount() const noexcept { return m_count.load(std::memory_order_relaxed); }

 private:
  ~CElementTypeHolder() { m_type.Release(); }

  std::atomic<int32_t> m_count{1};
  uint32_t m_kind;
  CValueType m_type;
  uint32_t m_word = 0;
  std::vector<uint8_t> m_attributes;
};

// The holder of the sized block at the cursor (count 1), or null for a kind
// other than 1 to 3 or a block that does not read; the cursor is at the
// block's end whenever its size was readable.
CElementTypeHolder* pReadElementTypeHolder(CBinaryStream& stream, uint32_t flags, IValueTypeContext* context) noexcept;
void ReleaseVmObject(CElementTypeHolder* holder) noexcept;
