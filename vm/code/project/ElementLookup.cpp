// The lookup of project elements in the project's libraries and the loading
// of the code block of the element found; the lookup of an element by its
// numbers in the project's code.
#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "common/elementfile/ElementFile.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"
#include "common/security/Secrets.h"

namespace {

constexpr uint32_t kElementMarked = 0x100;
constexpr uint32_t kElementExternalFile = 0x4000;
constexpr uint32_t kStorageElementFile = 5;
constexpr uint32_t kExecutionPart = 1;

const char16_t* pszOrNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

// A request limited to one library passes over the libraries that neither are
// that library nor carry it as a patch.
bool bHoldsRequestedLibrary(const CProjectLibrary& library, const CElementRequest& request) {
  if (!request.restriction || &library == request.restriction) return true;
  const auto& patches = library.container->Patches();
  return std::find(patches.begin(), patches.end(), request.restriction->container) != patches.end();
}

void SetFoundPath(CElementRequest& request, const std::u16string& path) {
  if (request.foundPath) *request.foundPath = path.substr(0, kPathChars);
}

// The execution part of an element stored as a project element file: its
// part of kind 1 (else part 1) in the asked language.
bool bReadElementFilePart(CLibraryContainer& container, CLibraryElement& element, CElementRequest& request) {
  CXError cause;
  CEltProjetFile* file = container.pOpenElementFile(&element, cause);
  if (!file) return false;
  const int32_t found = file->nFindPart(kExecutionPart);
  std::vector<uint8_t> bytes;
  int32_t entry = 0;
  if (!file->bReadPart(found >= 0 ? static_cast<uint32_t>(found) : 1, bytes, static_cast<int32_t>(request.language),
                       &entry, 0))
    return false;
  request.target->Clear();
  const bool written = bytes.empty() || request.target->WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  request.target->nRewind();
  return written;
}

}  // namespace

CCodeEntry* CProject::pFindElementByNumbers(uint32_t nNumber1, uint32_t nNumber2) noexcept {
  const std::lock_guard<std::recursive_mutex> lock(CodeLock());
  return m_codeStore.pFindElementCode(nNumber1, nNumber2, ~0u);
}

std::shared_ptr<CCodeSource> CProject::pCreateCodeSource(CBinaryStream& code, const std::u16string& name,
                                                         const std::u16string& path, bool enciphered,
                                                         CProjectLibrary* library, bool merge, CXError& error,
                                                         bool afterOwn) {
  CBinaryStream stream;
  if (enciphered) {
    stream.Init(1, 1, 0, 0, nullptr);
    stream.SetPassword(secrets::ElementCodePassword().c_str());
  }
  code.nRewind();
  if (code.nSize() == 0 || !stream.WriteEncodedBytes(code.pData(), code.nSize()) || stream.nRewind() == 0) {
    error.SetError(VmModuleInfo(), kErrCodeLoad, name.c_str());
    return nullptr;
  }
  auto source = std::make_shared<CCodeSource>();
  source->name = name;
  source->foldedName = FoldedName(name.c_str());
  source->filePath = path;
  source->pOwner = library ? static_cast<void*>(library) : static_cast<void*>(this);
  source->pProject = this;
  source->pTypeContext = &m_typeContext;
  source->pTypeError = &m_typeContext.PendingError();
  source->pRecords = library ? &library->records : &m_recordTable;
  source->pCollections = &m_collectionInstances;
  source->pComponentProject = &m_classTable;
  source->pTypeDeclarations = &m_classTable;
  if (library) source->stringMode = SStringMode{library->container->Info().characterMode,
                                                library->container->Info().attributeWord};
  const bool read = afterOwn ? m_codeStore.bReadDirectoryAfterOwn(stream, source, &error)
                             : m_codeStore.bReadDirectory(stream, source, merge, &error);
  if (!read) {
    if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrCodeLoad, name.c_str());
    return nullptr;
  }
  m_codeSources.push_back(source);
  return source;
}

std::shared_ptr<CCodeSource> CProject::pCreateCodeSourceAndObject(
    CBinaryStream& code, const std::u16string& name, const std::u16string& path, bool enciphered,
    CProjectLibrary* library, CProjectComponentLink* link, std::shared_ptr<SElementObject>* object, bool merge,
    CXError& error) {
  std::shared_ptr<CCodeSource> source = pCreateCodeSource(code, name, path, enciphered, library, merge, error);
  if (source && object) {
    *object = std::make_shared<SElementObject>();
    (*object)->name = name;
    (*object)->link = link;
    (*object)->codeSource = source;
  }
  return source;
}

