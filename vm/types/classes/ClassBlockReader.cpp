// Reading a class block of compiled code (versions 81 to 95) into a class
// description: header, bases, member variables, methods, constants and
// properties, each in a tagged sub-block. Sizes and offsets are stored for
// up to eight memory layouts; the running device's variant is kept.
#include <array>
#include <cstdint>
#include <string>

#include "common/text/CodePages.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"

namespace {

// Each sub-block opens with its tag, and bTag accepts no other value, so a sub-block without
// entries still needs its tag and a count of 0.
constexpr uint16_t kClassTag = 0xA1C1;
constexpr uint16_t kHeaderTag = 0xA2C1;
constexpr uint16_t kBasesTag = 0xA3C1;
constexpr uint16_t kVariablesTag = 0xA4C1;
constexpr uint16_t kConstantsTag = 0xA5C1;
constexpr uint16_t kMethodsTag = 0xA6C1;
constexpr uint16_t kPropertiesTag = 0xA7C1;
constexpr uint16_t kEndTag = 0x1C1A;
constexpr uint16_t kOldestVersion = 81;
// Compared with the reader version a block asks for, not with the block's own version.
constexpr uint16_t kNewestReader = 95;
constexpr uint32_t kOverloadRecordSize = 16;
constexpr size_t kStackNameLength = 512;

using CLayout = std::array<uint32_t, 8>;

// Reads one block front to back in a single pass and writes straight into the description. A short
// read, a wrong tag or a failed allocation ends the read with false, and entries listed by then
// stay in the description. The version decides which fields exist, so it is read before any part.
// One reader serves one block.
class CClassBlockReader {
 public:
  CClassBlockReader(CClassDescription& description, CBinaryStream& stream, uint32_t flags) noexcept
      : m_d(description), m_s(stream), m_flags(flags), m_ctx(description.pReaderContext()) {
    // The mask keeps the variant a valid index into the eight entries of a CLayout; without a
    // context variant 0 is used.
    m_variant = m_ctx ? (m_ctx->nLayoutVariant() & 7) : 0;
  }

  bool bRead() noexcept;

