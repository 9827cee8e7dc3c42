// Elements taken from files instead of libraries: plain files read whole,
// compiled element files beside their sources (with a cache of the code
// made from each), and the element list of the project description.
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/elementfile/ElementFile.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "platform/Files.h"
#include "platform/LastError.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"

namespace {

constexpr uint32_t kPartExecution = 1;
constexpr uint32_t kPartCode = 4;
constexpr uint32_t kPartLanguage = 3;

bool bStartsRelative(const std::u16string& path) {
  return path.rfind(u".\\", 0) == 0 || path.rfind(u"..\\", 0) == 0;
}

void SetFoundPath(CElementRequest& request, const std::u16string& path) {
  if (request.foundPath) *request.foundPath = path.substr(0, kPathChars);
}

// The compiled file of a source path: the source path followed by the
// compiled extension of the kind, unless the path names it already (the
// source itself often lies beside it).
std::u16string CompiledFileOf(const std::u16string& path, uint32_t kind) {
  const std::u16string extension = pszCompiledExtension(kind);
  if (extension.empty()) return path;
  if (path.size() >= extension.size() &&
      bSameText(path.substr(path.size() - extension.size()).c_str(), extension.c_str()))
    return path;
  return path + extension;
}

// The stamp of an opened compiled element file as its reader reports it:
// the chosen version block's place, the number of versions and the part
// table, with the length and last write time of the reader's file, so that
// a file written again gets another stamp.
uint32_t nElementFileStamp(CEltProjetFile& file) {
  uint32_t hash = 2166136261u;
  auto mix = [&hash](uint64_t value) {
    for (int i = 0; i < 8; ++i) hash = (hash ^ static_cast<uint8_t>(value >> (8 * i))) * 16777619u;
  };
  mix(static_cast<uint64_t>(file.nBlockPosition()));
  mix(file.nVersionCount());
  for (uint32_t i = 0; i < file.nPartCount(); ++i) mix((uint64_t{file.Part(i).kind} << 32) | file.Part(i).size);
  mix(static_cast<uint64_t>(file.nGetLength()));
  uint64_t written = 0;
  platform::FileHandle handle = platform::OpenFile(file.pszPath() ? file.pszPath() : u"", 0,
                                                   platform::kFileShareRead | platform::kFileShareWrite,
                                                   platform::kOpenExisting, 0);
  if (handle != platform::kInvalidFileHandle) {
    platform::GetFileTimes(handle, nullptr, nullptr, &written);
    platform::CloseFile(handle);
  }
  mix(written);
  return hash;
}

void TakeFileError(CEltProjetFile& file, CXError& error) {
  if (CXError* fileError = file.pGetError(); fileError && fileError != &error && fileError->bIsError())
    error.CopyFrom(*fileError);
}

void SetExecutionPartError(CXError& error, const CElementRequest& request) {
  error.SetErrorKeepDetails(VmModuleInfo(), kErrElementLoad, request.physicalName.c_str());
  error.AddText(u"Chargement de la partie execution d'un objet directement dans le fichier physique");
  error.AddFormattedText(u"Nom physique du fichier : %s", request.physicalName.c_str());
  error.AddFormattedText(u"Type de fichier : %d", static_cast<int>(request.kind));
  error.AddFormattedText(u"Langue de la partie execution demandee : %d", static_cast<int>(request.language));
}

void SetFileCodeError(CXError& error, const CElementRequest& request) {
  error.SetErrorKeepDetails(VmModuleInfo(), kErrCodeLoad, request.physicalName.c_str());
  error.AddText(u"Chargement du code d'un element directement dans le fichier physique");
  error.AddFormattedText(u"Nom physique du fichier : %s", request.physicalName.c_str());
  error.AddFormattedText(u"Type de fichier : %d", static_cast<int>(request.kind));
}

// Opens the compiled file of the request's physical name: 1 when there is
// none, 2 when it does not open (the reader's error copied), else 0.
int32_t nOpenElementFile(CEltProjetFile& file, const CElementRequest& request, std::u16string& path, CXError& error) {
  if (request.physicalName.empty()) return kLookupNotHere;
  path = CompiledFileOf(request.physicalName, request.kind);
  if (!bFileExists(path.c_str())) return kLookupNotHere;
  if (file.bOpen(path.c_str(), platform::kFileAccessRead, platform::kFileShareRead, platform::kOpenExisting, 0))
    return kLookupFound;
  TakeFileError(file, error);
  if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrElementLoad, path.c_str());
  return kLookupFailed;
}

