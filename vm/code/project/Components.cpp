// External components: their declarations, the location files beside the
// project, the version check and the loading as an attached library or as a
// component project of their own.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/errors/ModuleMessages.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "common/binarystream/BinaryStream.h"
#include "common/profile/ProfileFile.h"
#include "common/security/Secrets.h"
#include "vm/code/codestore/CodeEntry.h"
#include "common/text/TextCompare.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ComponentInfo.h"
#include "vm/code/project/Project.h"

namespace {

int32_t nCompareVersions(const std::u16string& a, const std::u16string& b) {
  return nCompareNatural(a.c_str(), static_cast<int32_t>(a.size()), b.c_str(), static_cast<int32_t>(b.size()), 0);
}

// Device path with "\.\" and "\..\" collapsed, without a trailing separator.
std::u16string Normalised(const std::u16string& path) {
  char16_t out[kPathBuffer] = {};
  if (path.empty() || path.size() > kPathChars || nMakeAbsolutePath(path.c_str(), out) > kPathChars) return u"";
  std::u16string result = out;
  while (!result.empty() && (result.back() == u'\\' || result.back() == u'/')) result.pop_back();
  return result;
}

bool bInsideFolder(const std::u16string& path, const std::u16string& folder) {
  if (folder.empty() || path.size() < folder.size()) return false;
  if (!bSameText(path.substr(0, folder.size()).c_str(), folder.c_str())) return false;
  return path.size() == folder.size() || path[folder.size()] == u'\\' || path[folder.size()] == u'/';
}

}  // namespace

int32_t nCompareComponentVersions(const std::u16string& oldestAccepted, const std::u16string& declared) {
  if (oldestAccepted.empty() || declared.empty()) return kVersionsCompatible;
  return nCompareVersions(declared, oldestAccepted) < 0 ? kVersionDeclaredTooOld : kVersionsCompatible;
}

LibraryRecord* CProject::pFindComponentDeclaration(const std::u16string& name) {
  for (const auto& declaration : m_declarations)
    if (bSameText(declaration->name.c_str(), name.c_str())) return declaration.get();
  return nullptr;
}

CProjectComponentLink* CProject::pFindComponentLink(const std::u16string& name) {
  for (CProjectComponentLink* link : m_knownLinks)
    if (bSameText(link->name.c_str(), name.c_str())) return link;
  if (bSameText(m_name.c_str(), name.c_str())) return &m_ownLink;
  return nullptr;
}

// A location file chooses which library is loaded: its folder must lie in
// the application's or the runtime's folders unless the setting allows any.
std::u16string CProject::LocationFolderAllowed(const std::u16string& folder) const {
  const std::u16string normalised = Normalised(folder);
  if (normalised.empty()) return u"";
  if (m_environment.locationsAnywhere) return normalised;
  for (const std::u16string* root : {&m_environment.applicationFolder, &m_environment.frameworkFolder})
    if (bInsideFolder(normalised, Normalised(*root))) return normalised;
  return u"";
}

void CProject::ResolveComponentLocation(LibraryRecord& declaration, const std::u16string& explicitPath,
                                        const char16_t* section) {
  std::u16string given = explicitPath.empty() ? declaration.secondText : explicitPath;
  char16_t folder[kPathBuffer] = {};
  char16_t root[kPathBuffer] = {};
  char16_t name[kPathBuffer] = {};
  char16_t extension[kPathBuffer] = {};
  SplitPath(declaration.path.c_str(), root, folder, name, extension);
  std::u16string chosen;
  if (!given.empty()) {
    chosen = given;
  } else {
    const std::u16string iniPath = m_folder + u"\\" + name + u".ini";
    char16_t value[kPathBuffer] = {};
    nGetProfileString(section, u"Localisation", u"", value, kPathBuffer, iniPath.c_str());
    if (value[0] == 0) return;
    chosen = LocationFolderAllowed(value);
    if (chosen.empty()) return;  // refused: the declared path stands
  }
  while (!chosen.empty() && chosen.back() == u'\\') chosen.pop_back();
  declaration.path = chosen + u"\\" + name + extension;
  declaration.value = 1;
}