 private:
  // In these readers the length test comes first, so on failure the target keeps its old value and
  // the stream does not move.
  bool bU8(uint8_t& v) noexcept { return bFixed(1) && ((v = m_s.ReadByte()), true); }
  bool bU16(uint16_t& v) noexcept { return bFixed(2) && ((v = m_s.ReadInt16()), true); }
  bool bU32(uint32_t& v) noexcept { return bFixed(4) && ((v = m_s.ReadInt32()), true); }
  bool bU64(uint64_t& v) noexcept { return bFixed(8) && ((v = m_s.ReadInt64()), true); }
  bool bFixed(uint32_t n) const noexcept { return m_s.nRemaining() >= n; }
  bool bSkip(uint32_t n) noexcept { return bFixed(n) && m_s.bSetPosition(m_s.nPosition() + n); }
  bool bTag(uint16_t tag) noexcept {
    uint16_t v = 0;
    return bU16(v) && v == tag;
  }
  // An end offset: fewer than 4 bytes left read as 0.
  uint32_t nEndOffset() noexcept {
    uint8_t b[4] = {};
    // The 0 makes bSeekEnd fail later, because the position is already past the start of the
    // stream.
    if (m_s.nReadUpTo4(b) != 4) return 0;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  // Moves to the end of a part (never past the data). A part that ends
  // before the bytes just read from it is malformed.
  bool bSeekEnd(uint32_t end) noexcept {
    // End offsets are stream positions, not lengths. Bytes between the current position and the
    // end are skipped, so a part may hold more than is read here.
    if (end < m_s.nPosition()) return false;
    return m_s.bSetPosition(end < m_s.nSize() ? end : m_s.nSize());
  }
  // Parts without an end offset simply follow one another, so there is nothing to seek.
  bool bPartEnd(bool present, uint32_t end) noexcept { return !present || bSeekEnd(end); }
  bool bText(std::u16string& text) noexcept;
  bool bValueType(CValueType& type) noexcept {
    return type.bRead(m_s, m_readFlags, m_ctx ? m_ctx->pValueTypeContext() : nullptr, &m_d);
  }
  bool bAttributes(CAttributeList** list) noexcept { return CAttributeList::bRead(list, m_s); }
  bool bWords(uint32_t* words, uint32_t n) noexcept {
    for (uint32_t i = 0; i < n; ++i)
      if (!bU32(words[i])) return false;
    return true;
  }

  bool bHeader() noexcept;
  bool bHeaderLayouts() noexcept;
  bool bLayoutPart(CLayout& layout, bool forVariable) noexcept;
  bool bBases() noexcept;
  bool bVariables() noexcept;
  bool bVariable() noexcept;
  bool bVariableOffsets(CLayout& offsets, uint32_t v1) noexcept;
  bool bMethods() noexcept;
  bool bMethod() noexcept;
  bool bOverloads(CMethodEntry& method) noexcept;
  bool bConstants() noexcept;
  bool bProperties() noexcept;
  bool bMembersFit() noexcept;

  CClassDescription& m_d;
  CBinaryStream& m_s;
  uint32_t m_flags;
  IClassReaderContext* m_ctx;
  uint32_t m_variant = 0;
  uint16_t m_version = 0;
  // Flags for reading value types: the caller's flags plus those bRead derives from the version.
  uint32_t m_readFlags = 0;
  bool m_endOffsets = false;  // parts carry end offsets (v >= 82)
  CLayout m_sizes{};          // set A: instance size
  CLayout m_baseSizes{};      // set B: size of the base parts
};

bool CClassBlockReader::bText(std::u16string& text) noexcept {
  // The first call, without a buffer, only yields the length, and the second reads the text. The
  // length includes the closing zero: "abc" gives 4, and 3 units are kept. A length of 1 is an
  // empty text, below that is a failure.
  const int32_t n = m_s.nReadWide(nullptr, -1, kStringRecordOrAnsi, kCodePage1252);
  if (n < 1) return false;
  try {
    // Names below 512 units go through the stack buffer; longer ones need a heap buffer of their
    // own.
    if (size_t(n) < kStackNameLength) {
      char16_t buffer[kStackNameLength];
      if (m_s.nReadWide(buffer, n, kStringRecordOrAnsi, kCodePage1252) != n) return false;
      text.assign(buffer, size_t(n) - 1);
    } else {
      std::u16string heap(size_t(n), u'\0');
      if (m_s.nReadWide(heap.data(), n, kStringRecordOrAnsi, kCodePage1252) != n) return false;
      heap.resize(size_t(n) - 1);
      text = std::move(heap);
    }
  } catch (...) {
    return false;
  }
  return true;
}

bool CClassBlockReader::bRead() noexcept {
  if (!bTag(kClassTag) || !bU16(m_version) || m_version < kOldestVersion) return false;
  m_endOffsets = m_version >= 82;
  // From version 82 a block also states which reader it needs. A block of version 97 that asks for
  // 95 is still read; one that asks for 96 is refused.
  if (m_endOffsets) {
    uint16_t required = 0;
    if (!bU16(required) || required > kNewestReader) return false;
  }
  const uint32_t end = m_version >= 89 ? nEndOffset() : 0;
  // Version 81 sets both bits, versions 82 to 92 only 0x200, and version 93 on neither.
  m_readFlags = m_flags | (m_version < 82 ? 0x2u : 0u) | (m_version < 93 ? 0x200u : 0u);
  if (!bSkip(8) || !bHeader() || !bBases() || !bVariables() || !bMethods() || !bConstants()) return false;
  // The sizes the block states replace the sums that bBases and bVariables built up, so this must
  // come after both.
  if (m_version >= 85) {
    m_d.m_nInstanceSize = m_sizes[m_variant];
    m_d.m_nBasePartSize = m_baseSizes[m_variant];
  }
  // Version 88 keeps its properties in the header, where bHeader reads them; reading them here too
  // would miss the tag.
  if ((m_version == 87 || m_version >= 89) && !bProperties()) return false;
  if (m_version >= 89 && !bSeekEnd(end)) return false;
  // The fit is tested last because it needs the final sizes and all members.
  return bTag(kEndTag) && bMembersFit();
}

// Instances and static blocks are allocated from the sizes, and members are
// read and written at their offsets: every member must lie inside. Sizes the
// block states (from version 85) must hold the bases and members; sizes the
// reader sums up grow to the furthest member.
bool CClassBlockReader::bMembersFit() noexcept {
  // Summed in 64 bits so that large sizes cannot wrap round and pass the tests below.
  uint64_t bases = 0;
  for (const SBaseLink& link : m_d.m_bases) bases += link.pBase->m_nInstanceSize;
  // Starting from the summed static size means the static block can grow here but never shrink.
  uint64_t ownEnd = 0, staticEnd = m_d.m_nStaticSize;
  for (const CVariableEntry* e : m_d.m_variables) {
    // Offsets of instance members count from the end of the base parts, not from the start of the
    // instance.
    const uint64_t memberEnd = uint64_t(e->nOffset) + e->type.nStorageSize();
    uint64_t& end = e->bStatic() ? staticEnd : ownEnd;
    if (memberEnd > end) end = memberEnd;
  }
  if (m_version >= 85) {
    // The second test guards the subtraction in the third, which would wrap if the base part were
    // larger than the instance. With an instance of 40 and a base part of 16, own members must end
    // by 24: 4 bytes at offset 20 fit, at 21 they do not.
    if (bases > m_d.m_nBasePartSize || m_d.m_nBasePartSize > m_d.m_nInstanceSize ||
        ownEnd > m_d.m_nInstanceSize - m_d.m_nBasePartSize)
      return false;
  } else {
    const uint64_t needed = m_d.m_nBasePartSize + ownEnd;
    if (needed > UINT32_MAX) return false;
    if (needed > m_d.m_nInstanceSize) m_d.m_nInstanceSize = uint32_t(needed);
  }
  if (m_d.m_nInstanceSize > kMaxInstanceDataSize || staticEnd > UINT32_MAX) return false;
  m_d.m_nStaticSize = uint32_t(staticEnd);
  return true;
}

bool CClassBlockReader::bHeader() noexcept {
  if (!bTag(kHeaderTag)) return false;
  const uint32_t end = m_endOffsets ? nEndOffset() : 0;
  std::u16string name;
  if (!bText(name)) return false;
  // A description that already has a name keeps it; the stored one is then read only to move on.
  if (m_d.Name().empty()) m_d.SetName(std::move(name));
  if (!bU64(m_d.m_nCodeId) || !bSkip(2 + 4)) return false;
  if (m_version >= 85 && !bHeaderLayouts()) return false;
  if (m_version == 88 && !bProperties()) return false;
  if (m_version >= 90 && !bAttributes(&m_d.m_pAttributes)) return false;
  return bPartEnd(m_endOffsets, end);
}

bool CClassBlockReader::bHeaderLayouts() noexcept {
  // From version 91 each set is a layout part with its own end offset; before that both sets share
  // one run of words.
  if (m_version >= 91) return bLayoutPart(m_sizes, false) && bLayoutPart(m_baseSizes, false);
  // Version 85 stores eight words, and variant 6 then takes the value of variant 1. Variants 2, 4
  // and 5 have no stored value and get 0, so on them bMembersFit refuses a class whose bases or
  // own members take up instance storage.
  uint32_t w[10] = {};
  if (!bWords(w, m_version >= 86 ? 10 : 8)) return false;
  // A1, A0, -, A3, B1, B0, -, B3 [, A6, B6]
  m_sizes = {w[1], w[0], 0, w[3], 0, 0, m_version >= 86 ? w[8] : w[0], w[3]};
  m_baseSizes = {w[5], w[4], 0, w[7], 0, 0, m_version >= 86 ? w[9] : w[4], w[7]};
  return true;
}

// A layout part of version 91 on: its end offset, then six or eight words.
bool CClassBlockReader::bLayoutPart(CLayout& x, bool forVariable) noexcept {
  const uint32_t end = nEndOffset();
  uint32_t w[8] = {};
  if (m_version <= 92) {
    if (!bWords(w, 6)) return false;
    // header: X1, X0, -, X3, w5, w6; variable: V1, V0, V3, -, w5, w6
    const uint32_t x3 = forVariable ? w[2] : w[3];
    x = {w[1], w[0], 0, x3, 0, 0, w[4], w[5]};
  } else if (m_version <= 94) {
    if (!bWords(w, 8)) return false;
    // header: -, X1, X3, -, -, -, X6, X7; variable: -, V1, -, V3, w5, w6, V6, V7
    const uint32_t x3 = forVariable ? w[3] : w[2];
    // Word 0 is not used in versions 93 and 94, so variants 0 and 1 share word 1. From version 95
    // each has its own word.
    x = {w[1], w[1], 0, x3, 0, 0, w[6], w[7]};
  } else {
    if (!bWords(w, 8)) return false;
    // header: X0, X1, X3, -, -, -, X6, X7; variable: V0, V1, -, V3, w5, w6, V6, V7
    const uint32_t x3 = forVariable ? w[3] : w[2];
    x = {w[0], w[1], 0, x3, 0, 0, w[6], w[7]};
  }
  // Moving to the end offset also skips words that a longer part may carry.
  return bSeekEnd(end);
}

bool CClassBlockReader::bBases() noexcept {
  uint16_t count = 0;
  if (!bTag(kBasesTag) || !bU16(count)) return false;
  // Offset of the next base part. Bases of 16 and 24 bytes get offsets 0 and 16 and leave a base
  // part of 40.
  uint64_t running = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t end = m_endOffsets ? nEndOffset() : 0;
    std::u16string name;
    uint8_t access = 0;
    if (!bText(name) || !bU8(access)) return false;
    // Each base must be resolved now, because its size places the parts after it. Without a
    // context no class with bases can be read.
    CClassDescription* base = m_ctx ? m_ctx->pResolveClass(name.c_str()) : nullptr;
    // A class cannot derive from itself, directly or through its bases.
    if (!base || base == &m_d || base->nInheritanceDepth(&m_d) != 0) return false;
    // The base parts lie one after the other inside the instance.
    if (running + base->m_nInstanceSize > kMaxInstanceDataSize) return false;
    if (!m_d.AddBase(base, access, uint32_t(running))) return false;
    running += base->m_nInstanceSize;
    if (!bPartEnd(m_endOffsets, end)) return false;
  }
  // This sum stands for versions before 85; later ones overwrite it in bRead with the size the
  // block states.
  m_d.m_nBasePartSize = uint32_t(running);
  return true;
}

bool CClassBlockReader::bVariables() noexcept {
  uint16_t count = 0;
  if (!bTag(kVariablesTag) || !bU16(count)) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!bVariable()) return false;
  return true;
}