bool CProject::bLoadProjectCodeOfLibrary(CProjectLibrary& library, CXError& error) {
  // The project code of a library attached after the project's joins it:
  // its procedures are found after the project's own, which stand.
  const bool afterOwn = m_projectCodeLoaded;
  // An internal component's project code is the enclosing project's.
  if (afterOwn && (m_internal || (m_mainSource && m_mainSource->pOwner == &library))) return true;
  CLibraryContainer& container = *library.container;
  for (uint32_t i = 0; i < container.nElementCount(); ++i) {
    CLibraryElement* element = container.pElementAt(i);
    if (element->kind != kKindProjectCode || element->blockASize == 0 || m_elementCode.count(element)) continue;
    CBinaryStream code;
    if (!container.bReadBlockA(element, code)) continue;
    auto source = pCreateCodeSource(code, element->name, u"", true, &library, false, error, afterOwn);
    if (!source) return false;
    m_elementCode[element] = source;
  }
  // Only a complete load counts: a failed one is tried again.
  m_projectCodeLoaded = true;
  return true;
}

void CProject::NameElementObject(CElementRequest& request, CProjectComponentLink* link,
                                 std::shared_ptr<CCodeSource> source) {
  auto object = std::make_shared<SElementObject>();
  object->name = request.logicalName.empty() ? request.physicalName : request.logicalName;
  object->kind = request.kind;
  object->link = link;
  object->codeSource = source;
  request.elementObject = object;
  request.codeSource = std::move(source);
}

void CProject::SetLoadError(CXError& error, CProjectLibrary& library, CLibraryElement& element,
                            const CElementRequest& request, const char16_t* heading, bool withLanguage) {
  CXError& containerError = library.container->Error();
  if (&containerError != &error && containerError.bIsError()) error.CopyFrom(containerError);
  const bool physical = !request.physicalName.empty();
  const std::u16string& shown = physical ? request.physicalName : request.logicalName;
  error.SetErrorKeepDetails(VmModuleInfo(), kErrElementLoad, shown.c_str());
  error.AddText(heading);
  error.AddFormattedText(physical ? u"Nom physique : %s" : u"Nom logique : %s", shown.c_str());
  error.AddFormattedText(u"Type cherche: %d", static_cast<int>(request.kind));
  if (withLanguage) error.AddFormattedText(u"Langue : %d", static_cast<int>(request.language));
  error.AddFormattedText(u"KVL : %s", library.container->Path().c_str());
  error.AddFormattedText(u"Index : Nom physique : %s", element.path ? element.path : u"");
  error.AddFormattedText(u"Index : Nom logique : %s", element.name ? element.name : u"");
}

int32_t CProject::nLoadExternalFile(CProjectLibrary& library, CLibraryElement& element, CElementRequest& request,
                                    CProjectComponentLink* link, CXError& error) {
  if (!element.extra || !element.extra->text1) return kLookupNotHere;
  char16_t buffer[kPathBuffer] = {};
  const std::u16string path = pszFolderPath(buffer, element.extra->text1, element.extra->number1);
  std::u16string saved = std::move(request.physicalName);
  request.physicalName = path.substr(0, kPathChars);
  int32_t answer;
  if (request.kind == 3 || request.kind == 5 || request.kind == 0x70004)
    answer = nLoadFromElementFile(element.name ? element.name : u"", request, link, false, error, true);
  else
    answer = nLoadPlainFile(request, kFoundInExternalFile, error);
  request.physicalName = std::move(saved);
  request.libraryFound = &library;
  request.elementFound = &element;
  return answer;
}

int32_t CProject::nReadExecutionPart(CProjectLibrary& library, CLibraryElement& element, CElementRequest& request,
                                     CXError& error) {
  CLibraryContainer& container = *library.container;
  const bool elementFile = element.nStorageKind() == kStorageElementFile;
  const bool stored = elementFile ? (request.flags & kRequestRawRead) != 0 : (request.flags & kRequestStoredRead) != 0;
  if (!elementFile && (request.flags & kRequestRawRead)) return kLookupNotHere;
  if (stored) {
    SetFoundPath(request, element.path ? element.path : u"");
    request.whereFound = (library.flags & kLibrarySearchedLast) ? kFoundInLastLibrary : kFoundInLibrary;
    return container.bReadMainPart(&element, *request.target, 0, nullptr) ? kLookupFound : kLookupFailed;
  }
  if (elementFile ? bReadElementFilePart(container, element, request)
                  : container.bReadMainPart(&element, *request.target, request.language, &request.partLanguage))
    return kLookupNotHere;  // read: the caller goes on
  SetLoadError(error, library, element, request, u"Chargement de la partie execution d'un objet dans une KVL", true);
  return kLookupFailed;
}

