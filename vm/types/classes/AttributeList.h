#pragma once
// CAttributeList: the attribute list of a declaration in compiled code. The
// stored chunk is a u32 size followed by that many bytes, which begin with
// the u32 attribute count; then one record per attribute: u32 kind, u32
// value length in bytes, the value (a text is UTF-16LE code units). The
// list keeps the records for the code that interprets the attributes.
#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;

// Attribute kinds that the class machinery interprets.
enum EAttributeKind : uint32_t {
  kAttrExtensions = 4,    // the class has extensions to copy
  kAttrWeak = 6,
  kAttrMappedName = 14,
  kAttrFixed = 18,
  kAttrDisplayName = 26,
  kAttrComposition = 32,
  kAttrAssociation = 33,
  kAttrSerialiseMode = 34,  // the member is serialised in mode 1 only
};

class CAttributeList {
 public:
  uint32_t nCount() const noexcept { return m_nCount; }
  const std::vector<uint8_t>& Items() const noexcept { return m_items; }

  // Reads a chunk into a new list at *ppList (an old list there is
  // deleted first); false, with *ppList null, when it cannot be read.
  static bool bRead(CAttributeList** ppList, CBinaryStream& stream) noexcept;

  // Whether an attribute of the kind is present. A record whose length runs
  // past the list ends the walk.
  bool bHas(uint32_t nKind) const noexcept;
  // The value of the first attribute of the kind as text; false when absent.
  bool bText(uint32_t nKind, std::u16string* pText) const noexcept;

 private:
  // The value of the first attribute of the kind; false when absent.
  bool bFind(uint32_t nKind, const uint8_t** ppValue, uint32_t* pLength) const noexcept;

  uint32_t m_nCount = 0;
  std::vector<uint8_t> m_items;  // the attribute records behind the count
};

// The same tests on a list that may be null.
inline bool bHasAttribute(const CAttributeList* pList, uint32_t nKind) noexcept {
  return pList && pList->bHas(nKind);
}