bool CProject::bCheckComponentVersion(const CLibraryContainer& container, const LibraryRecord& declaration,
                                      CXError& error) {
  const std::u16string& version = container.Info().texts[4];
  const std::u16string& oldest = container.Info().texts[6];
  const std::u16string& declared = declaration.thirdText;
  if (nCompareVersions(version, declared) < 0) {
    error.SetError(VmModuleInfo(), kErrLibraryOlder, declaration.name.c_str(), declaration.path.c_str(),
                   version.c_str(), declared.c_str());
    return false;
  }
  if (nCompareComponentVersions(oldest, declared) == kVersionDeclaredTooOld) {
    error.SetError(VmModuleInfo(), kErrDeclaredTooOld, declaration.name.c_str(), declaration.path.c_str(),
                   declared.c_str(), oldest.c_str());
    return false;
  }
  return true;
}

CSharedLibraryContainer* CProject::pOpenLibraryByPath(const std::u16string& path, CXError& error) {
  const std::u16string full = pFullLibraryPath(path);
  SOpenRequest request;
  request.path = full.c_str();
  return Containers().pOpenLibraryFile(request, nullptr, error, 0);
}

CSharedLibraryContainer* CProject::pOpenEmbeddedComponent(LibraryRecord& declaration, CXError& error) {
  SLibraryPlace place;
  if (!bFindNestedContainer(declaration.name, place)) {
    error.SetError(VmModuleInfo(), kErrComponentNameUnknown, declaration.name.c_str());
    return nullptr;
  }
  SOpenRequest request;
  request.position = place.position;
  request.parent = place.container;
  request.parentElement = place.element;
  // A parent read from a file lends no memory block: the nested container
  // is read from that file at its position.
  const std::u16string parentPath = place.container->Path();
  if (!place.container->pMemoryBlock()) request.path = parentPath.c_str();
  CSharedLibraryContainer* embedded = Containers().pOpenEmbeddedComponent(request, error);
  if (!embedded) return nullptr;
  // A debug location may name a library that replaces the embedded one
  // when both carry the same identity.
  LibraryRecord probe = declaration;
  probe.value = 0;
  ResolveComponentLocation(probe, u"", u"Debug");
  if (probe.value) {
    CSharedLibraryContainer* replacement = pOpenLibraryByPath(probe.path, error);
    if (!replacement) {
      Containers().ReleaseLibrary(embedded);
      return nullptr;
    }
    if (std::memcmp(replacement->Info().identity, embedded->Info().identity, sizeof embedded->Info().identity) == 0) {
      Containers().ReleaseLibrary(embedded);
      return replacement;
    }
    Containers().ReleaseLibrary(replacement);
  }
  embedded->SetFlag(kvl::kContainerCloseBetweenUses, false);
  return embedded;
}

CSharedLibraryContainer* CProject::pOpenComponentLibraryFromParents(const std::u16string& name, CXError& error) {
  for (CProject* parent = m_enclosing; parent; parent = parent->m_enclosing) {
    LibraryRecord* declaration = parent->pFindComponentDeclaration(name);
    if (declaration && (declaration->flags & kLibraryNotContainerFile))
      return parent->pOpenEmbeddedComponent(*declaration, error);
  }
  return nullptr;
}

CSharedLibraryContainer* CProject::pOpenComponentLibrary(LibraryRecord& declaration, CXError& error) {
  CSharedLibraryContainer* container = nullptr;
  if (declaration.flags & kLibraryNotContainerFile) {
    container = pOpenEmbeddedComponent(declaration, error);
  } else {
    ResolveComponentLocation(declaration, u"", u"General");
    container = pOpenLibraryByPath(declaration.path, error);
    if (!container && m_enclosing) {
      CXError climb;
      container = pOpenComponentLibraryFromParents(declaration.name, climb);
      if (container) error.Reset();
      else if (climb.bIsError()) error.CopyFrom(climb);
    }
  }
  if (!container) return nullptr;
  declaration.path = container->Path();
  if (bCheckComponentVersion(*container, declaration, error)) return container;
  Containers().ReleaseLibrary(container);
  return nullptr;
}

