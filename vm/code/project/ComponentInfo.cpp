#include "vm/code/project/ComponentInfo.h"

#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/Project.h"

namespace {

constexpr uint32_t kContainerSharedProject = 0x1000000;
constexpr uint32_t kCommandInformation = 10;
constexpr uint32_t kItemIdentity = 0x87654321;

bool bText(SInfoValue& value, const std::u16string& text) {
  value.type = SInfoValue::kText;
  value.text = text;
  return true;
}

bool bNumber(SInfoValue& value, int64_t number, SInfoValue::Type type = SInfoValue::kNumber) {
  value.type = type;
  value.number = number;
  return true;
}

// The file name of the description's path without folder and extension;
// empty for a path over 260 characters.
std::u16string DescriptionFileName(const std::u16string& path) {
  if (path.empty() || path.size() > kPathChars) return u"";
  std::u16string name = pszFindFileName(path.c_str());
  return name.substr(0, name.rfind(u'.'));
}

const CLibraryContainer* pComponentContainer(const CProject& project) {
  const CProjectLibrary* library = project.pLibraryAt(0);
  return library && library->container && project.pComponentDeclaration() ? library->container : nullptr;
}

}  // namespace

bool bComponentInfo(const CProject& project, uint32_t item, SInfoValue& value) {
  const CLibraryContainer* container = pComponentContainer(project);
  if (!container) return false;
  const SContainerInfo& info = container->Info();
  const LibraryRecord& declaration = *project.pComponentDeclaration();
  if (item == 2 && (project.EnvironmentFlags() & kRunTest)) item = 3;
  switch (item) {
    case 1: return bText(value, container->Path());
    case 2: return bText(value, project.pszComponentText1());
    case 3: return bText(value, info.texts[4]);
    case 4: return bText(value, info.texts[6]);
    case 5: return bText(value, info.texts[7]);
    case 6: return bText(value, info.texts[5]);
    case 7: return bText(value, info.texts[2]);
    case 8: return bText(value, info.texts[3]);
    case 9: return bText(value, info.shortText);
    case 10: return bNumber(value, 5);
    case 11: {
      std::u16string name;
      project.GetComponentName(name);
      return bText(value, name);
    }
    case 12: return bNumber(value, declaration.flags == 0, SInfoValue::kBoolean);
    case 13: return bNumber(value, info.numberD);
    case 14: return bNumber(value, container->bHasFlag(kContainerSharedProject), SInfoValue::kBoolean);
    default: return false;
  }
}

bool bComponentInfo2(const CProject& project, uint32_t item, SInfoValue& value) {
  const CLibraryContainer* container = pComponentContainer(project);
  if (!container) return false;
  const SContainerInfo& info = container->Info();
  const CProjectDescription* description = project.pDescription();
  switch (item) {
    case 2: return bText(value, description ? description->Name() : u"");
    case 3: return bText(value, description ? DescriptionFileName(description->Path()) : u"");
    case 4: return bText(value, info.texts[9]);
    case 5: return bText(value, info.texts[10]);
    case 8: return bText(value, info.texts[11]);
    case 16: return bText(value, description ? description->Name() : info.texts[14]);
    case kItemIdentity: return bText(value, FormatIdentity(*container));
    default: return false;
  }
}

bool nComponentCommand(CProject& project, const std::u16string& name, const std::u16string& path, uint32_t command,
                       SInfoValue& value, CXError& error) {
  if (command == kCommandInformation) {
    CXError status;
    const int32_t answer = project.nComponentStatus(name, path, status);
    if (status.bIsError()) {
      error.CopyFrom(status);
      return false;
    }
    return bNumber(value, answer);
  }
  if (name.empty() && path.empty()) {
    bComponentInfo(project, command, value);
    return true;
  }
  if (!name.empty())
    if (CProjectComponentLink* link = project.pFindComponentLink(name); link && link->project) {
      bComponentInfo(*link->project, command, value);
      return true;
    }
  return project.bCommandOnUnloadedComponent(name, path, command, value, error);
}
