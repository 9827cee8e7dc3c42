// A test component for the machine's component manager: it writes its entry
// points by hand so that a test can make any step of the load protocol
// refuse, records every command and notice, keeps the machine's message
// callback and creates objects of another component through the manager.
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "common/component/ComponentManager.h"
#include "common/component/DatabaseManager.h"
#include "common/errors/CXError.h"
#include "common/component/ComponentExports.h"
#include "tests/component/managed/ManagedProbe.h"
#include "tests/component/support/MessageTableBuilder.h"

namespace {

// Value initialisation sets the counts to zero and the switches to off, so the component refuses
// nothing until a test asks for it.
ManagedProbe gProbe{};

class ManagedLink final : public CComponentLink {
 public:
  void Attach(uint32_t, uint32_t) noexcept override { ++gProbe.attaches; }
  void Detach(uint32_t) noexcept override { ++gProbe.detaches; }
  void OnChange(uintptr_t, uintptr_t) noexcept override { ++gProbe.changes; }
  // Keeps both arguments as plain numbers without looking behind them; a later request overwrites
  // them.
  bool bSaveState(uintptr_t report, uintptr_t record) noexcept override {
    ++gProbe.memoryStates;
    gProbe.memoryReport = report;
    gProbe.memoryRecord = record;
    return true;
  }
};

class ManagedLibraryObject final : public CComponentBase {
 public:
  // Nothing may throw out of here, so a failed allocation gives null. An object that can't get its
  // error object is destroyed with bit 0 set, which also frees it, and the caller gets null as
  // well.
  static CComponentBase* Make() noexcept {
    auto* object = new (std::nothrow) ManagedLibraryObject;
    if (object && !object->TakeErrorObject()) {
      object->Destroy(1);
      return nullptr;
    }
    return object;
  }
  // The count goes up for refused starts too. A refusal fills the object's error before it returns
  // false, so the caller finds a level and a text; pGetError() can be used here because Make gives
  // out no object without its error object.
  bool OnInit(uintptr_t, uintptr_t) noexcept override {
    ++gProbe.libraryInits;
    if (!gProbe.refuseLibraryInit) return true;
    pGetError()->nLevel = kErrorLevelError;
    pGetError()->AddText(u"refused by the test");
    return false;
  }
  void OnTerm(uintptr_t, uintptr_t) noexcept override { ++gProbe.libraryTerms; }
  // The error object goes back first, because nothing of the object may be touched after the
  // delete. Bit 0 of flags decides whether the memory is freed too.
  void Destroy(uint32_t flags) noexcept override {
    ReleaseErrorObject(flags);
    if (flags & 1) delete this;
  }
};

const std::vector<uint8_t>& MessageBytes() {
  // The cast to 16 bits keeps 40001 whole, as it is below 65536. A greater number would be stored
  // under its low 16 bits.
  static const std::vector<uint8_t> bytes = BuildMessageTable({{uint16_t(kManagedMessage), 0, false, u"Texte du composant"}});
  return bytes;
}

const CMessageTable& Messages() {
  static const CMessageTable table(MessageBytes());
  return table;
}

bool SearchMessages(MessageLookup* request) noexcept { return Messages().Search(request); }

CComponentLink* NewLink() noexcept { return new (std::nothrow) ManagedLink; }

// The database engine's manager: records what the machine tells it.
class EngineManager final : public IDatabaseManager {
 public:
  void Release() noexcept override { ++gProbe.engineManagerReleases; }
  void SetVirtualMachine(void* vm) noexcept override {
    // Must run before the assignment below: the probe still holds the old machine, and that is the
    // one the callback is given.
    if (!vm && gProbe.engineForgetting) gProbe.engineForgetting(gProbe.engineMachine);
    gProbe.engineMachine = vm;
  }
  uintptr_t nPumpingMessages() noexcept override { return 0; }
};

// Read from the bound services at each call, so it follows a later binding. It can be null, which
// OwnObjects tests before each use.
IComponentManager* Manager() noexcept { return static_cast<IComponentManager*>(component::Services().manager); }

// Serves the class ids of ManagedProbe.h and the database manager's. The objects it answers with
// itself are static, so their addresses stay valid after the call; an unknown id gives null.
void* OwnObjects(uint32_t classId) noexcept {
  static int plain;
  switch (classId) {
    case kManagedClassPlain:
      return &plain;
    case kManagedClassXmlManager: {
      constexpr uint32_t kXmlComponent = 4, kXmlManagerClass = 10;
      // A nested creation: the manager is entered again while this request is still being served.
      // No error object is passed, so a failure shows only as null.
      return Manager() ? Manager()->pclCreateObject(kXmlManagerClass, kXmlComponent, u"XmlManager", nullptr) : nullptr;
    }
    case kClassDatabaseManager: {
      static EngineManager engine;
      // Callback and delay come before the count, so engineManagersMade does not yet include this
      // request while they run. The same static engine answers each time: the count is of
      // requests, not of objects.
      if (gProbe.engineMaking) gProbe.engineMaking();
      if (gProbe.engineManagerDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(gProbe.engineManagerDelayMs));
      ++gProbe.engineManagersMade;
      return &engine;
    }
    case kManagedClassDestroyManager:
      if (!Manager()) return nullptr;
      // The manager is told to destroy itself from inside a request. The nKind() call after it
      // depends on the manager putting off its end until the request is over.
      Manager()->Destroy(1);
      gProbe.managerSurvivedDestroy = Manager()->nKind() == 12;
      return &plain;
    default:
      return nullptr;
  }
}

const ProvidedProxy kProvided[] = {{11, 1, 0, 1, 0}};

}  // namespace