bool CClassBlockReader::bVariable() noexcept {
  const uint32_t end = m_endOffsets ? nEndOffset() : 0;
  std::u16string name;
  uint32_t v1 = 0;
  uint8_t flags = 0;
  // Before version 91 the offset of variant 1 stands ahead of the flags, while further offsets
  // follow the type. It is therefore read here and handed to bVariableOffsets.
  if (!bText(name) || (m_version < 91 && !bU32(v1)) || !bU8(flags)) return false;
  auto* entry = new (std::nothrow) CVariableEntry(&m_d, std::move(name), flags);
  if (!entry) return false;
  CLayout offsets{};
  bool ok = bValueType(entry->type) && bVariableOffsets(offsets, v1) &&
            (m_version < 90 || bAttributes(&entry->pAttributes));
  if (ok) {
    // Only the running variant's offset is kept; the other seven are dropped.
    entry->nOffset = offsets[m_variant];
    try {
      m_d.m_variables.push_back(entry);
      CMemberScope::NoteMembersChanged();
    } catch (...) {
      ok = false;
    }
  }
  // Up to this point the entry belongs to this method. Once it is in the list, a later failure
  // must not delete it.
  if (!ok) {
    delete entry;
    return false;
  }
  // The entry is listed: the description releases it with the others.
  uint32_t& size = entry->bStatic() ? m_d.m_nStaticSize : m_d.m_nInstanceSize;
  // The sum ignores gaps between members: one byte at 0 and four bytes at 4 add up to 5 but end at
  // 8. Before version 85 bMembersFit raises the size for such cases.
  const uint64_t grown = uint64_t(size) + entry->type.nStorageSize();
  if (grown > (entry->bStatic() ? UINT32_MAX : kMaxInstanceDataSize)) return false;
  size = uint32_t(grown);
  return bPartEnd(m_endOffsets, end);
}

