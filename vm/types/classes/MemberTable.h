#pragma once
// CMemberTable: a tree that mirrors an instance's layout: one node per class
// part (the root for the class itself, one child per base link, recursively)
// with the part's data offset, and lazily filled caches of the procedures
// resolved for the part's methods and properties.
#include <cstdint>
#include <memory>

class CClassDescription;
class CMemberEntry;
class CMethodEntry;
class CPropertyEntry;
class CMemberTable;
class CProcedure;

struct SMethodSlot {
  CProcedure* pProcedure = nullptr;
  CProcedure* pOverride = nullptr;
  CMemberTable* pOverrideNode = nullptr;
};

struct SPropertyRecord {
  CPropertyEntry* pEntry = nullptr;
  CMemberTable* pNode = nullptr;
  CProcedure* pGetter = nullptr;
  CProcedure* pSetter = nullptr;
};

struct SPropertySlot {
  SPropertyRecord own;
  SPropertyRecord override;
};

class CMemberTable {
 public:
  CMemberTable() noexcept = default;
  CMemberTable(const CMemberTable&) = delete;
  CMemberTable& operator=(const CMemberTable&) = delete;
  ~CMemberTable() { Free(); }

  // Fills the node for the description and builds one child per base link
  // with both offsets increased by the link's offset. False when no memory
  // is left (the node is then freed).
  bool Build(CClassDescription* pDescription, uint32_t nOffset, uint32_t nOffsetWithDisplacement,
             CMemberTable* pParent) noexcept;
  void Free() noexcept;

  // The node of a class: by description (or matching class identity value),
  // depth first in base order; null when none.
  CMemberTable* pFindNode(const CClassDescription* pDescription) noexcept;
  // The node whose class name equals the name ignoring case and accents.
  CMemberTable* pFindNodeByName(const char16_t* pszName) noexcept;

  // The procedure of a method entry: the most derived override for a virtual
  // method unless bNoVirtual, else the declaring class's own; *ppNode is the
  // node of the class whose procedure is answered. Null when unresolved.
  CProcedure* pGetMethodProcedure(const CMethodEntry* pEntry, uint32_t nIndex, bool bNoVirtual,
                                  CMemberTable** ppNode) noexcept;
  // The slot of a property entry in the node of its declaring class, with
  // its override record filled on first use.
  SPropertySlot* pGetPropertySlot(const CPropertyEntry* pEntry, uint32_t nIndex) noexcept;
  // The slot of a property found by lookup name in this part or its bases.
  SPropertySlot* pFindPropertySlot(const char16_t* pszLookup, bool bNoOverride) noexcept;

  CClassDescription* pDescription() const noexcept { return m_pDescription; }
  CMemberTable* pParent() const noexcept { return m_pParent; }
  uint32_t nChildCount() const noexcept { return m_nChildCount; }
  CMemberTable* pChild(uint32_t i) const noexcept { return &m_children[i]; }
  uint32_t nDataOffset() const noexcept { return m_nDataOffset; }
  uint32_t nDataOffsetWithDisplacement() const noexcept { return m_nDataOffsetWithDisplacement; }
  const SMethodSlot* pMethodSlot(uint32_t i) const noexcept { return &m_methodSlots[i]; }

 private:
  CMemberTable* pFindDeclaringNode(const CMemberEntry* pEntry, uint32_t nIndex, bool bProperty) noexcept;
  bool bFindOverride(const char16_t* pszLookup, SMethodSlot& slot) noexcept;
  bool bFindPropertyOverride(const char16_t* pszLookup, SPropertyRecord& record) noexcept;
  void InitPropertySlot(uint32_t nIndex) noexcept;

  CClassDescription* m_pDescription = nullptr;
  CMemberTable* m_pParent = nullptr;
  std::unique_ptr<CMemberTable[]> m_children;
  uint32_t m_nChildCount = 0;
  std::unique_ptr<SMethodSlot[]> m_methodSlots;
  std::unique_ptr<SPropertySlot[]> m_propertySlots;
  uint32_t m_nPropertyCount = 0;
  uint32_t m_nMethodCount = 0;
  uint32_t m_nDataOffset = 0;
  uint32_t m_nDataOffsetWithDisplacement = 0;
};
