// External elements: elements whose data lives in another container, an
// ".awl" container beside this one for kinds 65538 and 65542, else one of
// the containers already linked.
#include <algorithm>

#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/containers/SharedLibraryContainer.h"

using namespace kvl;

namespace {

bool bIsAwlKind(uint32_t kind) { return kind == kAwlKinds[0] || kind == kAwlKinds[1]; }

// The element's counterpart in the other container: by name with its
// qualifier, else by path and file name; hidden elements are skipped.
CLibraryElement* pFindCounterpart(CLibraryContainer& other, const CLibraryElement& element, bool withQualifier) {
  if (*element.name)
    return other.pFindElement(element.name, nullptr, nullptr, withQualifier ? element.qualifier : nullptr, 0, true);
  return other.pFindElement(nullptr, element.path, element.fileName, nullptr, 0, true);
}

}  // namespace

CLibraryElement* CLibraryContainer::pLinkAwlElement(CLibraryElement* element) noexcept {
  // Folder of this container, the element's name (or its file name without
  // extension) and ".awl".
  std::u16string path = m_path.substr(0, m_path.find_last_of(u"\\/") + 1);
  std::u16string base = *element->name ? element->name : element->fileName;
  if (!*element->name) base = base.substr(0, base.find_last_of(u'.'));
  path += base + u".awl";
  SOpenRequest request;
  request.path = path.c_str();
  CSharedLibraryContainer* other = VmContainerList().pOpenLibraryFile(request, nullptr, m_error, 0);
  if (!other) return nullptr;
  // A container linked before (an earlier read found no counterpart in it)
  // keeps its one use.
  if (std::find(m_externals.begin(), m_externals.end(), other) != m_externals.end())
    VmContainerList().ReleaseLibrary(other);
  else
    m_externals.push_back(other);
  CLibraryElement* found = pFindCounterpart(*other, *element, true);
  if (found) {
    element->externalContainer = other;
    element->externalStamp = other->nStamp();
  }
  return found;
}

CLibraryElement* CLibraryContainer::pResolveExternal(CLibraryElement* element) noexcept {
  CLibraryContainer* other = element->externalContainer;
  if (other) {
    if (!other->bReopen(0, m_error)) return nullptr;
    if (other->nStamp() == element->externalStamp && element->externalElement) return element->externalElement;
  }
  CLibraryElement* found = nullptr;
  if (other) {
    found = pFindCounterpart(*other, *element, bIsAwlKind(element->kind));
  } else if (bIsAwlKind(element->kind)) {
    found = pLinkAwlElement(element);
  } else {
    for (CSharedLibraryContainer* linked : m_externals)
      if ((found = pFindCounterpart(*linked, *element, false))) {
        element->externalContainer = linked;
        element->externalStamp = linked->nStamp();
        break;
      }
  }
  element->externalElement = found;
  if (!found) {
    if (!m_error.bIsError()) {
      m_error.SetError(VmModuleInfo(), kErrElementRead, element->name);
      m_error.AddText(u"Echec fichier");
    }
    return nullptr;
  }
  if (element->externalContainer) element->externalStamp = element->externalContainer->nStamp();
  element->blockASize = found->blockASize;
  return found;
}

void CLibraryContainer::ReleaseExternals() noexcept {
  for (CSharedLibraryContainer* other : m_externals) VmContainerList().ReleaseLibrary(other);
  m_externals.clear();
}
