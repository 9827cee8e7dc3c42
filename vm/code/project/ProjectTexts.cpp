#include "vm/code/project/ProjectTexts.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "common/text/WideText.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/Project.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  return nWideCompareNoCase(a.c_str(), b.c_str()) == 0;
}

// The file name of a path without its extension.
std::u16string Stem(const std::u16string& path) {
  std::u16string name = FileNameOf(path);
  const size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos || dot == 0 ? name : name.substr(0, dot);
}

// An element its library holds without any text part has no table to read.
bool bWithoutTexts(const CLibraryElement* element) noexcept {
  return element && element->secondCount == 0 && element->nStorageKind() != kvl::kStorageProjectFile &&
         !(element->flags & kvl::kElementExternal);
}

// Reads the element's table of the language from one container.
int32_t nLoadFrom(CLibraryContainer& container, SElementLoadRequest& request, CXError* error) {
  CBinaryStream buffer;
  CLibraryElement* element = nullptr;
  SElementRequest read;
  read.foundElement = &element;
  if (request.byName) read.name = request.name.c_str();
  else read.identifier = request.resourceId;
  read.buffer = &buffer;
  read.language = uint32_t(request.language);
  read.foundIdentifier = &request.resourceId;
  CXError failure;
  switch (container.nReadElement(read, failure)) {
    case kElementFound:
      request.bytes.assign(buffer.pData(), buffer.pData() + buffer.nSize());
      return IElementLoader::kLoaded;
    case kElementNotHere:
      return IElementLoader::kNotThere;
    default:
      if (bWithoutTexts(element)) return IElementLoader::kNotThere;
      if (error) error->CopyFrom(failure);
      return IElementLoader::kReported;
  }
}

}  // namespace

// One element's texts and what loads them: one library, or every library
// of the project in order.
struct CProjectTexts::SHolder final : IElementLoader {
  SHolder(CProject& project, CLibraryContainer* library, const std::u16string& element, uint64_t identifier)
      : project(project), library(library), texts(this, element, identifier) {}

  int32_t nLoadElement(SElementLoadRequest& request, CXError* error) override {
    if (library) return nLoadFrom(*library, request, error);
    for (const auto& each : project.Libraries()) {
      if (!each || !each->container) continue;
      const int32_t answer = nLoadFrom(*each->container, request, error);
      if (answer != kNotThere) return answer;
    }
    return kNotThere;
  }

  CProject& project;
  CLibraryContainer* library;
  CElementTexts texts;
};

CProjectTexts::CProjectTexts(CProject& project) noexcept : m_project(project) {}

CProjectTexts::~CProjectTexts() = default;

std::shared_ptr<CProjectTexts::SHolder> CProjectTexts::pHolder(CLibraryContainer* library,
                                                               const std::u16string& element) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<SHolder>& holder = m_holders[{library, element}];
  if (!holder) {
    // The project element is asked for by its identifier in its library;
    // other elements by name.
    CLibraryElement* project = library ? library->pProjectElement() : nullptr;
    const uint64_t identifier = project ? project->identifier : CElementTexts::kNoResource;
    holder.reset(new (std::nothrow) SHolder(m_project, library, element, identifier));
  }
  return holder;
}

void CProjectTexts::ForgetLibrary(const CLibraryContainer* library) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::erase_if(m_holders, [library](const auto& each) { return each.first.first == library; });
}

void CProjectTexts::LibraryAdded() {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& each : m_holders)
    if (each.second) each.second->texts.ForgetMissingTables();
}

bool CProjectTexts::bText(CLibraryContainer* library, const std::u16string& element, uint32_t number,
                          int32_t language, std::u16string& text, CXError* error, bool missingIsEmpty) {
  // The holder reads from the libraries: none of them may close meanwhile.
  CLibraryListLock lock(m_project);
  const std::shared_ptr<SHolder> holder = pHolder(library, element);
  if (!holder) {
    if (error) error->SetError(VmModuleInfo(), kErrNoMemory);
    return false;
  }
  if (!missingIsEmpty) return holder->texts.bGetText(text, nullptr, number, false, language, error);
  CXError failure;
  if (holder->texts.bGetText(text, nullptr, number, false, language, &failure)) return true;
  if (holder->texts.bTableMissing(language)) {
    text.clear();
    return true;
  }
  if (error) error->MoveFrom(failure);
  return false;
}

CLibraryContainer* CProjectTexts::pLibraryNamed(const std::u16string& name) const {
  CLibraryListLock lock(m_project);
  CLibraryContainer* main = nullptr;
  for (const auto& each : m_project.Libraries()) {
    if (!each || !each->container || !each->container->pProjectElement()) continue;
    if (!main) main = each->container;
    if (name == u".") return main;
    const std::u16string& path = each->container->Path();
    if (bSameName(path, name) || bSameName(FileNameOf(path), name) || bSameName(Stem(path), name))
      return each->container;
  }
  return nullptr;
}

bool CProjectTexts::bLibraryText(CLibraryContainer* library, uint32_t number, std::u16string& text, CXError* error) {
  CLibraryListLock lock(m_project);
  if (!library) library = pLibraryNamed(u".");
  CLibraryElement* project = library ? library->pProjectElement() : nullptr;
  return bText(library, project && project->name ? project->name : u"", number, m_language, text, error);
}

bool CProjectTexts::bNamedLibraryText(const std::u16string& name, uint32_t number, std::u16string& text,
                                      CXError* error, bool& named) {
  CLibraryListLock lock(m_project);
  CLibraryContainer* library = pLibraryNamed(name);
  named = library != nullptr;
  return named && bLibraryText(library, number, text, error);
}

bool CProjectTexts::bElementText(const std::u16string& element, uint32_t number, std::u16string& text,
                                 CXError* error) {
  return bText(nullptr, element, number, m_language, text, error);
}

bool CProjectTexts::bElementTextOrNone(const std::u16string& element, uint32_t number, int32_t language,
                                       std::u16string& text, CXError* error) {
  return bText(nullptr, element, number, language, text, error, true);
}

bool CProjectTexts::bElementOrParentText(const std::u16string& element, uint32_t number, int32_t language,
                                         std::u16string& text, CXError* error) {
  std::u16string name = element;
  for (;;) {
    if (bText(nullptr, name, number, language, text, error)) return true;
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0) return false;
    name.resize(dot);
  }
}

CProjectTexts& ProjectTextsOf(CProject& project) noexcept { return project.Texts(); }
