#include "vm/startup/library/MachineContextHost.h"

#include <mutex>
#include <string>

#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/code/codestore/CodeLocks.h"
#include "common/errors/ModuleMessages.h"
#include "vm/code/containers/LauncherResources.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/code/project/ProjectTexts.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/RunningProjectObject.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/library/VmInterfaces.h"

namespace {

uintptr_t nRequestElement(IVirtualMachine& machine, const uintptr_t* pWords) noexcept {
  return reinterpret_cast<uintptr_t>(machine.pRequestElementEx(
      reinterpret_cast<const char16_t*>(pWords[0]), reinterpret_cast<const char16_t*>(pWords[1]),
      reinterpret_cast<CBinaryStream*>(pWords[2]), uint32_t(pWords[3]), uint32_t(pWords[4]), uint32_t(pWords[5])));
}

// The project a link runs for: that of its project object (the running
// project's is the only kind). A context made without a link, as for a
// call from a foreign thread, runs for the project in force. Null for a
// link whose project went.
CProject* pProjectOfLink(const SProjectLink* pLink) noexcept {
  const auto pfnInForce = InterpreterHooks().pCurrentProject;
  const IProjectObject* linked = pLink ? pLink->pProject : (pfnInForce ? pfnInForce() : nullptr);
  const auto* object = dynamic_cast<const CRunningProjectObject*>(linked);
  return object ? object->pProject() : nullptr;
}

// Whether the name is the project's own or one of its libraries' (the
// library files by name, with or without folder and extension; the point
// that names the first of them to the texts is no library's name).
bool bIsOwnLibrary(CProject& project, const std::u16string& name) {
  return bSameText(project.DescribedName().c_str(), name.c_str()) ||
         (name != u"." && project.Texts().pLibraryNamed(name));
}

// A component's built-in library: its bytes become the module's resource
// and the container they hold a library of the link's project.
uintptr_t nAttachComponentLibrary(const uintptr_t* pWords) noexcept {
  constexpr char16_t kLibraryResourceType[] = u"RT_KVL";
  auto* error = reinterpret_cast<CXError*>(pWords[5]);
  if (!error) return 0;
  CProject* project = pProjectOfLink(reinterpret_cast<const SProjectLink*>(pWords[0]));
  const auto* module = reinterpret_cast<const void*>(pWords[1]);
  const auto* data = reinterpret_cast<const uint8_t*>(pWords[3]);
  const auto size = uint32_t(pWords[4]);
  if (!project || !module || !data || !size) {
    error->SetError(VmModuleInfo(), kErrElementLoad, kLibraryResourceType);
    return 0;
  }
  RegisterResource(module, kLibraryResourceType, uint32_t(pWords[2]), data, size);
  try {
    return project->pOpenAndAttachResourceLibrary(module, kLibraryResourceType, uint32_t(pWords[2]), *error) ? 1 : 0;
  } catch (...) {
    error->SetError(VmModuleInfo(), kErrElementLoad, kLibraryResourceType);
    return 0;
  }
}

// The record of the run's nation in the project's description, when the
// project gives one.
uintptr_t nRegionalInputMasks(CVM& vm, const uintptr_t* pWords) noexcept {
  auto* out = reinterpret_cast<SRegionalInputMasks*>(pWords[1]);
  if (!out) return 0;
  CProject* project = pProjectOfLink(reinterpret_cast<const SProjectLink*>(pWords[0]));
  const CProjectDescription* description = project ? project->pDescription() : nullptr;
  const RegionalSettingsRef settings = description ? description->pRegionalSettings(vm.nNation) : nullptr;
  if (!settings) return 0;
  settings->FillInputMasks(*out);
  return 1;
}

class CMachineContextHost final : public IContextTableHost {
 public:
  // The element request takes six words (names, destination, kind, option
  // word, flags), the numbered query two (number, argument); the other
  // places' operations take none yet.
  uintptr_t nMachineOperation(uint32_t nPlace, const uintptr_t* pWords, uint32_t nCount) noexcept override {
    CVM* vm = CVM::pGet();
    if (!vm) return 0;
    IVirtualMachine& machine = *vm;
    switch (nPlace) {
      case kMachineRequest:
        return pWords && nCount >= 6 ? nRequestElement(machine, pWords) : 0;
      case kMachineAttachLibrary:
        return pWords && nCount >= 6 ? nAttachComponentLibrary(pWords) : 0;
      case kMachineRegionalMasks:
        return pWords && nCount >= 2 ? nRegionalInputMasks(*vm, pWords) : 0;
      case kMachineOptionBits:
        return machine.nOptionBits();
      case kMachineNumberedQuery:
        return pWords && nCount >= 2 ? machine.pNumberedQuery(uint32_t(pWords[0]), pWords[1]) : 0;
      case kMachineOperation14:
        return machine.nSlot14();
      case kMachineOperation15:
        return machine.nElementRequest15();
      case kMachineOperation20:
        return machine.nForwarder20();
      case kMachineOperation21:
        return machine.nForwarder21();
      case kMachineOperation22:
        return machine.nForwarder22();
      default:
        return 0;
    }
  }