CProjectComponentLink* CProject::pAttachComponentLibrary(LibraryRecord& declaration, CSharedLibraryContainer* container,
                                                  CXError& error) {
  const bool testRun = (m_environment.runFlags & kRunTest) != 0;
  if (!bReadLibraryListOf(m_declarations, *container, testRun ? &m_declarations : nullptr)) {
    Containers().ReleaseLibrary(container);
    return nullptr;
  }
  auto link = std::make_unique<CProjectComponentLink>();
  link->kind = kLinkExternalLibrary;
  link->name = declaration.name;
  link->declaration = &declaration;
  link->project = this;
  CProjectComponentLink* raw = link.get();
  const int32_t index = nAddLibrary(container, raw, kLibraryComponent);
  raw->library = pLibraryAt(uint32_t(index));
  {
    // The dump and the end read the loaded links from other threads.
    CLibraryListLock lock(*this);
    m_loadedLinks.push_back(std::move(link));
  }
  m_knownLinks.push_back(raw);
  if (bAttachLibrary(*raw->library, error)) return raw;
  CXError ignored;
  bCloseLibrary(static_cast<uint32_t>(index), ignored);
  UnloadComponent(declaration);
  return nullptr;
}

CProjectComponentLink* CProject::pCreateComponentProject(LibraryRecord& declaration, CSharedLibraryContainer* container,
                                                  CXError& error) {
  auto link = std::make_unique<CProjectComponentLink>();
  link->kind = kLinkExternalProject;
  link->name = declaration.name;
  link->declaration = &declaration;
  std::memcpy(link->identity, container->Info().identity, sizeof link->identity);
  // A shared component project has no enclosing project; the registry holds
  // it when its library has an identity.
  const bool shared = container->bHasFlag(kvl::kContainerSharedComponent);
  const bool registered = shared && std::any_of(std::begin(link->identity), std::end(link->identity),
                                                [](uint8_t byte) { return byte != 0; });
  if (shared) {
    link->ownDeclaration = std::make_unique<LibraryRecord>(declaration);
    link->declaration = link->ownDeclaration.get();
  }
  link->ownedProject = std::make_unique<CProject>(m_environment, shared ? nullptr : this);
  CProject& component = *link->ownedProject;
  link->project = &component;
  component.m_name = declaration.name;
  char16_t folder[kPathBuffer] = {};
  char16_t file[kPathBuffer] = {};
  SplitFolderAndFile(container->Path().c_str(), folder, file);
  component.m_folder = folder;
  while (!component.m_folder.empty() && component.m_folder.back() == u'\\') component.m_folder.pop_back();
  component.m_ownLink.name = declaration.name;
  component.m_componentDeclaration = link->declaration;
  component.m_checkers = m_checkers;  // the application's checkers apply to its components
  const int32_t index = component.nAddLibrary(container, &component.m_ownLink, kLibraryFromFile);
  if (!bReadLibraryListOf(component.m_declarations, *container, nullptr) ||
      !component.bOpenComponentProject(*component.pLibraryAt(uint32_t(index)), error))
    return nullptr;  // the component project releases the container
  CProjectComponentLink* raw = link.get();
  if (registered) {
    m_environment.componentRegistry.push_back(std::move(link));
  } else {
    CLibraryListLock lock(*this);
    m_loadedLinks.push_back(std::move(link));
  }
  m_knownLinks.push_back(raw);
  return raw;
}

