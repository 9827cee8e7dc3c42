// Small services of a project: folder paths by number, the project cipher
// key, description elements by identifier, and the names qualified by a
// component name and a dot.
#include <algorithm>
#include <charconv>

#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/Project.h"

namespace {

// The fixed characters of the project cipher key; the same wherever the key
// is built.
constexpr char16_t kCipherKeyPrefix[] = u"KvPj~";
constexpr char16_t kCipherKeySeparator = u'|';
constexpr char16_t kCipherKeyClosing = u'#';

constexpr uint32_t kErrClassUnknown = 2411;

std::u16string Hex(uint64_t value, int minimumDigits) {
  char digits[17] = {};
  auto end = std::to_chars(digits, digits + 16, value, 16).ptr;
  std::u16string text(static_cast<size_t>(std::max<std::ptrdiff_t>(0, minimumDigits - (end - digits))), u'0');
  for (char* c = digits; c != end; ++c) text += static_cast<char16_t>(*c >= 'a' ? *c - 'a' + 'A' : *c);
  return text;
}

}  // namespace

const char16_t* CProject::pszFolderPath(char16_t* buffer, const std::u16string& fileName, uint32_t folder) const {
  std::u16string path;
  switch (folder) {
    case 2:
      if ((m_environment.runFlags & kRunTest) && !m_environment.testRunFolder.empty()) {
        path = m_environment.testRunFolder;
        for (char16_t& c : path)
          if (c == u'/') c = u'\\';
      } else {
        path = m_folder;
      }
      break;
    case 3:
      path = AlternateFolder();
      break;
    case 4: {
      char16_t program[kPathBuffer] = {};
      if (bGetExeFolder(program)) path = program;
      break;
    }
    case 5:
      path = m_folder;
      break;
    default:  // 6: the virtual machine gives no user data folder
      break;
  }
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  path += fileName;
  const size_t n = path.copy(buffer, kPathChars);
  buffer[n] = 0;
  return buffer;
}

bool CProject::bCheckAll(bool projectFileNamed, CXError& error) {
  for (IProjectChecker* checker : m_checkers)
    if (!checker->bCheck(*this, projectFileNamed, error)) return false;
  return true;
}

uint32_t CProject::nErrorOfCode(uint32_t code) const {
  if (!m_internal || !m_enclosing) return nErrorOfCodeBelow(code);
  // An internal component: its own table, then its enclosing project.
  for (const auto& [known, answer] : m_errorCodes)
    if (known == code) return answer;
  return m_enclosing->nErrorOfCode(code);
}

uint32_t CProject::nErrorOfCodeBelow(uint32_t code) const {
  for (const auto& [known, answer] : m_errorCodes)
    if (known == code) return answer;
  for (const auto& link : m_loadedLinks) {
    const CProject* component = link->project;
    if (!component || component == this) continue;
    if (const uint32_t answer = component->nErrorOfCodeBelow(code)) return answer;
  }
  return 0;
}

int32_t CProject::nRequestFromLibrary(CProjectLibrary& library, std::u16string* targetPath, CElementRequest& request,
                                      CXError& error) {
  if (targetPath) *targetPath = library.container->Path().substr(0, kPathChars);
  request.whereFound = (library.flags & kLibrarySearchedLast) ? kFoundInLastLibrary : kFoundInLibrary;
  return pFindElementInLibraries(library, request, library.link, false, error) == kLookupFound ? kLookupFound
                                                                                              : kLookupFailed;
}

bool CProject::bStartFirstInstance(const void* windowDescription, void* instance, const std::u16string& name,
                                   CXError& error) {
  IFirstInstanceHost* host = m_environment.firstInstanceHost;
  if (!host) {  // nothing of the start-up road to open it with
    error.SetError(VmModuleInfo(), kErrElementLoad, name.c_str());
    return false;
  }
  if (windowDescription) host->ApplyWindowSettings(windowDescription, instance);
  if (!host->bRegisterInstance(instance, error)) return false;
  return name.empty() || host->bOpenPath(*this, host->PathOfName(name), error);
}

const STestRunFile& CProject::TestRunFile() const noexcept {
  static const STestRunFile kNone;
  return m_testRun ? *m_testRun : kNone;
}