// Reads the part at index (or, at -1, the first part of the selected kind,
// else part 1) in the asked language into the request's target.
bool bReadExecutionPartOfFile(CEltProjetFile& file, CElementRequest& request, int32_t index) {
  if (!request.target) return true;
  if (index < 0) index = file.nFindPart(request.partSelector & 0xFF);
  if (index < 0) index = 1;
  std::vector<uint8_t> part;
  int32_t entry = 0;
  request.target->Clear();
  const bool read =
      file.bReadPart(static_cast<uint32_t>(index), part, static_cast<int32_t>(request.language), &entry, 0) &&
      (part.empty() || request.target->WriteBytes(part.data(), static_cast<uint32_t>(part.size())));
  request.target->nRewind();
  return read;
}

std::u16string WithSourceExtension(const std::u16string& path, uint32_t kind) {
  char16_t name[kPathBuffer] = {};
  path.copy(name, kPathChars);
  SetFileExtension(name, pszSourceExtension(kind));
  return name;
}

}  // namespace

void CProject::ReadLanguagePart(CEltProjetFile& file, const CElementRequest& request) {
  const int32_t index = file.nFindPart(kPartLanguage);
  if (index < 0) return;
  SLanguagePartRecord* record = pLanguagePartsByName(request.physicalName, 1);
  std::vector<uint8_t> part;
  int32_t entry = 0;
  if (record->pPartOfLanguage(request.language) ||
      !file.bReadPart(static_cast<uint32_t>(index), part, static_cast<int32_t>(request.language), &entry, 0))
    return;
  nReadLanguagePart(*record, part.data(), static_cast<uint32_t>(part.size()), request.language);
}

int32_t CProject::nLoadPlainFile(CElementRequest& request, uint32_t whereFound, CXError& error) {
  if (request.physicalName.empty() || !bFileExists(request.physicalName.c_str())) return kLookupNotHere;
  platform::FileHandle file =
      platform::OpenFile(request.physicalName, platform::kFileAccessRead,
                         platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) {
    error.SetSystemError(platform::GetLastError());
    return kLookupFailed;
  }
  bool read = true;
  if (request.target) {
    uint64_t size = 0;
    read = platform::GetFileSize(file, &size) && size < 0xFFFFFFFFull;
    std::vector<uint8_t> bytes(read ? static_cast<size_t>(size) : 0);
    uint32_t got = 0;
    read = read && (bytes.empty() || (platform::ReadFile(file, bytes.data(), static_cast<uint32_t>(size), &got) &&
                                      got == size));
    if (!read) error.SetSystemError(platform::GetLastError());
    request.target->Clear();
    if (read && !bytes.empty()) read = request.target->WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    request.target->nRewind();
  }
  platform::CloseFile(file);
  if (!read) return kLookupFailed;
  SetFoundPath(request, request.physicalName);
  request.whereFound = whereFound;
  return kLookupFound;
}

int32_t CProject::nLoadFromElementFile(const std::u16string& logicalName, CElementRequest& request,
                                       CProjectComponentLink* link, bool fromDescription, CXError& error,
                                       bool forceLanguagePart) {
  if (request.kind == kKindClass)
    return nLoadClassFromCompiledFiles(request.cacheRecord, request, link, fromDescription, error);
  CEltProjetFile file;
  std::u16string path;
  if (const int32_t opened = nOpenElementFile(file, request, path, error); opened != kLookupFound) return opened;
  SetFoundPath(request, path);
  if (!bReadExecutionPartOfFile(file, request, request.partIndex)) {
    TakeFileError(file, error);
    SetExecutionPartError(error, request);
    return kLookupFailed;
  }
  request.whereFound = kFoundInElementFile;
  if (request.kind == kKindProjectCode || (request.flags & kRequestNoCode)) return kLookupFound;

  SCompiledFileRecord fresh;
  SCompiledFileRecord* record = request.cacheRecord;
  for (SCompiledFileRecord& known : m_fileCache)
    if (!record && bSameText(known.path.c_str(), path.c_str())) record = &known;
  if (!record) record = &fresh;
  const uint32_t stamp = nElementFileStamp(file);
  if (record->codeSource && record->stamp == stamp) {
    NameElementObject(request, link, record->codeSource);
    return kLookupFound;
  }
  if (record->codeSource && !m_codeStore.bFreeBuffer(record->codeSource->nBufferSlot)) {
    error.SetError(VmModuleInfo(), kErrCodeNotFreed, request.physicalName.c_str());
    return kLookupFailed;
  }
  record->codeSource.reset();
  std::shared_ptr<CCodeSource> source;
  if (const int32_t loaded = nLoadCodeOfElementFile(file, logicalName, path, request, link, source, error);
      loaded != kLookupFound)
    return loaded;
  if (!fromDescription || forceLanguagePart) ReadLanguagePart(file, request);
  record->path = path;
  record->stamp = stamp;
  record->codeSource = source;
  if (record == &fresh) m_fileCache.push_back(std::move(fresh));
  NameElementObject(request, link, source);
  return kLookupFound;
}