int32_t CProject::nLoadComponent(const std::u16string& name, CProjectComponentLink** out, CXError& error,
                                 bool notify) {
  const size_t dot = name.find(u'.');
  if (dot != std::u16string::npos) {
    CProjectComponentLink* first = nullptr;
    const int32_t answer = nLoadComponent(name.substr(0, dot), &first, error, notify);
    if (answer != 0 || !first->project) return answer;
    return first->project->nLoadComponent(name.substr(dot + 1), out, error, notify);
  }
  if (CProjectComponentLink* known = pFindComponentLink(name)) {
    if (out) *out = known;
    return 0;
  }
  LibraryRecord* declaration = pFindComponentDeclaration(name);
  if (!declaration) return 1;
  for (const auto& registered : m_environment.componentRegistry) {
    CProjectComponentLink* shared = registered.get();
    if (!shared->declaration || !bSameLibrary(*shared->declaration, *declaration)) continue;
    // A shared project's library is the first of its own project.
    const CProjectLibrary* library =
        shared->library ? shared->library : (shared->project ? shared->project->pLibraryAt(0) : nullptr);
    if (!library || !bCheckComponentVersion(*library->container, *declaration, error)) return 2;
    m_knownLinks.push_back(shared);
    if (out) *out = shared;
    return 0;
  }
  CSharedLibraryContainer* container = pOpenComponentLibrary(*declaration, error);
  if (!container) {
    // A component project names which of its components failed; the
    // open error stays below.
    if (m_componentDeclaration || m_internal)
      error.SetError(VmModuleInfo(), kErrComponentLibraryMissing, name.c_str(), m_name.c_str());
    return 2;
  }
  const std::u16string version = container->Info().texts[4];
  CProjectComponentLink* link = container->bHasFlag(kvl::kContainerComponentOnly)
                             ? pAttachComponentLibrary(*declaration, container, error)
                             : pCreateComponentProject(*declaration, container, error);
  if (!link) {
    error.nLevel = kErrorLevelError;
    return 2;
  }
  if (m_environment.refuseNewComponents && !notify) {
    CXError ignored;
    if (const int32_t index = nIndexOfLibrary(link->library); link->kind == kLinkExternalLibrary && index >= 0)
      bCloseLibrary(uint32_t(index), ignored);
    UnloadComponent(*declaration);
    return 2;
  }
  if (!m_enclosing && m_environment.componentObserver)
    m_environment.componentObserver->ComponentLoaded(declaration->name, version);
  if (out) *out = link;
  return 0;
}

bool CProject::bLoadDeclaredComponents(CXError& error) {
  // Loading may append declarations (the libraries' own lists): walk by index.
  for (size_t i = 0; i < m_declarations.size(); ++i) {
    if (m_declarations[i]->number != 0) continue;
    const std::u16string name = m_declarations[i]->name;
    if (nLoadComponent(name, nullptr, error, true) == 2) return false;
  }
  return true;
}

int32_t CProject::nCheckComponent(const std::u16string& name, const std::u16string& path, CXError& error) {
  if (pFindComponentLink(name)) return 5;
  LibraryRecord* declaration = pFindComponentDeclaration(name);
  if (!declaration) {
    error.SetError(VmModuleInfo(), kErrComponentNameUnknown, name.c_str());
    return 0;
  }
  ResolveComponentLocation(*declaration, path, u"General");
  const std::u16string full = pFullLibraryPath(declaration->path);
  if (!path.empty()) declaration->secondText = path;
  SOpenRequest request;
  request.path = full.c_str();
  CSharedLibraryContainer* container = Containers().pOpenLibraryFile(request, nullptr, error, 0);
  if (!container) {
    if (bFileExists(full.c_str())) return 0;
    error.nLevel = kErrorLevelWarning;
    return 1;
  }
  int32_t answer = 4;
  if (!bCheckComponentVersion(*container, *declaration, error)) {
    answer = error.nCode == static_cast<int32_t>(kErrLibraryOlder) ? 2 : 3;
    error.nLevel = kErrorLevelWarning;
  }
  Containers().ReleaseLibrary(container);
  return answer;
}