  // The component's library object, loaded when needed; null with the
  // machine's error set.
  void* pComponentObject(uint32_t nComponent) noexcept override {
    CVM* vm = CVM::pGet();
    return vm ? vm->pLoadComponent(nComponent, 0, nullptr) : nullptr;
  }

  // The element of the numbers in the project the link runs for, as calls
  // by number find its code: its name, with both information words 0 (the
  // record carries nothing more). The name is a copy made under the code
  // lock, kept for the thread until its next record: the code entry may go
  // with its library while the caller still reads the name.
  bool bElementRecord(const SProjectLink* pLink, uint32_t a, uint32_t b, SScopeElementInfo* pOut) noexcept override {
    CProject* project = pProjectOfLink(pLink);
    if (!project || !pOut) return false;
    thread_local std::u16string tName;
    try {
      const std::lock_guard<std::recursive_mutex> lock(CodeLock());
      const CCodeEntry* element = project->pFindElementByNumbers(a, b);
      if (!element) return false;
      tName = element->ElementName();
    } catch (...) {
      return false;
    }
    *pOut = {tName.c_str(), 0, 0};
    return true;
  }

  // The running project's description blocks, whatever the link and the
  // flag (only the running project has a description object); null before
  // the project's description is read or when it cannot be made.
  void* pProjectItem(const SProjectLink*, uintptr_t) noexcept override {
    CProjectDescription* description = pRunningDescription();
    return description ? description->pDescriptionBlocks() : nullptr;
  }

  // The code index of the library of a name, searched from the project the
  // link runs for (case ignored): its own libraries and itself, then its
  // components (loaded when needed); null with error 3103 when none has it.
  CCodeStore* pFindLibraryByName(const SProjectLink* pLink, const char16_t* pszName, CXError* pError) noexcept override {
    CProject* project = pProjectOfLink(pLink);
    if (!project || !pszName || !*pszName || !pError)
      return IContextTableHost::pFindLibraryByName(pLink, pszName, pError);
    CProject* library = nullptr;
    try {
      library = bIsOwnLibrary(*project, pszName) ? project : project->pComponentProject(pszName, *pError);
    } catch (...) {
      // No memory for the name: no library is found.
    }
    if (library) return &library->CodeStore();
    if (pError->bIsError()) return nullptr;
    return IContextTableHost::pFindLibraryByName(pLink, pszName, pError);
  }
};

CMachineContextHost g_machineHost;

}  // namespace

void InstallMachineContextHost() noexcept { InstallContextTableHost(&g_machineHost); }
void RemoveMachineContextHost() noexcept { InstallContextTableHost(nullptr); }