int32_t CProject::nLoadCodeFromElementFile(CEltProjetFile& file, CProjectComponentLink* link,
                                           std::shared_ptr<SElementObject>* object,
                                           std::shared_ptr<CCodeSource>* source, CXError& error) {
  const char16_t* path = file.pszPath();
  if (!path || !*path) return kLookupNotHere;
  const int32_t index = file.nFindPart(kPartCode);
  if (index < 0) return kLookupFailed;
  std::vector<uint8_t> code;
  int32_t entry = 0;
  if (!file.bReadPart(static_cast<uint32_t>(index), code, 0, &entry, 0)) {
    TakeFileError(file, error);
    return kLookupFailed;
  }
  CBinaryStream stream;
  if (!code.empty()) stream.WriteBytes(code.data(), static_cast<uint32_t>(code.size()));
  std::shared_ptr<CCodeSource> made =
      pCreateCodeSourceAndObject(stream, u"", path, false, nullptr, link, object, false, error);
  if (!made) return kLookupFailed;
  if (source) *source = std::move(made);
  return kLookupFound;
}

int32_t CProject::nLoadCodeOfElementFile(CEltProjetFile& file, const std::u16string& logicalName,
                                         const std::u16string& path, const CElementRequest& request,
                                         CProjectComponentLink* link, std::shared_ptr<CCodeSource>& source,
                                         CXError& error) {
  CXError partError;
  if (nLoadCodeFromElementFile(file, link, nullptr, &source, partError) == kLookupFound) return kLookupFound;
  // Inside a load by name, a file whose code part fails is not the place:
  // the search goes on in the libraries.
  if (m_loadingByName) return kLookupNotHere;
  const int32_t answer = nLoadElementByName(logicalName, path, request.kind, link, nullptr, &source, error);
  if (answer == kLookupFound && source) return kLookupFound;
  if (answer != kLookupFailed) error.CopyFrom(partError);
  SetFileCodeError(error, request);
  return kLookupFailed;
}

int32_t CProject::nLoadElementByName(const std::u16string& logicalName, const std::u16string& path, uint32_t kind,
                                     CProjectComponentLink* link, std::shared_ptr<SElementObject>* object,
                                     std::shared_ptr<CCodeSource>* source, CXError& error) {
  if (m_loadingByName) return kLookupNotHere;
  CElementRequest request;
  InitNamedElementRequest(request, logicalName, path, kind, 0);
  m_loadingByName = true;
  const int32_t answer = nLoadProjectElement(request, link, error);
  m_loadingByName = false;
  if (answer == kLookupFound) {
    if (object) *object = request.elementObject;
    if (source) *source = request.codeSource;
  }
  return answer;
}

int32_t CProject::nLoadFromElementFileSimple(CElementRequest& request, CProjectComponentLink* link,
                                             bool noLanguagePart, CXError& error) {
  if (request.kind == kKindClass) return kLookupNotHere;
  CEltProjetFile file;
  std::u16string path;
  if (const int32_t opened = nOpenElementFile(file, request, path, error); opened != kLookupFound) return opened;
  const int32_t executionPart = file.nFindPart(kPartExecution);
  if (!bReadExecutionPartOfFile(file, request, executionPart < 0 ? 1 : executionPart)) {
    TakeFileError(file, error);
    SetExecutionPartError(error, request);
    return kLookupFailed;
  }
  SetFoundPath(request, path);
  if (request.kind != kKindProjectCode) {
    std::shared_ptr<CCodeSource> source;
    if (nLoadCodeFromElementFile(file, link, nullptr, &source, error) == kLookupFailed) {
      SetFileCodeError(error, request);
      return kLookupFailed;
    }
    if (source) NameElementObject(request, link, source);
    if (!noLanguagePart) ReadLanguagePart(file, request);
  }
  request.whereFound = kFoundInElementFile;
  return kLookupFound;
}

