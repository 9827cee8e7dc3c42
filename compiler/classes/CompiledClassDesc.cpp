/*
 * Builds a class or structure description as its bases and members are declared, then answers
 * lookups on it. Own members are laid out from offset 0 whatever the bases take, so placing a
 * member in an instance also needs the offset of its class's part, which bBaseClassOffset sums. A
 * description shares ownership of its bases, while a base keeps only plain pointers back to its
 * derived classes.
 */
#include "compiler/classes/CompiledClassDesc.h"

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "vm/types/classes/MemberAccess.h"

namespace {

constexpr uint32_t kMemberFlags = 2;

// The list holds its values through pointers, so each is cloned: members declared with the same
// list then have separate values.
AttributeValues CloneValues(const AttributeValues& values) {
  AttributeValues copy;
  copy.reserve(values.size());
  for (const auto& value : values) copy.push_back(value->pClone());
  return copy;
}

}  // namespace

CCompiledClassDesc::CCompiledClassDesc(std::u16string name) : m_name(std::move(name)) {
  m_derived.reserve(20);
}

// m_bases still holds the bases while this body runs, so each base is alive here. A base added
// twice lists this class twice, and the first erase removes both pointers.
CCompiledClassDesc::~CCompiledClassDesc() {
  for (const SClassBaseEntry& entry : m_bases) std::erase(entry.base->m_derived, this);
}

bool CCompiledClassDesc::bHasExtra(uint16_t) const noexcept { return false; }

void CCompiledClassDesc::WriteReference(const CCompiledClassDesc& desc, CBinaryStream& stream,
                                        IClassNameProvider* names) noexcept {
  stream.WriteInt32(1);
  try {
    stream.WriteStringRecord(names ? names->ClassName(desc) : desc.m_name);
  } catch (...) {
    stream.WriteStringRecord(u"");
  }
}

const char16_t* CCompiledClassDesc::pszGetDisplayName() {
  m_displayName = m_name;
  return m_displayName.c_str();
}

void CCompiledClassDesc::AddBaseClass(const std::shared_ptr<CCompiledClassDesc>& base, uint8_t flags,
                                      uint32_t offset) {
  base->m_derived.push_back(this);
  m_bases.push_back({base, offset, flags});
  // The base's size is taken as it stands now: members the base gains later do not enlarge this
  // class, so the base must be complete first.
  m_instanceSize += base->m_instanceSize;
  m_secondSize += base->m_instanceSize;
}

uint32_t CCompiledClassDesc::nDeclareDataMember(const std::u16string& key, const CCompiledType& type,
                                                const AttributeValues* attributeList) {
  m_state |= kMemberDeclared;
  const uint32_t size = nMachineStorageSize(type);
  SClassMemberEntry member{key, key, kMemberFlags, {}, type, m_memberOffset};
  if (attributeList) member.attributes = CloneValues(*attributeList);
  m_members.push_back(std::move(member));
  m_instanceSize += size;
  m_memberOffset += size;
  return size;
}

void CCompiledClassDesc::DeclareStructureMember(const std::u16string& key, const CCompiledType& type,
                                                const AttributeValues* attributeList, uint32_t size) {
  // Rounds up to a multiple of 4: size 5 gives 8, so after a member at offset 0 the next one lies
  // at 8. A size whose rounding would wrap stops at 4294967292.
  const uint32_t aligned = size > UINT32_MAX - 3 ? UINT32_MAX & ~3u : (size + 3) & ~3u;
  const uint32_t offset = m_memberOffset;
  nDeclareDataMember(key, type, attributeList);
  m_members.back().offset = offset;
  // Replaces the unrounded advance made by nDeclareDataMember; a sum past 32 bits stops at
  // UINT32_MAX instead of wrapping to a small offset.
  m_instanceSize = offset > UINT32_MAX - aligned ? UINT32_MAX : offset + aligned;
  m_memberOffset = m_instanceSize;
}

CCompiledClassDesc* pFindBaseByName(CCompiledClassDesc& desc, const std::u16string& key, uint8_t* access) noexcept {
  if (desc.Name() == key) return &desc;
  for (const SClassBaseEntry& entry : desc.Bases()) {
    // Each branch works on a copy, so a base searched in vain leaves the caller's flags unchanged.
    // The caller must set *access beforehand.
    uint8_t crossed = CombineBaseAccess(*access, entry.flags);
    if (CCompiledClassDesc* found = pFindBaseByName(*entry.base, key, &crossed)) {
      *access = crossed;
      return found;
    }
  }
  return nullptr;
}

namespace {

bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  return nCompareText(a.c_str(), b.c_str(), kTextUpperCase | kTextIgnoreAccents) == 0;
}

// The first entry of the list the class gives (then each of its bases, in
// order, depth first) whose name is the name.
template <typename Entry, typename List>
const Entry* pFindInClass(const CCompiledClassDesc& desc, const std::u16string& name, List list) noexcept {
  for (const Entry& entry : list(desc))
    if (bSameName(entry.name, name)) return &entry;
  for (const SClassBaseEntry& base : desc.Bases())
    if (const Entry* found = pFindInClass<Entry>(*base.base, name, list)) return found;
  return nullptr;
}

}  // namespace

const SClassMemberEntry* pFindClassMember(const CCompiledClassDesc& desc, const std::u16string& name) noexcept {
  // The list must come back by reference: the entry found is returned by address, and a copied
  // list would be gone by then.
  return pFindInClass<SClassMemberEntry>(desc, name, [](const CCompiledClassDesc& c) -> const auto& {
    return c.Members();
  });
}

bool bHasClassMethod(const CCompiledClassDesc& desc, const std::u16string& name) noexcept {
  return pFindInClass<SClassMethodEntry>(desc, name, [](const CCompiledClassDesc& c) -> const auto& {
    return c.methods;
  }) != nullptr;
}

bool bBaseClassOffset(const CCompiledClassDesc& desc, const CCompiledClassDesc& base, uint32_t* offset) noexcept {
  if (&desc == &base) {
    *offset = 0;
    return true;
  }
  for (const SClassBaseEntry& entry : desc.Bases()) {
    uint32_t inner = 0;
    // If the wanted base lies at 8 in a middle class that itself lies at 16, inner is 8 and the
    // answer 24. Without a match *offset is not written.
    if (bBaseClassOffset(*entry.base, base, &inner)) {
      *offset = entry.offset + inner;
      return true;
    }
  }
  return false;
}
