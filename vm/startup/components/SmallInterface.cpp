/*
 * Lets a host start and query the machine without a launcher. Operations that need the machine
 * fetch it anew through CVM::pGet and answer 0, false or null when there is none, so the service
 * objects keep no state. A failed start step copies the machine's error to the caller; where an
 * inner call sits in a try, an exception becomes a plain failure answer, since it may not leave a
 * noexcept operation.
 */
#include "vm/startup/components/SmallInterface.h"

#include <string>

#include "common/charsets/CharacterSets.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/code/project/ProjectSettingsView.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

class CSmallInterface final : public IVmSmallInterface {};

// The mode of a manager a host made.
constexpr uint32_t kHostManagerMode = kManagerForLauncher;
// The low ten bits of a Windows language identifier are its primary language: 0x040C & 0x3ff is
// 0x0C, French, while 0x0400 leaves 0.
constexpr uint32_t kPrimaryLanguageBits = 0x3ff;

// The answer is false in every case, so a caller can end a step with "|| bFail(...)"; a null error
// drops the details.
bool bFail(CVM& vm, CXError* error) noexcept {
  if (error) error->CopyFrom(vm.Error());
  return false;
}

class CHostServices final : public IVmHostServices {
 public:
  uintptr_t pQuery(uint32_t number, uintptr_t argument) noexcept override {
    CVM* vm = CVM::pGet();
    return vm ? vm->pQuery(number, argument) : 0;
  }

  bool bPrepareHostRun(CXError* error) noexcept override {
    CVM* vm = CVM::pGet();
    if (!vm) return false;
    if (!vm->bCreateComponentManager(nullptr, nullptr, 0, kHostManagerMode)) return bFail(*vm, error);
    vm->nConfigurationMask = 0;
    return vm->bSetPaths(nullptr, nullptr) || bFail(*vm, error);
  }

  bool bStoreCharacterSet(uint32_t characterSet, uint32_t languageId) noexcept override {
    CVM* vm = CVM::pGet();
    if (!vm) return false;
    // An identifier without a primary language, such as 0x0400, gives way to the one derived from
    // the character set; 0x0409 is kept whole.
    const uint32_t language = (languageId & kPrimaryLanguageBits) ? languageId : nCharsetToLanguage(characterSet);
    // Must be compared before the two stores, after which every pair would look unchanged.
    const bool changed = characterSet != vm->nCharacterSet || language != vm->nLanguageId;
    vm->nCharacterSet = characterSet;
    vm->nLanguageId = language;
    return changed;
  }

  bool bStartFromLibraryList(const SHostLibraryList* list, CXError* error) noexcept override {
    CVM* vm = CVM::pGet();
    if (!vm) return false;
    const uint8_t* bytes = list ? list->bytes : nullptr;
    // Null bytes force the size to 0, so the manager never gets a length without data.
    const size_t size = list && list->bytes ? list->size : 0;
    // Stops at the first step that fails: no project objects without a manager and a main thread.
    const bool ready = vm->bCreateComponentManager(nullptr, bytes, size, kHostManagerMode) &&
                       vm->bCreateMainThread() && vm->bCreateProjectObjects();
    return ready || bFail(*vm, error);
  }

  bool bRegisterHostLibrary(int32_t number, const char16_t* fileName, bool library, platform::ModuleHandle module,
                            CXError* error) noexcept override {
    CVM* vm = CVM::pGet();
    CComponentManager* manager = vm ? vm->pManager() : nullptr;
    if (!manager) return false;
    try {
      return manager->bRegisterForeignModule(number, fileName ? fileName : u"", library, module, error);
    } catch (...) {
      return false;
    }
  }

  CLibraryContainer* pFirstContainer() noexcept override { return VmContainerList().pFirst(); }

  IProjectSettings* pDescriptionInterface() noexcept override {
    CProjectDescription* description = pRunningDescription();
    try {
      return description ? description->pSettingsInterface() : nullptr;
    } catch (...) {
      return nullptr;
    }
  }

  IProjectSettings* pReadDescription(const SHostDescription* description, CXError* error) noexcept override {
    if (!description || !description->bytes) return nullptr;
    // The reader takes its error by reference, so this one stands in when the caller passed null.
    CXError own(VmModuleInfo());
    try {
      return CProjectSettingsView::pReadSettings(description->bytes, description->size, error ? *error : own);
    } catch (...) {
      return nullptr;  // no memory for the description
    }
  }
};

}  // namespace

IVmSmallInterface& VmSmallInterface() noexcept {
  static CSmallInterface small;
  return small;
}

IVmHostServices& VmHostServices() noexcept {
  static CHostServices services;
  return services;
}