void CProject::UnloadComponent(const LibraryRecord& declaration) {
  for (size_t i = m_knownLinks.size(); i-- > 0;) {
    if (!bSameText(m_knownLinks[i]->name.c_str(), declaration.name.c_str())) continue;
    m_knownLinks.erase(m_knownLinks.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  std::unique_ptr<CProjectComponentLink> unloaded;
  {
    CLibraryListLock lock(*this);
    for (size_t i = m_loadedLinks.size(); i-- > 0;) {
      if (!bSameText(m_loadedLinks[i]->name.c_str(), declaration.name.c_str())) continue;
      unloaded = std::move(m_loadedLinks[i]);
      m_loadedLinks.erase(m_loadedLinks.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // The link and its project go without the lock held.
  if (unloaded) return;
  auto& registry = m_environment.componentRegistry;
  for (size_t i = 0; i < registry.size(); ++i) {
    if (!registry[i]->declaration || !bSameLibrary(*registry[i]->declaration, declaration)) continue;
    registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

int32_t CProject::nComponentStatus(const std::u16string& name, const std::u16string& path, CXError& error) {
  if (name.empty() && path.empty()) return 5;
  LibraryRecord fromPath;
  LibraryRecord* declaration = &fromPath;
  if (!name.empty()) {
    declaration = pFindComponentDeclaration(name);
    if (!declaration) return 6;
  } else {
    fromPath.path = path;
  }
  LibraryRecord looked = *declaration;
  ResolveComponentLocation(looked, u"", u"General");
  const std::u16string full = pFullLibraryPath(looked.path);
  SOpenRequest request;
  request.path = full.c_str();
  request.flags = 4;
  CXError openError;
  CSharedLibraryContainer* container = Containers().pOpenLibraryFile(request, nullptr, openError, 1);
  if (!container) {
    if (bFileExists(full.c_str())) {
      error.CopyFrom(openError);
      return 0;
    }
    return 1;
  }
  CXError versionError;
  int32_t status = 4;
  if (!bCheckComponentVersion(*container, looked, versionError))
    status = versionError.nCode == static_cast<int32_t>(kErrLibraryOlder) ? 2 : 3;
  Containers().ReleaseLibrary(container);
  return status;
}

bool CProject::SetLibraryList(const std::u16string& name, const uint8_t* block, uint32_t size) {
  if (size == 0) return true;
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ContainerPassword().c_str());
  if (!stream.WriteEncodedBytes(block, size) || stream.nRewind() < 8) return false;
  stream.ReadInt32();
  const uint32_t count = stream.ReadInt32();
  if (count > stream.nRemaining() / 5) return false;
  std::vector<std::u16string> names;
  for (uint32_t i = 0; i < count; ++i) {
    stream.ReadInt32();
    std::u16string text;
    if (stream.bReadPastEnd() || !bReadStoredText(stream, text)) return false;
    names.push_back(std::move(text));
  }
  m_applicationLibraries.insert(m_applicationLibraries.end(), names.begin(), names.end());
  if (!name.empty()) m_applicationLibraryName = name;
  return true;
}

bool CProject::bCommandOnUnloadedComponent(const std::u16string& name, const std::u16string& path, uint32_t command,
                                           SInfoValue& value, CXError& error) {
  LibraryRecord looked;
  if (!name.empty()) {
    const LibraryRecord* declaration = pFindComponentDeclaration(name);
    if (!declaration) {
      error.SetError(VmModuleInfo(), kErrComponentNameUnknown, name.c_str());
      return false;
    }
    looked = *declaration;
  } else {
    looked.path = path;
  }
  ResolveComponentLocation(looked, u"", u"General");
  const std::u16string full = pFullLibraryPath(looked.path);
  SOpenRequest request;
  request.path = full.c_str();
  request.flags = 4;
  CSharedLibraryContainer* container = Containers().pOpenLibraryFile(request, nullptr, error, 1);
  if (!container) {
    if (bFileExists(full.c_str())) return false;
    error.Reset();
    return true;
  }
  if (container->bHasFlag(kvl::kContainerComponentOnly)) {
    Containers().ReleaseLibrary(container);
    return true;
  }
  CProject component(m_environment, nullptr);
  component.m_name = looked.name;
  component.m_componentDeclaration = &looked;
  component.nAddLibrary(container, &component.m_ownLink, kLibraryFromFile);
  bComponentInfo(component, command, value);
  return true;  // the component project releases the container
}
