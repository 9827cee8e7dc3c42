#include "vm/startup/library/VirtualMachine.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/charsets/CharacterSets.h"
#include "common/component/ApplicationCompanion.h"
#include "common/text/TextService.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/startup/components/ProjectDatabaseContext.h"
#include "vm/startup/components/VmExports.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/RunningProjectObject.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/MachineTypes.h"
#include "vm/variables/signals/VmObjectTypes.h"

namespace {

CVM* gpVm = nullptr;

constexpr char16_t kPlatformName[] = u"Windows CE ARM";
constexpr char16_t kVmFileName[] = u"kp200vm.dll";
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;
constexpr uint32_t kBuildTagEditionPosition = 2;

void ReleaseError(CXError* error) {
  if (error) error->Release();
}

void EndManagerOf(void* vm) noexcept { static_cast<CVM*>(vm)->bEndComponentManager(); }

}  // namespace

uint32_t nLanguageOfBuildTag(const char16_t* tag) noexcept {
  if (!tag || !tag[0] || !tag[1]) return kLanguageFrench;
  switch (tag[kBuildTagEditionPosition]) {
    case u'A':
      return kLanguageEnglish;
    case u'C':
      return kLanguageChinese;
    default:
      return kLanguageFrench;
  }
}

CVM::CVM(platform::ModuleHandle module) noexcept
    : nMessageLanguage(nLanguageOfBuildTag(kBuildTag)), m_module(module),
      m_error(new (std::nothrow) CXError(VmModuleInfo()), ReleaseError),
      m_dictionary(new (std::nothrow) CLanguageDictionary), m_run(new (std::nothrow) SRunRoad) {
  InstallEndRequest();
  InstallFirstWindowReopen();
  InstallErrorDisplay();
  InstallCurrentProject();
  InstallInstanceProcedures();
  InstallProjectDatabaseContext();
  try {
    productAndPlatform = productName + u" " + kPlatformName;
  } catch (...) {
  }
  SetMessageLanguage(nMessageLanguage);
  if (m_dictionary) {
    // The machine's own types ("API", "SignalAutomatique", "SignalManuel")
    // are known before any component registers its own.
    bRegisterVmObjectTypes(*m_dictionary);
    pInstallTypeRegistry(*m_dictionary->pTypesInterface());
    SetVmService(kVmServiceElementNames, reinterpret_cast<uintptr_t>(m_dictionary->pNamesInterface()));
    // Member paths through a component type look its properties up here.
    SetStepNodeDictionary(m_dictionary.get());
  }
}

void CVM::SetMessageLanguage(uint32_t language) noexcept {
  nMessageLanguage = language;
  SetVmService(kVmServiceLanguage, language);
  if (m_dictionary) m_dictionary->SetLanguageCode(int32_t(language));
}

CVM::~CVM() {
  if (m_run) {
    Terminate();
    if (m_run->commandLine) m_run->commandLine->Release();
  }
  bEndComponentManager();
  // A manager still busy in a call is torn down all the same: the library
  // itself is going away.
  m_manager.reset();
  SetVmService(kVmServiceManager, 0);
  SetVmService(kVmServiceElementNames, 0);
  SetStepNodeDictionary(nullptr);
  if (m_dictionary && pMachineTypes() == m_dictionary->pTypesInterface()) SetMachineTypes(nullptr);
}

CVM* CVM::pGet() noexcept { return gpVm; }

void CVM::Publish(CVM* vm) noexcept {
  gpVm = vm;
  MachineObjects().pVM = vm;
}

bool CVM::bRegisterElements(CComponentRecord& record, bool quiet, CXError* error) noexcept {
  if (!m_dictionary) return true;
  try {
    return m_dictionary->bRegisterComponent(record, !quiet, error);
  } catch (...) {
    return false;
  }
}

CComponentManager* CVM::pCreateComponentManager(uint32_t mode, const uint8_t* libraryList, size_t listSize,
                                                const char16_t* dllFolder, CXError* error) noexcept {
  if (m_manager) return m_manager.get();
  try {
    m_manager = std::make_unique<CComponentManager>(mode, int32_t(nGetVmService(kVmServiceRunCode)),
                                                    static_cast<IComponentElementRegistry*>(this), m_module);
    m_manager->SetVmFlags(nGetVmService(kVmServiceFlags));
    m_manager->SetMessageCallback(nVmMessageCallback);
    m_manager->SetOwnerEnd(EndManagerOf, this);
    if (auto* name = reinterpret_cast<const char16_t*>(nGetVmService(kVmServiceProductName))) m_manager->SetProductName(name);
    m_manager->SetFolders(dllFolder ? dllFolder : u"", u"", u"");
  } catch (...) {
    m_manager.reset();
    return nullptr;
  }
  SetVmService(kVmServiceManager, reinterpret_cast<uintptr_t>(static_cast<IComponentManager*>(m_manager.get())));
  if (!m_manager->bRegisterVm(kVmFileName, pQueryVmObject, DeclareProxy, InfoComposante, error)) return nullptr;
  if (libraryList && !m_manager->bReadLibraryList(libraryList, listSize, error)) return nullptr;
  // The machine's own types and elements are registered like a component's.
  if (!bRegisterElements(*m_manager->pRecordAt(0), false, error)) return nullptr;
  return m_manager.get();
}

bool CVM::bEndComponentManager() noexcept {
  if (!m_manager) return true;
  // Nothing of the control library or the engine may be held once they
  // unload.
  ReleaseRunComponents();
  if (!bUnloadComponents()) return false;
  m_manager.reset();
  SetVmService(kVmServiceManager, 0);
  return true;
}

bool CVM::bUnloadComponents() noexcept {
  // The registered threads' waits end while the components unload (a
  // component may wait for its own threads); they wait as before after it.
  m_languageThreads.StopRegistered();
  const bool unloaded = m_manager->bUnloadAll();
  m_languageThreads.ClearRegisteredStops();
  return unloaded;
}

bool CVM::bSetCharacterSet(uint32_t characterSet, uint32_t languageId, uint32_t* previousSet, uint32_t* previousId,
                           uintptr_t passOn) noexcept {
  const uint32_t oldSet = nCharacterSet, oldId = nLanguageId;
  if (previousSet) *previousSet = oldSet;
  if (previousId) *previousId = oldId;
  nCharacterSet = characterSet;
  nLanguageId = (languageId & kPrimaryLanguageMask) ? languageId : nCharsetToLanguage(characterSet);
  if (characterSet == oldSet && languageId == oldId) return true;
  if (CTextService* service = pTextService()) service->SetCharset(int32_t(characterSet), nLanguageId);
  if (m_manager) m_manager->NotifyAll();
  return !m_application || m_application->nSetCharset(characterSet, reinterpret_cast<CXError*>(passOn)) != -1;
}
