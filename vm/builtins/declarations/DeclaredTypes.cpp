/*
 * Builds the objects that own declared enumerations and combination types from declaration blocks
 * of tags 135 and 136. The reader installed at the end makes the declaration its tag asks for,
 * lets it read the body, and hands it over only when that succeeds. While types are read or used,
 * they reach other types of the same code source by number: the call comes back to the
 * declaration, which asks the list and checks the tag.
 */
#include "vm/builtins/declarations/DeclaredTypes.h"

#include <new>

#include "vm/builtins/combinations/CombinationDescriptions.h"

namespace {

// Texts of the declarations block are read in code page 1252.
constexpr uint32_t kDefaultCodePage = 0;
// Whether a variable of a declared enumeration may hold no member is not
// part of its description: it may not.
constexpr bool kDeclaredAdmitsEmpty = false;

}  // namespace

// The count is taken while this declaration cannot yet be in the list, so it is the number of
// declarations of the source already there: 2 when two precede it.
CEnumerationDeclaration::CEnumerationDeclaration(const std::u16string& name, const CCodeSource& source,
                                                 ITypeDeclarationList& list)
    : m_list(list), m_pSource(&source), m_enumeration(name, list.nDeclarationCount(source), kDeclaredAdmitsEmpty) {}

bool CEnumerationDeclaration::bRead(CBinaryStream& body) noexcept {
  if (!bReadEnumDescription(&m_description, body, kDefaultCodePage)) return false;
  // Only definition records make members. The members point into m_description, so its records
  // must stay unchanged from here on.
  for (const SEnumRecord& record : m_description.records)
    if (record.nKind == kEnumRecordDefinition && !AddOwnMember(m_enumeration, *record.pDefinition, *this))
      return false;
  return true;
}

CEnumeration* CEnumerationDeclaration::pEnumerationAt(int32_t nIndex) noexcept {
  return pDeclaredEnumeration(m_list.pDeclarationAt(*m_pSource, nIndex));
}

CTypeDeclaration::CTypeDeclaration(const std::u16string& name, const CCodeSource& source,
                                   ITypeDeclarationList& list)
    : m_list(list), m_pSource(&source), m_pType(new CCombinationType(name, this)) {}

CTypeDeclaration::~CTypeDeclaration() {
  // Values may keep the type alive: it no longer finds types through us.
  m_pType->DetachLibrary();
  // Must come before Release, which may free the type when ours is the last reference.
  m_pType->ClearCachedSets();
  m_pType->Release();
}

bool CTypeDeclaration::bRead(CBinaryStream& body) noexcept {
  return bReadCombinationDesc(*m_pType, body, kDefaultCodePage);
}

CCombinationType* CTypeDeclaration::pTypeByNumber(int32_t nNumber) noexcept {
  return pDeclaredCombination(m_list.pDeclarationAt(*m_pSource, nNumber));
}

CEnumeration* pDeclaredEnumeration(ITypeDeclaration* pDeclaration) noexcept {
  // The tag test is what makes the downcast valid.
  if (!pDeclaration || pDeclaration->nTag() != kDeclaredEnumeration) return nullptr;
  return &static_cast<CEnumerationDeclaration*>(pDeclaration)->Enumeration();
}

CCombinationType* pDeclaredCombination(ITypeDeclaration* pDeclaration) noexcept {
  if (!pDeclaration || pDeclaration->nTag() != kDeclaredCombination) return nullptr;
  return &static_cast<CTypeDeclaration*>(pDeclaration)->Type();
}

std::unique_ptr<ITypeDeclaration> pReadDeclaredType(uint16_t nTag, const std::u16string& name, CCodeSource& source,
                                                    CBinaryStream& body, ITypeDeclarationList& list) noexcept {
  // An exception leaving this noexcept function would end the process, so a failed allocation
  // becomes null, like a damaged body or another tag.
  try {
    if (nTag == kDeclaredEnumeration) {
      auto declaration = std::make_unique<CEnumerationDeclaration>(name, source, list);
      if (declaration->bRead(body)) return declaration;
    } else if (nTag == kDeclaredCombination) {
      auto declaration = std::make_unique<CTypeDeclaration>(name, source, list);
      if (declaration->bRead(body)) return declaration;
    }
  } catch (...) {
  }
  return nullptr;
}

namespace {
[[maybe_unused]] const bool gbInstalled = (SetTypeDeclarationReader(pReadDeclaredType), true);
}  // namespace