// A const object at namespace scope has internal linkage by default; extern lets other source
// files refer to it.
extern const ModuleInfo gstModuleInfo = {
    nullptr, 0, kManagedComponentNumber, u"kp200tcm.dll", u"20.0.1.0", SearchMessages, bInitLibrary, TermLibrary, 1,
    pQueryProxy, nullptr, InfoComposante};

namespace {
const ComponentDescription kComponent = {
    &gstModuleInfo, &Messages(), 3, NewLink, ManagedLibraryObject::Make, OwnObjects, nullptr,
    kProvided, 1, nullptr, 0, true};
}  // namespace

KP_EXPORT bool bInitLibrary(void* module) noexcept { return component::bInitLibraryCommon(kComponent, module); }
KP_EXPORT void TermLibrary() noexcept { component::TermLibraryCommon(kComponent); }
KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  component::DeclareProxy(kComponent, provided, providedCount, required, requiredCount);
}
// The switches are tested before the common glue sees the code. refuseAttach refuses both forms of
// attach, while refuseModernAttach refuses only kExecAttach, so a test can follow the legacy path.
// The legacy attach and the element check are answered here and never reach the glue, so the
// glue's own attach count does not move for them.
KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  switch (code) {
    case kExecAttach:
      if (gProbe.refuseAttach || gProbe.refuseModernAttach) return 0;
      break;
    case kExecAttachLegacy:
      ++gProbe.legacyAttaches;
      return gProbe.refuseAttach ? 0 : 1;
    case kExecCheckElements:
      ++gProbe.elementChecks;
      return gProbe.refuseElements ? 2 : 1;
    default:
      break;
  }
  return component::Execution(kComponent, code, arg, extra);
}
KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {
  // Keeps at most 260 units, so the closing zero lands at index 260 at the latest, the last of the
  // 261 in translationPath. A null path copies nothing and leaves an empty text.
  if (command == kCommandManagerText) {
    const auto* path = reinterpret_cast<const char16_t*>(arg);
    size_t n = 0;
    while (path && path[n] && n < 260) ++n;
    // memcpy wants a valid pointer even for zero bytes, hence the empty text in place of a null
    // path.
    std::memcpy(gProbe.translationPath, path ? path : u"", n * sizeof(char16_t));
    gProbe.translationPath[n] = 0;
  }
  // The callback is noted and still passed on below, since the glue needs it to look up messages.
  if (command == kCommandMessageCallback) gProbe.messageCallback = reinterpret_cast<const void*>(arg);
  return component::Command(kComponent, command, arg);
}
KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept {
  return component::Info(kComponent, query, index);
}
KP_EXPORT void* pQueryProxy(uint32_t classId) noexcept { return component::QueryProxy(kComponent, classId); }
KP_EXPORT bool bInitKSConvFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  // Counted before the switch is tested, so a refused attempt shows as well. On refusal
  // BindConversionFromVm is not called.
  ++gProbe.conversionBindings;
  return !gProbe.refuseConversion && BindConversionFromVm(vmModule, level, subLevel);
}
KP_EXPORT bool bInitKSCalcFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  ++gProbe.calcBindings;
  return BindCalcFromVm(vmModule, level, subLevel);
}

// Runs when the shared library is loaded, and its counterpart when it is unloaded, so loading
// alone initialises the component.
__attribute__((constructor)) static void ManagedProcessAttach() { bInitLibrary(OwnModuleHandle()); }
__attribute__((destructor)) static void ManagedProcessDetach() { TermLibrary(); }

KP_EXPORT ManagedProbe* ManagedComponentProbe() noexcept { return &gProbe; }
KP_EXPORT int32_t ManagedComponentAttachCount() noexcept { return component::AttachCount(); }
// The text of the component's message as its own machinery finds it: the
// machine's callback first, then its table.
KP_EXPORT uint32_t ManagedComponentMessage(uint32_t number, char16_t* buffer, uint32_t length) noexcept {
  MessageTextRequest request{sizeof(MessageTextRequest), number, buffer, length, 0};
  // Calls the glue directly, past CommandeComposante, so the request leaves no trace in the probe.
  return uint32_t(component::Command(kComponent, kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request)));
}
