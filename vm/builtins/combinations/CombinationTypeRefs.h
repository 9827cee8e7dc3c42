#pragma once
// References of a library to combination types (its own or another
// library's), by type and library name, with the list of member names the
// library's code uses. Resolved on first use; a failed resolution is tried
// again at the next use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/builtins/combinations/CombinationTypes.h"

class CBinaryStream;
class CXError;
struct STypeRefEntry;

// What the library loader offers the resolution.
class ICombinationTypeFinder {
 public:
  // The type of that name declared by the library (its members built), or
  // null.
  virtual CCombinationType* pFindCombinationType(const std::u16string& library,
                                                 const std::u16string& name) noexcept = 0;
  // The description stream of the referring library.
  virtual CBinaryStream& DescriptionStream() noexcept = 0;

 protected:
  ~ICombinationTypeFinder() = default;
};

class CCombinationTypeRef {
 public:
  CCombinationTypeRef(std::u16string typeName, std::u16string libraryName, uint32_t nNameListOffset) noexcept
      : m_typeName(std::move(typeName)), m_libraryName(std::move(libraryName)), m_nNameListOffset(nNameListOffset) {}
  ~CCombinationTypeRef();
  CCombinationTypeRef(const CCombinationTypeRef&) = delete;
  CCombinationTypeRef& operator=(const CCombinationTypeRef&) = delete;

  // Resolves when not yet done: finds the type (error 1188) and binds the
  // listed names, placeholders standing for names the type lacks.
  bool bEnsureResolved(ICombinationTypeFinder& finder, uint32_t nCodePage, CXError* pError) noexcept;
  CCombinationType* pType() const noexcept { return m_pType; }
  int32_t nCount() const noexcept { return int32_t(m_members.size()); }
  const CCombinationMember* pMemberAt(int32_t nIndex) const noexcept { return m_members[size_t(nIndex)]; }

 private:
  bool bBindNames(CBinaryStream& stream, uint32_t nCodePage) noexcept;

  std::u16string m_typeName;
  std::u16string m_libraryName;
  uint32_t m_nNameListOffset;
  CCombinationType* m_pType = nullptr;  // one reference
  std::vector<const CCombinationMember*> m_members;
  std::vector<std::unique_ptr<CPlaceholderMember>> m_placeholders;
};

// The member set of the member at that index of the reference's list
// (after its validation); error 1004 out of range. One more reference.
CCombinationSet* pMemberByIndex(const CCombinationTypeRef& ref, int32_t nIndex, CXError* pError) noexcept;

// The reference an entry of a library's type-reference table stands for
// (entries that keep their table); null for other entries.
std::unique_ptr<CCombinationTypeRef> pMakeCombinationTypeRef(const STypeRefEntry& entry);