bool CClassBlockReader::bVariableOffsets(CLayout& x, uint32_t v1) noexcept {
  if (m_version >= 91) return bLayoutPart(x, true);
  // Offsets a version does not store fall back to v1. In version 83, v1 = 8 and v0 = 12 give {12,
  // 8, 0, 8, 0, 0, 8, 8}. The reserved word is read only to move past it.
  uint32_t v0 = v1, v3 = v1, v6 = v1, reserved = 0;
  if (m_version >= 83 && !bU32(v0)) return false;
  if (m_version >= 84 && (!bU32(v3) || !bU32(reserved))) return false;
  if (m_version >= 86 && !bU32(v6)) return false;
  x = {v0, v1, 0, v3, 0, 0, v6, v3};
  return true;
}

bool CClassBlockReader::bMethods() noexcept {
  uint16_t count = 0;
  if (!bTag(kMethodsTag) || !bU16(count)) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!bMethod()) return false;
  return true;
}

bool CClassBlockReader::bMethod() noexcept {
  const uint32_t end = m_endOffsets ? nEndOffset() : 0;
  std::u16string name;
  uint64_t codeId = 0;
  uint32_t kindWord = 0;
  uint8_t flags = 0;
  if (!bText(name) || !bU64(codeId) || !bU32(kindWord) || !bU8(flags)) return false;
  // Overloads share one entry: the first declaration makes it.
  CMethodEntry* entry = m_d.pOwnMethod(LookupName(name));
  // For a repeated name the code id, kind and flags just read are dropped and those of the first
  // declaration stand. The constructor and destructor are likewise noted only when an entry is
  // made.
  if (!entry) {
    entry = new (std::nothrow) CMethodEntry(&m_d, std::move(name), flags);
    if (!entry) return false;
    entry->nCodeId = codeId;
    entry->nKindWord = kindWord;
    try {
      m_d.m_methods.push_back(entry);
    } catch (...) {
      delete entry;
      return false;
    }
    if (bIsConstructorKind(kindWord)) m_d.m_pConstructor = entry;
    if (bIsDestructorKind(kindWord)) m_d.m_pDestructor = entry;
  }
  // Here a later declaration wins: reading into the same pointer deletes the attribute list of the
  // earlier one.
  if (m_version >= 90 && !bAttributes(&entry->pAttributes)) return false;
  if (m_version >= 92 && !bOverloads(*entry)) return false;
  return bPartEnd(m_endOffsets, end);
}

