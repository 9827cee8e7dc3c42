#include "vm/code/project/ProjectClassLibrary.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/containers/LibraryElement.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"
#include "vm/types/instances/InstanceProcedures.h"

CClassDescription* CProjectClassLibrary::pFindClass(const char16_t* pszName, CXError* pError) noexcept {
  const std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_catalog.Error().Reset();
  CClassDescription* found = m_catalog.pGetClass(pszName);
  if (!found && pError) pError->CopyFrom(m_catalog.Error());
  return found;
}

CClassCatalog* CProjectClassLibrary::pLibraryCatalog(const char16_t*) noexcept { return nullptr; }

bool CProjectClassLibrary::bFindClassElement(const char16_t* pszName, SClassElement* pOut) noexcept {
  if (const std::vector<uint8_t>* declared = m_classes.pDeclaredDescription(pszName))
    return bHandOut(declared->data(), declared->size(), 0, pOut);
  CProjectLibrary* library = m_classes.pLibraryOf(pszName);
  CLibraryContainer* container = library ? library->container : nullptr;
  // The class was registered under the qualifier of the library's link.
  const char16_t* qualifier = library && library->link ? library->link->qualifier.c_str() : nullptr;
  CLibraryElement* element = container ? container->pFindElement(pszName, nullptr, nullptr, qualifier, 0, false) : nullptr;
  if (!element || element->kind != kKindClass) return false;
  if (element->blockASize != 0 && m_loadCode && !m_loadCode(*library, *element)) return false;
  CBinaryStream bytes;
  uint32_t language = 0;
  if (!container->bReadMainPart(element, bytes, 0, &language)) return false;
  const uint32_t identity = element->identifier == kvl::kNoIdentifier ? 0 : uint32_t(element->identifier);
  return bHandOut(bytes.pData(), bytes.nSize(), identity, pOut);
}

bool CProjectClassLibrary::bHandOut(const uint8_t* pBytes, size_t nLength, uint32_t identity,
                                    SClassElement* pOut) noexcept {
  try {
    m_block.assign(pBytes, pBytes + nLength);
  } catch (...) {
    return false;
  }
  pOut->pCatalog = &m_catalog;
  pOut->pContext = this;
  pOut->nIdentity = identity;
  pOut->pBytes = m_block.data();
  pOut->nLength = uint32_t(m_block.size());
  return true;
}

int32_t CProjectClassLibrary::nRunClassCode(CClassDescription* pDescription, uint32_t nKind,
                                            CExecContext* pContext) noexcept {
  IInstanceProcedures* runner = pInstanceProcedures();
  return runner ? runner->nRunClassCode(pDescription, nKind, pContext) : 1;
}

CClassDescription* CProjectClassLibrary::pResolveClass(const char16_t* pszName) noexcept {
  return m_catalog.pGetClass(pszName);
}

bool CProjectClassLibrary::bCodeElementText(uint64_t, std::u16string&) noexcept { return false; }

CProcedure* CProjectClassLibrary::pResolveProcedure(uint64_t, int32_t) noexcept { return nullptr; }