std::shared_ptr<CCodeSource> CProject::pElementCode(CProjectLibrary& library, CLibraryElement& element,
                                                   CXError& error) {
  CLibraryListLock lock(*this);
  auto known = m_elementCode.find(&element);
  if (known != m_elementCode.end()) return known->second;
  CBinaryStream code;
  std::shared_ptr<CCodeSource> source;
  if (library.container->bReadBlockA(&element, code))
    source = pCreateCodeSource(code, element.name ? element.name : u"", u"", true, &library, element.reopened, error);
  if (source) m_elementCode[&element] = source;
  return source;
}

int32_t CProject::nLoadCodeOfFound(CProjectLibrary& library, CLibraryElement& element, CElementRequest& request,
                                   CProjectComponentLink* link, CXError& error) {
  const uint32_t where = (library.flags & kLibrarySearchedLast) ? kFoundInLastLibrary : kFoundInLibrary;
  if (element.blockASize == 0 || (request.flags & kRequestNoCode)) {
    request.whereFound = where;
    return kLookupFound;
  }
  std::shared_ptr<CCodeSource> source = pElementCode(library, element, error);
  if (!source) {
    SetLoadError(error, library, element, request, u"Chargement du code d'un objet dans une KVL", false);
    return kLookupFailed;
  }
  NameElementObject(request, link, source);
  request.whereFound = where;
  return kLookupFound;
}

int32_t CProject::pFindElementInLibraries(CProjectLibrary& library, CElementRequest& request,
                                          CProjectComponentLink* link, bool skipMarked, CXError& error) {
  CLibraryContainer& container = *library.container;
  const std::u16string qualifier = link ? link->qualifier : u"";
  CLibraryElement* element =
      container.pFindElement(pszOrNull(request.logicalName), pszOrNull(request.physicalName),
                             pszOrNull(request.fileNamePart), qualifier.c_str(), request.kind,
                             (request.flags & kRequestHidden) == 0);
  if (!element || (skipMarked && (element->flags & kElementMarked))) return kLookupNotHere;
  if (request.kind != 0 && request.kind != kKindProjectCode && request.kind != element->kind) {
    if (!bIsWindowKind(request.kind) || !bIsWindowKind(element->kind)) return kLookupNotHere;
    error.SetError(VmModuleInfo(), kErrWrongWindowKind, element->name);
    error.AddFormattedText(u"Nom logique  : %s", element->name);
    error.AddFormattedText(u"Type cherche : %d", static_cast<int>(request.kind));
    error.AddFormattedText(u"Type trouve  : %d", static_cast<int>(element->kind));
    return kLookupFailed;
  }
  if (element->flags & kElementExternalFile) return nLoadExternalFile(library, *element, request, link, error);
  if (request.target) {
    const int32_t read = nReadExecutionPart(library, *element, request, error);
    if (read != kLookupNotHere) return read;
  }
  request.libraryFound = &library;
  request.elementFound = element;
  request.stringMode = container.Info().characterMode;
  SetFoundPath(request, container.Path());
  return nLoadCodeOfFound(library, *element, request, link, error);
}

int32_t CProject::nFindElementInLibraries(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  CLibraryListLock lock(*this);
  for (uint32_t index : PreferredLibraries()) {
    CProjectLibrary* library = pLibraryAt(index);
    if (!library) continue;
    const int32_t answer = pFindElementInLibraries(*library, request, library->link, false, error);
    if (answer != kLookupNotHere) return answer;
  }
  return nFindInEveryLibrary(request, link, error);
}

int32_t CProject::nFindInEveryLibrary(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    if (!library || (library->flags & kLibrarySearchedLast) || !bHoldsRequestedLibrary(*library, request)) continue;
    CProjectComponentLink* passed = link;
    if ((link && link->kind == kLinkExternalLibrary) || (library->flags & kLibraryComponent)) passed = library->link;
    const int32_t answer = pFindElementInLibraries(*library, request, passed, false, error);
    if (answer != kLookupNotHere) return answer;
  }
  return kLookupNotHere;
}

int32_t CProject::nFindElementInLastLibraries(CElementRequest& request, CXError& error) {
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    if (!library || !(library->flags & kLibrarySearchedLast) || !bHoldsRequestedLibrary(*library, request)) continue;
    const int32_t answer = pFindElementInLibraries(*library, request, library->link, false, error);
    if (answer != kLookupNotHere) return answer;
  }
  return kLookupNotHere;
}