int32_t CProject::nLoadFromProjectFolder(const std::u16string& path, CElementRequest& request,
                                         CProjectComponentLink* link, bool noLanguagePart, CXError& error) {
  const std::u16string given = request.physicalName;
  auto attempt = [&](const std::u16string& candidate) {
    request.physicalName = candidate;
    const int32_t answer = request.kind == kKindPlainFile
                               ? nLoadPlainFile(request, kFoundInElementFile, error)
                               : nLoadFromElementFileSimple(request, link, noLanguagePart, error);
    request.physicalName = given;
    return answer;
  };
  char16_t resolved[kPathBuffer] = {};
  bool placed = true;
  if (bStartsRelative(path))
    placed = ResolveRelativePath(resolved, path.c_str(), (m_folder + u"\\").c_str());
  else
    (m_folder + u"\\" + path).copy(resolved, kPathChars);
  // A file found there that fails to load ends the search with its error.
  if (placed) {
    const int32_t answer = attempt(resolved);
    if (answer != kLookupNotHere) return answer;
  }
  return attempt(path);
}

int32_t CProject::nLoadFromProjectFolders(CElementRequest& request, CProjectComponentLink* link, bool noLanguagePart,
                                          CXError& error) {
  const std::u16string name = request.physicalName;
  int32_t answer = nLoadFromProjectFolder(name, request, link, noLanguagePart, error);
  if (answer == kLookupNotHere)
    answer = nLoadFromProjectFolder(name + pszSourceExtension(request.kind), request, link, noLanguagePart, error);
  const std::u16string& projectFile = TestRunFile().projectFile;
  if (answer == kLookupNotHere && !projectFile.empty()) {
    const std::u16string folder(projectFile.c_str(), pszFindFileName(projectFile.c_str()));
    answer = nLoadFromProjectFolder(folder + name, request, link, noLanguagePart, error);
  }
  return answer;
}

int32_t CProject::nLoadFromPhysicalFiles(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  const bool special = request.kind == kKindSpecial9 || request.kind == kKindSpecial10;
  if (!special) {
    if (request.physicalName.empty()) return nFindInProjectDescription(request, link, error);
    return nLoadFromRelativePaths(request, link, error);
  }
  // Kinds 9 and 10 are parts 15 and 16 of the test run's project file.
  const std::u16string& projectFile = TestRunFile().projectFile;
  if (!projectFile.empty()) {
    CElementRequest part = request;
    part.kind = kKindProjectCode;
    part.physicalName = projectFile;
    part.partIndex = request.kind == kKindSpecial9 ? 15 : 16;
    const int32_t answer = nLoadFromElementFile(request.logicalName, part, link, false, error);
    if (answer != kLookupNotHere) {
      request.whereFound = part.whereFound;
      request.partLanguage = part.partLanguage;
      return answer;
    }
  }
  return nLoadFromRelativePaths(request, link, error);
}

