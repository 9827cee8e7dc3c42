/*
 * Shows a visitor the elements of a container and, if its flags ask for it, those of nested
 * containers and listed libraries. nWalk handles one container and recurses through nWalkNested
 * and nWalkLibraries, which open each further container temporarily with nWalkOpened. One SWalk is
 * shared by the whole recursion. The views and contexts passed to the visitor are local to a step,
 * so it must not keep pointers to them. kWalkAbort returned for an element is passed up through
 * every level and ends the walk.
 */
#include "vm/code/containers/ElementWalk.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/code/project/LibraryList.h"

namespace {

// Owns nothing: it refers to the container and the element, and must not outlive either. A null
// element name is shown as an empty string.
class CElementView final : public IElementView {
 public:
  CElementView(CLibraryContainer& container, CLibraryElement& element) noexcept
      : m_container(container), m_element(element) {}
  const char16_t* pszName() noexcept override { return m_element.name ? m_element.name : u""; }
  uint32_t nKind() noexcept override { return m_element.kind; }
  bool bHasMainParts() noexcept override { return m_element.mainCount != 0; }
  bool bHasSecondParts() noexcept override { return m_element.secondCount != 0; }
  bool bReadMainPart(CBinaryStream& buffer, uint32_t language) noexcept override {
    return m_container.bReadMainPart(&m_element, buffer, language, nullptr);
  }
  bool bReadSecondPart(CBinaryStream& buffer, uint32_t language) noexcept override {
    return m_container.bReadSecondPart(&m_element, buffer, language);
  }
  uint32_t nAnswerZero1() noexcept override { return 0; }
  uint32_t nAnswerZero2() noexcept override { return 0; }
  // Does not read the viewed element: it looks up the container's element of kind 9 and reads that
  // one's main part, or answers false if there is none.
  bool bReadKind9MainPart(CBinaryStream& buffer, uint32_t language) noexcept override {
    CLibraryElement* pKind9 = m_container.pFindElement(nullptr, nullptr, nullptr, nullptr, 9, true);
    return pKind9 && m_container.bReadMainPart(pKind9, buffer, language, nullptr);
  }
  uint32_t nAnswerZero3() noexcept override { return 0; }
  uint32_t nFlags() noexcept override { return m_element.flags; }
  CLibraryElement* pElement() noexcept override { return &m_element; }

 private:
  CLibraryContainer& m_container;
  CLibraryElement& m_element;
};

// SetContainer changes only what this context reports; nWalk goes on with the container it was
// given. Child steps take nothing from the context but its display path.
class CWalkContext final : public IWalkContext {
 public:
  CWalkContext(CLibraryContainer& container, std::u16string name, std::u16string displayPath) noexcept
      : m_pContainer(&container), m_name(std::move(name)), m_displayPath(std::move(displayPath)) {}
  const char16_t* pszName() noexcept override { return m_name.c_str(); }
  const char16_t* pszDisplayPath() noexcept override { return m_displayPath.c_str(); }
  const char16_t* pszContainerPath() noexcept override { return m_pContainer->Path().c_str(); }
  // The view is built on first request and stored in the context, so the returned pointer is valid
  // as long as the context. Without a project element the answer is null.
  IElementView* pProjectElementView() noexcept override {
    if (!m_projectView && m_pContainer->pProjectElement())
      m_projectView.emplace(*m_pContainer, *m_pContainer->pProjectElement());
    return m_projectView ? &*m_projectView : nullptr;
  }
  CLibraryContainer* pContainer() noexcept override { return m_pContainer; }
  void SetContainer(CLibraryContainer* container) noexcept override { m_pContainer = container; }
  const std::u16string& DisplayPath() const noexcept { return m_displayPath; }