int32_t CProject::nFindInComponentLibraries(CElementRequest& request, CXError& error) {
  for (CProjectComponentLink* child : m_knownLinks) {
    CProject* component = child->project;
    if (!component || component == this || child->kind != kLinkExternalProject) continue;
    const int32_t answer = component->nFindElementInLibraries(request, child, error);
    if (answer != kLookupNotHere) return answer;
  }
  return kLookupNotHere;
}

int32_t CProject::nRetryWithSourceExtension(CElementRequest& request, bool last, CProjectComponentLink* link,
                                            CXError& error) {
  char16_t name[kPathBuffer] = {};
  request.physicalName.copy(name, kPathChars);
  SetFileExtension(name, pszSourceExtension(request.kind));
  const std::u16string savedPhysical = request.physicalName;
  const std::u16string savedFile = request.fileNamePart;
  request.physicalName = name;
  request.fileNamePart = pszFindFileName(name);
  const int32_t answer = last ? nFindElementInLastLibraries(request, error)
                              : nFindElementInLibraries(request, link, error);
  request.physicalName = savedPhysical;
  request.fileNamePart = savedFile;
  return answer;
}

int32_t CProject::nFindElementOrDefault(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  int32_t answer = kLookupNotHere;
  const uint32_t run = m_environment.runFlags;
  if (!request.logicalName.empty() && (run & kRunTest) && !(run & kRunWithoutLibraries) && !request.restriction)
    answer = nFindInProjectDescription(request, link, error);
  else if (request.logicalName.empty() && (run & kRunWithoutLibraries) && !(request.flags & kRequestNoElementFiles))
    answer = nLoadFromRelativePaths(request, link, error);
  if (answer != kLookupNotHere) return answer;
  if ((answer = nFindElementInLibraries(request, link, error)) != kLookupNotHere) return answer;
  if (!request.physicalName.empty()) answer = nRetryWithSourceExtension(request, false, link, error);
  return answer;
}

int32_t CProject::nLoadOwnElement(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  CLibraryListLock lock(*this);
  int32_t answer = kLookupNotHere;
  if (!(request.flags & kRequestOnlyLastLibraries)) {
    if (!(request.flags & kRequestNoLibraries) && !m_libraries.empty() &&
        (answer = nFindElementOrDefault(request, link, error)) != kLookupNotHere)
      return answer;
    if (!(request.flags & kRequestNoElementFiles) && !request.restriction &&
        (answer = nLoadFromPhysicalFiles(request, link, error)) != kLookupNotHere)
      return answer;
    if ((request.flags & kRequestComponents) && !request.restriction) {
      if ((answer = nFindInComponentLibraries(request, error)) != kLookupNotHere) return answer;
      if (request.resolver && (answer = request.resolver->nResolve(request, error)) != kLookupNotHere) return answer;
    }
  }
  if (request.flags & kRequestNoLastLibraries) return kLookupNotHere;
  answer = nFindElementInLastLibraries(request, error);
  if (answer == kLookupNotHere && !m_libraries.empty() && !(request.flags & kRequestNoLibraries) &&
      !request.physicalName.empty())
    answer = nRetryWithSourceExtension(request, true, link, error);
  return answer;
}

int32_t CProject::nFindInComponent(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  const int32_t answer = nLoadOwnElement(request, link, error);
  if (answer != kLookupNotHere || (request.flags & kRequestNoLastLibraries) || !m_internal || !m_enclosing)
    return answer;
  return m_enclosing->nLoadProjectElement(request, &m_enclosing->OwnLink(), error);
}

int32_t CProject::nLoadProjectElement(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  return m_internal ? nFindInComponent(request, link, error) : nLoadOwnElement(request, link, error);
}

uint32_t CProject::nFindComponentResource(const std::u16string& name) {
  if (m_description)
    if (SDescriptionElement* element = m_description->pElementByName(name, 0); element && element->kind != 0)
      return element->kind;
  return nKindOfElement(name);
}

uint32_t CProject::nKindOfElement(const std::u16string& name) {
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    if (!library) continue;
    CLibraryElement* element =
        library->container->pFindElement(name.c_str(), nullptr, nullptr, m_ownLink.qualifier.c_str(), 0xFFFFFFFFu, true);
    if (element) return element->kind;
  }
  return m_internal && m_enclosing ? m_enclosing->nKindOfElement(name) : 0;
}
