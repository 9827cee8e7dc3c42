/*
 * Answers the type questions of a module reader from the project's declarations first and leaves
 * the rest to the context below. Lookups by name go through the type loading context and come back
 * to pFindType here; lookups by number go to the list directly. Each number answered is remembered
 * with its tag, so that bKindMatches can later compare a finished value type with it.
 */
#include "vm/builtins/declarations/ModuleTypeLoad.h"

#include <cstdint>
#include <new>

#include "common/errors/CXError.h"
#include "vm/builtins/declarations/DeclaredTypes.h"
#include "vm/code/codestore/CodeSource.h"

namespace {

// The declared type itself: what a value type of the declaration's code holds.
void* pDeclaredObject(ITypeDeclaration* pDeclaration) noexcept {
  if (CEnumeration* pEnumeration = pDeclaredEnumeration(pDeclaration)) return pEnumeration;
  return pDeclaredCombination(pDeclaration);
}

}  // namespace

const CValueType* CModuleTypeLoad::pDeclaredValueType(ITypeDeclaration* pDeclaration) noexcept {
  const void* pObject = pDeclaredObject(pDeclaration);
  if (!pObject) return nullptr;
  static_assert(sizeof(void*) == sizeof(uint32_t), "a value type keeps its object in its four parameter bytes");
  try {
    // The deque keeps its elements in place when it grows at the end, so pointers returned earlier
    // stay valid as long as this load lives.
    return &m_found.emplace_back(pDeclaration->nTag(), uint32_t(reinterpret_cast<uintptr_t>(pObject)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const CValueType* CModuleTypeLoad::pFindType(const std::u16string& name) noexcept {
  if (ITypeDeclaration* pDeclaration = m_list.pFindTypeDeclaration(name)) return pDeclaredValueType(pDeclaration);
  return m_base.pFindValueType(name.c_str());
}

void* CModuleTypeLoad::pObjectFromId(uint32_t nId) noexcept {
  // The list takes signed numbers: 0x80000000 would turn negative in the cast below.
  if (nId > uint32_t(INT32_MAX)) return nullptr;
  ITypeDeclaration* pDeclaration = m_list.pDeclarationAt(m_source, int32_t(nId));
  void* pObject = pDeclaredObject(pDeclaration);
  if (!pObject) return nullptr;
  try {
    // Recorded before the object is given out, as bKindMatches refuses an object it does not find
    // here.
    m_numbered.emplace_back(pObject, pDeclaration->nTag());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return pObject;
}

const CValueType* CModuleTypeLoad::pFindValueType(const char16_t* pszName) noexcept {
  return m_context.pFindType(pszName);
}

bool CModuleTypeLoad::bAcceptUnknownCode(uint16_t nCode, const char16_t* pszName) noexcept {
  if (m_base.bAcceptUnknownCode(nCode, pszName)) return true;
  // A named object that is not found is no unknown code; an error the
  // context below left stands.
  CXError* pError = m_source.pTypeError;
  if (!pszName && pError && !pError->bIsError()) m_context.nReportUnknownTypeCode(nCode, pError);
  return false;
}

bool CModuleTypeLoad::bKindMatches(const CValueType& type) const noexcept {
  // Clears bit 0x100, so 0x187 compares as 0x87 (135).
  const uint16_t nCode = type.nCode() & 0xFEFF;  // the null mark aside
  if (nCode != kDeclaredEnumeration && nCode != kDeclaredCombination) return true;
  if (!type.pObject()) return true;
  // If code 136 came with the number of an enumeration, the object was recorded with tag 135 and
  // the answer is false.
  for (const auto& [pObject, nTag] : m_numbered)
    if (pObject == type.pObject()) return nTag == nCode;
  return false;
}

std::unique_ptr<IModuleTypeLoad> pNewModuleTypeLoad(IValueTypeContext& base, const CCodeSource& source,
                                                    ITypeDeclarationList& list) noexcept {
  return std::unique_ptr<IModuleTypeLoad>(new (std::nothrow) CModuleTypeLoad(base, source, list));
}

namespace {
[[maybe_unused]] const bool gbInstalled = (SetModuleTypeLoadMaker(pNewModuleTypeLoad), true);
}  // namespace
