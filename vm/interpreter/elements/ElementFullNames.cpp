// Full names of windows and controls, built by walking up the elements
// that hold them.
#include "vm/interpreter/elements/ElementFullNames.h"

namespace {

bool bIsContainerKind(uint32_t nKind) noexcept { return nKind == 31 || nKind == 32 || nKind == 95; }

// The last point-separated part of a container's path name; empty when
// the object is no container or has no path name.
std::u16string ContainerPart(IElementNaming& naming, void* pObject) {
  if (!bIsContainerKind(naming.nObjectKind(pObject))) return {};
  const std::u16string path = naming.PathName(pObject);
  const size_t nDot = path.rfind(u'.');
  return nDot == std::u16string::npos ? path : path.substr(nDot + 1);
}

std::u16string OwnName(IElementNaming& naming, void* pObject) {
  std::u16string name = naming.AliasName(pObject);
  return name.empty() ? naming.Name(pObject) : name;
}

std::u16string Doubled(const std::u16string& part) { return part + u'.' + part; }

std::u16string FullName(void* pObject, uint32_t nFlags, IElementNaming& naming) {
  std::u16string part = ContainerPart(naming, pObject);
  if (!part.empty()) return nFlags & kFullNameLongContainer ? Doubled(part) : part;
  std::u16string text = OwnName(naming, pObject);
  void* pParent = naming.pParent(pObject);
  if ((nFlags & kFullNameShort) && pParent && naming.pWindow(pParent) == naming.pWindow(pObject)) return text;
  for (void* pCurrent = pObject; pParent && pParent != pCurrent;) {
    part = ContainerPart(naming, pParent);
    if (!part.empty()) return (nFlags & kFullNameShort ? part : Doubled(part)) + u'.' + text;
    text = OwnName(naming, pParent) + u'.' + text;
    pCurrent = pParent;
    pParent = naming.pParent(pParent);
  }
  return text;
}

}  // namespace

void BuildElementFullName(std::u16string* pOut, void* pElement, uint32_t nFlags, IElementNaming& naming) noexcept {
  void* pObject = naming.pNamingObject(pElement, nFlags);
  if (!pObject) return;
  try {
    *pOut = FullName(pObject, nFlags, naming);
  } catch (...) {
    // Out of memory: the text stays as it was.
  }
}