int32_t CProject::nLoadFromRelativePaths(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  const bool testRun = (m_environment.runFlags & kRunTest) != 0;
  const std::u16string given = request.physicalName;
  auto placedIn = [&given](const std::u16string& folder, std::u16string& path) {
    if (!bStartsRelative(given)) {
      path = folder + (given.rfind(u"\\", 0) == 0 ? u"" : u"\\") + given;
      return path.size() <= kPathChars;
    }
    char16_t resolved[kPathBuffer] = {};
    if (!ResolveRelativePath(resolved, given.c_str(), (folder + u"\\").c_str())) return false;
    path = resolved;
    return true;
  };
  int32_t answer = kLookupNotHere;
  if (request.kind == kKindPlainFile) {
    answer = nLoadPlainFile(request, kFoundInElementFile, error);
    if (answer != kLookupNotHere || !testRun) return answer;
    // The later tries end the search only when they find the file.
    const std::u16string base =
        m_description && !m_description->Folder().empty() ? m_description->Folder() : m_folder;
    std::vector<std::u16string> tries;
    std::u16string path;
    if (placedIn(base, path)) tries.push_back(path);
    if (!bStartsRelative(given)) tries.push_back(base + u"\\" + pszFindFileName(given.c_str()));
    for (const std::u16string& candidate : tries) {
      request.physicalName = candidate;
      CXError ignored;
      if (nLoadPlainFile(request, kFoundInElementFile, ignored) == kLookupFound) answer = kLookupFound;
      request.physicalName = given;
      if (answer == kLookupFound) break;
    }
    return answer;
  }
  // Each path, then the path with the kind's source extension put on it.
  auto attempt = [&](const std::u16string& path) {
    for (const std::u16string& candidate : {path, WithSourceExtension(path, request.kind)}) {
      request.physicalName = candidate;
      answer = nLoadFromElementFile(request.logicalName, request, link, false, error);
      request.physicalName = given;
      if (answer != kLookupNotHere) return true;
    }
    return false;
  };
  std::u16string path;
  if (testRun && m_description && placedIn(m_description->Folder(), path) && attempt(path)) return answer;
  attempt(given);
  return answer;
}

int32_t CProject::nDescriptionElementByName(const std::u16string& name, SDescriptionElement** element,
                                            CProjectComponentLink* link, CProjectComponentLink** componentLink,
                                            CXError& error) {
  if (!m_description) return kLookupNotHere;
  if (SDescriptionElement* own = m_description->pElementByName(name, 0)) {
    if (!own->bPresent()) {
      const std::u16string& configuration = m_description->ConfigurationName();
      error.SetError(VmModuleInfo(), kErrNotInConfiguration, name.c_str(),
                     configuration.empty() ? u"<configuration>" : configuration.c_str());
      error.AddFormattedText(u"%s : %s", m_description->Name().c_str(), own->name.c_str());
      return kLookupFailed;
    }
    *element = own;
    if (!link || link == &m_ownLink || !componentLink) return 0;
    *componentLink = &m_ownLink;
    return 4;
  }
  CProjectDescription* owner = nullptr;
  for (const auto& component : m_description->Components()) {
    SDescriptionElement* found = component->pElementByName(name, kDescriptionSearchComponents, &owner);
    if (!found) continue;
    *element = found;
    CProjectComponentLink* componentFound = pFindComponentLink(component->Name());
    if (componentLink && !*componentLink) *componentLink = componentFound;
    return (component->nComponentWord() != 0 && componentFound && componentFound == link) ? 0 : 3;
  }
  return kLookupNotHere;
}

int32_t CProject::nFindInProjectDescription(CElementRequest& request, CProjectComponentLink* link, CXError& error) {
  if (!m_description) return kLookupNotHere;
  SDescriptionElement* element = nullptr;
  const int32_t found = nDescriptionElementByName(request.logicalName, &element, link, &request.componentLink, error);
  if (found == kLookupFailed) return kLookupFailed;
  if (found != 0 && found != 4) return kLookupNotHere;
  if (found == 4) link = &m_ownLink;
  const bool kindMatches = request.kind == 0 || request.kind == element->kind ||
                           (request.kind == kKindAnyWindow && bIsWindowKind(element->kind));
  if (!kindMatches) return kLookupNotHere;
  const std::u16string saved = request.physicalName;
  SCompiledFileRecord* savedRecord = request.cacheRecord;
  request.cacheRecord = &element->cache;
  SetFoundPath(request, element->path);
  int32_t answer = kLookupNotHere;
  if (m_environment.runFlags & kRunTest) {
    std::vector<std::u16string> tries{element->path, pszFindFileName(element->path.c_str())};
    char16_t relative[kPathBuffer] = {};
    if (bMakeRelativePath(relative, element->path.c_str(), (m_description->Folder() + u"\\").c_str()))
      tries.emplace_back(relative);
    for (const std::u16string& path : tries) {
      request.physicalName = path;
      if ((answer = nLoadFromElementFile(request.logicalName, request, link, true, error)) != kLookupNotHere) break;
    }
  }
  request.physicalName = saved;
  request.cacheRecord = savedRecord;
  return answer;
}