 private:
  CLibraryContainer* m_pContainer;
  std::u16string m_name;
  std::u16string m_displayPath;
  std::optional<CElementView> m_projectView;
};

// What one walk carries through the containers it reaches. The visitor's
// flags are asked again for each container.
struct SWalk {
  IElementVisitor& visitor;
  std::vector<std::u16string> visited;  // library paths walked already
};

uint32_t nWalk(CLibraryContainer& container, SWalk& walk, uint32_t nType, const std::u16string& name,
               const CWalkContext* pParent) noexcept;

bool bMarkedOnly(uint32_t nFlags) { return (nFlags & kWalkMarkedOnly) != 0; }

// Nested containers are never shown as elements, as nWalkNested deals with them. The two filters
// add up: code kinds alone let through kind 0 and 0x70001 to 0x70003, but together with
// marked-only, kind 0 is dropped by the earlier test and the others need their mark.
bool bOwnElementWalked(uint32_t nFlags, const CLibraryElement& element) {
  if (element.kind == kvl::kKindNested) return false;
  if (bMarkedOnly(nFlags) && (element.kind == 0 || !(element.flags & kvl::kElementWalked))) return false;
  if (nFlags & kWalkCodeKindsOnly)
    return element.kind == 0 || (element.kind >= 0x70001 && element.kind <= 0x70003);
  return true;
}

// The type is 1 for the top container, 2 for a nested one and 3 for a library. A starting
// container without directory mode 2 arrives as 0 and takes the default; kWalkEnterAnyMode
// overrides the type altogether.
uint32_t nEnter(SWalk& walk, uint32_t nFlags, uint32_t nType, CWalkContext& context) noexcept {
  if (nFlags & kWalkEnterAnyMode) return walk.visitor.nEnterAnyMode(context);
  switch (nType) {
    case 1: return walk.visitor.nEnterTop(context);
    case 2: return walk.visitor.nEnterNested(context);
    case 3: return walk.visitor.nEnterLibrary(context);
    default: return walk.visitor.nEnterAnyMode(context);
  }
}

// A temporary container at a position of a file, walked then freed.
uint32_t nWalkOpened(const std::u16string& path, uint64_t nPosition, SWalk& walk, uint32_t nType,
                     const std::u16string& name, const CWalkContext& parent) noexcept {
  if (path.empty()) return 0;
  std::unique_ptr<CLibraryContainer> other(new (std::nothrow) CLibraryContainer());
  // A container that cannot be opened is skipped: 0 lets the caller go on with the next one, where
  // kWalkAbort would end the whole walk.
  if (!other || !other->bOpenEx(path.c_str(), nPosition, 0)) return 0;
  return nWalk(*other, walk, nType, name, &parent);
}

// A nested container lies in the same file as its parent, at the start of its first main part, so
// it is opened by the parent's path and that absolute position. One without a main part has no
// position and is passed over.
uint32_t nWalkNested(CLibraryContainer& container, SWalk& walk, uint32_t nFlags, const CWalkContext& context) noexcept {
  if (nFlags & kWalkCodeKindsOnly) return 0;
  for (uint32_t i = 0; i < container.nElementCount(); ++i) {
    CLibraryElement* pElement = container.pElementAt(i);
    if (pElement->kind != kvl::kKindNested || !pElement->mainCount) continue;
    if (bMarkedOnly(nFlags) && !(pElement->flags & kvl::kElementWalked)) continue;
    const uint64_t nAt = container.nAbsolute(pElement->mainParts[0].offset);
    const std::u16string name = pElement->name ? pElement->name : u"";
    if (nWalkOpened(container.Path(), nAt, walk, 2, name, context) == kWalkAbort) return kWalkAbort;
  }
  return 0;
}

uint32_t nWalkLibraries(CLibraryContainer& container, SWalk& walk, const CWalkContext& context) noexcept {
  LibraryList list;
  bReadLibraryListOf(list, container, nullptr);
  const std::u16string& path = container.Path();
  const std::u16string folder = path.substr(0, path.rfind(u'\\') + 1);
  for (const auto& record : list) {
    if (record->flags & kLibraryNotContainerFile) continue;
    // Only the file name of the recorded path is used, and the library is looked for beside the
    // container: for C:\app\main.x and a record D:\lib\tools.x, this gives C:\app\tools.x. A path
    // without a backslash works too, because rfind then gives npos and npos + 1 is 0.
    const std::u16string libraryPath = folder + record->path.substr(record->path.rfind(u'\\') + 1);
    bool bSeen = false;
    for (const std::u16string& seen : walk.visited) bSeen = bSeen || bSameFoldedName(seen.c_str(), libraryPath.c_str());
    if (bSeen) continue;
    // Noted before the descent, so libraries that list each other end instead of recursing without
    // limit. The list covers the whole walk: a library named by two containers is shown once, and
    // one that failed to open is not tried again.
    walk.visited.push_back(libraryPath);
    if (nWalkOpened(libraryPath, 0, walk, 3, record->name, context) == kWalkAbort) return kWalkAbort;
  }
  return 0;
}

// The order is fixed: entry, own elements, nested containers, libraries. If the visitor declines
// to enter, the container and all below it are skipped, but 0 is returned so that its neighbours
// are still walked.
uint32_t nWalk(CLibraryContainer& container, SWalk& walk, uint32_t nType, const std::u16string& name,
               const CWalkContext* pParent) noexcept {
  try {
    const uint32_t nFlags = walk.visitor.nFlags();
    // Tested before nEnter, so in marked-only mode the visitor never hears of a container without
    // the companion flag.
    if (bMarkedOnly(nFlags) && !container.bHasFlag(kvl::kContainerCompanion)) return 0;
    std::u16string displayPath;
    // The starting container has an empty display path and its children show just their name;
    // deeper ones are joined, so "forms" inside "lib" becomes "lib\forms".
    if (pParent) displayPath = pParent->DisplayPath().empty() ? name : pParent->DisplayPath() + u"\\" + name;
    CWalkContext context(container, name, std::move(displayPath));
    if (nEnter(walk, nFlags, nType, context) != kWalkEnter) return 0;
    // Skipping own elements concerns the container the walk started from:
    // nested containers and libraries show theirs.
    if (pParent || !(nFlags & kWalkNoOwnElements)) {
      for (uint32_t i = 0; i < container.nElementCount(); ++i) {
        CLibraryElement* pElement = container.pElementAt(i);
        if (!bOwnElementWalked(nFlags, *pElement)) continue;
        CElementView view(container, *pElement);
        if (walk.visitor.nElement(view) == kWalkAbort) return kWalkAbort;
      }
    }
    if ((nFlags & kWalkNested) && nWalkNested(container, walk, nFlags, context) == kWalkAbort) return kWalkAbort;
    if ((nFlags & kWalkLibraries) && nWalkLibraries(container, walk, context) == kWalkAbort) return kWalkAbort;
    return 0;
  } catch (...) {
    // nWalk is noexcept, so an exception leaving it, such as a failed string allocation, would
    // terminate the program. Caught here, it ends only this container's step.
    return 0;
  }
}

}  // namespace

// The null parent marks the starting container, the only one kWalkNoOwnElements applies to.
uint32_t nWalkContainerElements(CLibraryContainer& container, IElementVisitor& visitor) noexcept {
  SWalk walk{visitor, {}};
  return nWalk(container, walk, container.bHasFlag(kvl::kContainerDirectoryMode2) ? 1 : 0, std::u16string(), nullptr);
}