void CProject::SetProjectCipherKey(const std::u16string& descriptionName) {
  const CProjectLibrary* first = pLibraryAt(0);
  m_cipherKey = kCipherKeyPrefix;
  if (first && first->container) m_cipherKey += FormatIdentity(*first->container);
  m_cipherKey += Hex(m_serial & 0xFFFF, 2);
  m_cipherKey += kCipherKeySeparator;
  m_cipherKey += descriptionName;
  m_cipherKey += kCipherKeyClosing;
}

int32_t CProject::nDescriptionElementById(uint64_t identifier, SDescriptionElement** element, CXError& error) {
  if (!m_description) return kLookupNotHere;
  if (SDescriptionElement* own = m_description->pElementById(identifier, 0)) {
    if (!own->bPresent()) {
      const std::u16string& configuration = m_description->ConfigurationName();
      error.SetError(VmModuleInfo(), kErrNotInConfiguration, own->name.c_str(),
                     configuration.empty() ? u"<configuration>" : configuration.c_str());
      error.AddFormattedText(u"%s : %s", m_description->Name().c_str(), Hex(identifier, 1).c_str());
      return kLookupFailed;
    }
    *element = own;
    return 0;
  }
  for (const auto& component : m_description->Components()) {
    SDescriptionElement* found = component->pElementById(identifier, kDescriptionSearchComponents);
    if (!found) continue;
    *element = found;
    return 3;
  }
  return kLookupNotHere;
}

CProject* CProject::pComponentProject(const std::u16string& name, CXError& error) {
  CProjectComponentLink* link = nullptr;
  const int32_t answer = nLoadComponent(name, &link, error);
  if (answer == 1) error.SetError(VmModuleInfo(), kErrComponentNameUnknown, name.c_str());
  return answer == 0 && link ? link->project : nullptr;
}

namespace {

// Each project is entered once: shared component projects may declare
// each other.
bool bLoadComponentsOf(CProject& project, bool recursive, CXError& error, std::vector<const CProject*>& visited) {
  visited.push_back(&project);
  for (size_t i = 0; i < project.Declarations().size(); ++i) {
    const std::u16string name = project.Declarations()[i]->name;
    CProject* component = project.pComponentProject(name, error);
    const bool enter = component && recursive && std::find(visited.begin(), visited.end(), component) == visited.end();
    if (!component || (enter && !bLoadComponentsOf(*component, true, error, visited))) {
      error.nLevel = kErrorLevelWarning;
      return false;
    }
  }
  return true;
}

}  // namespace

bool CProject::bLoadComponentsRecursively(bool recursive, CXError& error) {
  std::vector<const CProject*> visited;
  return bLoadComponentsOf(*this, recursive, error, visited);
}

bool CProject::bGroupwareComponentReady(CXError& error) {
  constexpr uint32_t kWebRunMode = 30;
  CProjectComponentLink* link = pFindComponentLink(m_environment.runMode == kWebRunMode ? u"KVZRM_WB" : u"KVZRM");
  return link && link->project && link->project->bLoadComponentsRecursively(false, error);
}

bool CProject::nElementKindByQualifiedName(const std::u16string& name, uint32_t& kind, bool load, CXError& error) {
  const size_t dot = name.find(u'.');
  if (dot == std::u16string::npos) {
    kind = nKindOfElement(name);
    return true;
  }
  const std::u16string componentName = name.substr(0, dot);
  const std::u16string rest = name.substr(dot + 1);
  CProject* component = nullptr;
  if (load) {
    component = pComponentProject(componentName, error);
  } else if (CProjectComponentLink* link = pFindComponentLink(componentName)) {
    component = link->project;
  }
  if (!component) {
    error.SetError(VmModuleInfo(), kErrComponentNameUnknown, componentName.c_str());
    return false;
  }
  kind = component->nFindComponentResource(rest);
  return true;
}

const std::u16string* CProject::pFindClassByQualifiedName(const std::u16string& name, CXError& error) {
  const size_t dot = name.find(u'.');
  if (dot == std::u16string::npos) {
    if (const std::u16string* known = m_classTable.pFind(name)) return known;
    error.SetError(VmModuleInfo(), kErrClassUnknown, name.c_str());
    return nullptr;
  }
  CProject* component = pComponentProject(name.substr(0, dot), error);
  if (!component) return nullptr;
  CXError inner;
  if (const std::u16string* found = component->pFindClassByQualifiedName(name.substr(dot + 1), inner)) return found;
  error.SetError(VmModuleInfo(), kErrClassUnknown, name.c_str());
  return nullptr;
}
