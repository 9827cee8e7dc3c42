#include "vm/code/project/ElementTypeHolder.h"

#include <new>

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint32_t kHolderFormat = 2;

}  // namespace

void ReleaseVmObject(CElementTypeHolder* holder) noexcept {
  if (holder && holder->m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete holder;
}

uint32_t CElementTypeHolder::nVariableKind() const noexcept {
  switch (m_kind) {
    case 1: return 14;
    case 2: return 12;
    default: return 13;
  }
}

CElementTypeHolder* CElementTypeHolder::pClone() const noexcept {
  auto* copy = new (std::nothrow) CElementTypeHolder(m_kind);
  if (!copy) return nullptr;
  copy->m_type.Assign(m_type);
  copy->m_attributes = m_attributes;
  return copy;
}

CElementTypeHolder* pReadElementTypeHolder(CBinaryStream& stream, uint32_t flags,
                                           IValueTypeContext* context) noexcept {
  const int64_t end = stream.nReadInt32Checked(nullptr);
  if (end < 0) return nullptr;
  const auto blockEnd = static_cast<uint32_t>(end);
  auto fits = [&](uint32_t bytes) { return stream.nPosition() + uint64_t{bytes} <= blockEnd; };
  CElementTypeHolder* holder = nullptr;
  if (fits(8)) {
    const uint32_t kind = stream.ReadInt32();
    if (kind >= 1 && kind <= 3) holder = new (std::nothrow) CElementTypeHolder(kind);
  }
  if (holder) {
    const uint32_t format = stream.ReadInt32();
    bool read = holder->m_type.bRead(stream, flags, context, nullptr) && fits(4);
    if (read) holder->m_word = stream.ReadInt32();
    if (read && format >= 2) {
      holder->m_attributes.resize(blockEnd - stream.nPosition());
      read = holder->m_attributes.empty() ||
             stream.ReadBytes(holder->m_attributes.data(), static_cast<uint32_t>(holder->m_attributes.size()));
    }
    read = read && stream.nPosition() <= blockEnd;
    if (!read) {
      ReleaseVmObject(holder);
      holder = nullptr;
    }
  }
  stream.bSetPosition(blockEnd);
  return holder;
}

bool CElementTypeHolder::Write(CBinaryStream& stream, uint32_t options, IValueTypeContext* context) const noexcept {
  const uint32_t block = stream.nBeginSizedBlock();
  bool written = stream.WriteInt32(m_kind) && stream.WriteInt32(kHolderFormat) &&
                 m_type.Write(stream, options, context) && stream.WriteInt32(m_word);
  if (written && !m_attributes.empty())
    written = stream.WriteBytes(m_attributes.data(), static_cast<uint32_t>(m_attributes.size()));
  stream.nEndSizedBlock(block);
  return written;
}
