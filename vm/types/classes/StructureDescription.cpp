#include "vm/types/classes/StructureDescription.h"

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/classes/Instance.h"

namespace {

constexpr uint8_t kPublicMember = 0x02;
// The least a member takes in the stream: an empty name and a code.
constexpr uint32_t kLeastMemberBytes = 3;

uint64_t nAligned(uint32_t nSize) noexcept { return (uint64_t(nSize) + 3) & ~uint64_t(3); }

}  // namespace

bool CStructureDescription::bAddMember(std::u16string name, const CValueType& type) noexcept {
  // The members' total must stay within what an instance block can hold.
  const uint64_t nGrown = m_nInstanceSize + nAligned(type.nStorageSize());
  if (nGrown > kMaxInstanceDataSize) return false;
  try {
    auto pEntry = std::make_unique<CVariableEntry>(this, std::move(name), kPublicMember);
    pEntry->nOffset = m_nInstanceSize;
    m_variables.push_back(pEntry.get());
    pEntry->type.Assign(type);
    NoteMembersChanged();
    m_nInstanceSize = uint32_t(nGrown);
    pEntry.release();
    return true;
  } catch (...) {
    return false;
  }
}

bool CStructureDescription::Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  if (!stream.WriteStringRecord(Name()) || !stream.WriteInt32(uint32_t(m_variables.size()))) return false;
  for (CVariableEntry* pEntry : m_variables)
    if (!stream.WriteStringRecord(pEntry->name) || !pEntry->type.Write(stream, nOptions, pContext)) return false;
  return true;
}

bool CStructureDescription::bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  Clear();
  m_nInstanceSize = 0;
  bool bRead = false;
  try {
    bRead = bReadMembers(stream, nOptions, pContext);
  } catch (...) {
  }
  if (!bRead) {
    Clear();
    m_nInstanceSize = 0;
  }
  return bRead;
}

bool CStructureDescription::bReadMembers(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) {
  std::u16string name;
  uint32_t nCount = 0;
  if (!bReadStreamName(stream, &name)) return false;
  SetName(std::move(name));
  if (!bReadStreamWord(stream, &nCount) || nCount > (stream.nSize() - stream.nPosition()) / kLeastMemberBytes)
    return false;
  for (uint32_t i = 0; i < nCount; ++i) {
    std::u16string member;
    CValueType type;
    if (!bReadStreamName(stream, &member)) return false;
    const bool bTyped = type.bRead(stream, nOptions, pContext, nullptr);
    const bool bAdded = bTyped && bAddMember(std::move(member), type);
    type.Release();
    if (!bAdded) return false;
  }
  return true;
}