bool CClassBlockReader::bOverloads(CMethodEntry& method) noexcept {
  uint32_t count = 0;
  // A record takes 16 bytes: end offset 4, code id 8, kind 4. Dividing the remaining bytes bounds
  // the count before memory is taken, without a product that could overflow: 100 bytes left allow
  // at most 6 records.
  if (!bU32(count) || count > m_s.nRemaining() / kOverloadRecordSize) return false;
  std::vector<SMethodOverload> list;
  try {
    list.resize(count);
  } catch (...) {
    return false;
  }
  for (SMethodOverload& overload : list) {
    const uint32_t end = nEndOffset();
    if (!bU64(overload.nCodeId) || !bU32(overload.nKindWord) || !bSeekEnd(end)) return false;
  }
  // Swapped in only after every record was read, so a failed read leaves the method's previous
  // list as it was.
  method.overloads.swap(list);
  return true;
}

bool CClassBlockReader::bConstants() noexcept {
  uint16_t count = 0;
  if (!bTag(kConstantsTag) || !bU16(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t end = m_endOffsets ? nEndOffset() : 0;
    std::u16string name;
    uint8_t flags = 0;
    if (!bText(name) || !bU8(flags)) return false;
    // Constants are not looked up by name first, so a repeated name gets a second entry.
    auto* entry = new (std::nothrow) CConstantEntry(&m_d, std::move(name), flags);
    if (!entry) return false;
    // A result of 0 means the value was read. The entry is not listed yet, so on failure it is
    // deleted here.
    bool ok = entry->value.ReadTaggedFromStream(m_s) == 0;
    if (ok) {
      try {
        m_d.m_constants.push_back(entry);
      } catch (...) {
        ok = false;
      }
    }
    if (!ok) {
      delete entry;
      return false;
    }
    if (!bPartEnd(m_endOffsets, end)) return false;
  }
  return true;
}

bool CClassBlockReader::bProperties() noexcept {
  uint16_t count = 0;
  if (!bTag(kPropertiesTag) || !bU16(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // Read without testing m_endOffsets, since properties occur only from version 87 on and end
    // offsets from 82.
    const uint32_t end = nEndOffset();
    std::u16string name;
    uint64_t codeId = 0;
    CValueType type;
    uint8_t getter = 0, setter = 0;
    uint32_t extra = 0;
    CAttributeList* attributes = nullptr;
    bool ok = bText(name) && bU64(codeId) && bValueType(type) && bU8(getter) && bU8(setter) && bU32(extra) &&
              (m_version < 90 || bAttributes(&attributes));
    CPropertyEntry* entry = nullptr;
    // A property whose name is already there is still read in full, to reach the next one, but
    // makes no entry. Its type and attributes are released below.
    if (ok && !m_d.pOwnProperty(LookupName(name))) {
      entry = new (std::nothrow) CPropertyEntry(&m_d, std::move(name), getter, setter);
      ok = entry != nullptr;
    }
    if (entry) {
      entry->type = type;  // the entry takes over the reference
      // Without this reset the Release below would give up the reference that the entry now holds.
      type = CValueType();
      entry->nCodeId = codeId;
      entry->nExtra = extra;
      entry->pAttributes = attributes;
      attributes = nullptr;
      try {
        m_d.m_properties.push_back(entry);
      } catch (...) {
        delete entry;
        ok = false;
      }
    }
    // All paths meet here. After a hand-over the type is empty and the list null, so only what no
    // entry took is released.
    type.Release();
    delete attributes;
    if (!ok || !bSeekEnd(end)) return false;
  }
  return true;
}

}  // namespace

bool CClassDescription::bReadBlock(CBinaryStream& stream, uint32_t flags) noexcept {
  CClassBlockReader reader(*this, stream, flags);
  return reader.bRead();
}

bool CClassDescription::bRead(CBinaryStream& stream, uint32_t flags) noexcept {
  // If the block cannot be read, the caches and the old member table are left alone, though the
  // description may already have taken in part of the block.
  if (!bReadBlock(stream, flags)) return false;
  // The member table is built anew: what was resolved in the old one goes,
  // and bindings kept under the old layout serial no longer hold.
  ReleaseCaches();
  m_memberTable.Free();
  // Built last, once bMembersFit has confirmed the sizes and offsets of the new members.
  return m_memberTable.Build(this, 0, nDataDisplacement(), nullptr);
}
