#include "common/component/ComponentGlue.h"

#include <array>
#include <new>
#include <utility>

#include "common/strings/StringAllocator.h"
#include "common/text/TextService.h"
#include "platform/ModuleFunctions.h"

namespace component {
namespace {

const char16_t kEmptyText[] = u"";
const char16_t kDefaultProductName[] = u"Kelvara";

// One set per library; the protocol's commands arrive on one thread, so these
// are plain globals.
using SettingsBlock = std::array<uintptr_t, kSettingWordCount>;

// What the first attach binds from the virtual machine.
struct Binding {
  BoundServices services;
  SettingsBlock settings = InitialSettings();

  static SettingsBlock InitialSettings() noexcept {
    SettingsBlock settings{};
    for (uint32_t i = 0; i < kSettingRunCode; ++i) settings[i] = reinterpret_cast<uintptr_t>(kEmptyText);
    settings[kSettingRunCode] = 6;
    settings[kSettingRunMode] = 6;
    settings[kSettingLanguage] = 12;
    settings[kSettingProductName] = reinterpret_cast<uintptr_t>(kDefaultProductName);
    settings[kSettingVmVersion] = 20;
    return settings;
  }
};

struct GlueState {
  CComponentLink* link = nullptr;
  int32_t attachCount = 0;
  int32_t libraryStarts = 0;
  Binding bound;
  platform::ModuleHandle module = nullptr;
  platform::ModuleHandle resourceModule = nullptr;
  bool initialised = false;
  const ComponentDescription* description = nullptr;
  MessageCallbackFn messageCallback = nullptr;
};

GlueState& State() noexcept {
  static GlueState state;
  return state;
}

const ComponentDescription& Enter(const ComponentDescription& component) noexcept {
  State().description = &component;
  return component;
}

uintptr_t AskVm(const CComponentLink& link, uint32_t service) noexcept {
  return link.vmExecution(kExecGetService, service, 0);
}

// This copy of the common library compares and folds text through the
// machine's text service and takes every string block from the machine's
// allocator, so that texts compare alike and strings cross libraries. A
// service the machine does not give leaves this copy with its own.
void InstallServices(const BoundServices& services) noexcept {
  BindTextService(static_cast<CTextService*>(services.textService));
  BindStringAllocator(static_cast<IStringAllocator*>(services.stringAllocator));
}

// Binds the virtual machine's services into the state. Bound services are
// only kept when the whole binding, the link's Init included, succeeds.
bool BindVm(CComponentLink& link, const AttachBlock& block) noexcept {
  GlueState& state = State();
  Binding next = state.bound;
  BoundServices& services = next.services;
  SettingsBlock& settings = next.settings;
  if (block.vmModule) {
    link.vmModule = block.vmModule;
    link.vmExecution = reinterpret_cast<ExecutionFn>(platform::GetProcAddress(block.vmModule, "Execution"));
    if (!link.vmExecution) return false;
    services.typeRegistry = reinterpret_cast<void*>(AskVm(link, kServiceTypeRegistry));
    services.service10 = reinterpret_cast<void*>(AskVm(link, kService10));
    services.textService = reinterpret_cast<void*>(AskVm(link, kServiceTextService));
    services.stringAllocator = reinterpret_cast<void*>(AskVm(link, kServiceStringAllocator));
    services.service15 = reinterpret_cast<void*>(AskVm(link, kService15));
    void* manager = block.size >= sizeof(AttachBlock) ? block.manager : nullptr;
    services.manager = manager ? manager : reinterpret_cast<void*>(AskVm(link, kServiceComponentManager));
    settings[kSettingRunCode] = AskVm(link, kServiceRunMode);
    settings[kSettingRunMode] = AskVm(link, kServiceRunMode2);
    settings[kSettingLanguage] = AskVm(link, kServiceLanguage);
    settings[kSettingProductName] = AskVm(link, kServiceProductName);
    services.flags = AskVm(link, kServiceFlags);
    uintptr_t version = AskVm(link, kServiceVersion);
    if (version > settings[kSettingVmVersion]) settings[kSettingVmVersion] = version;
    services.service14 = AskVm(link, kService14);
  }
  // Init sees the services it may rely on.
  Binding previous = std::exchange(state.bound, next);
  InstallServices(state.bound.services);
  if (link.Init()) return true;
  state.bound = previous;
  InstallServices(previous.services);
  return false;
}

CComponentLink* NewLink(const ComponentDescription& component) noexcept {
  return component.createLink ? component.createLink() : new (std::nothrow) CComponentLink;
}

uintptr_t Attach(const ComponentDescription& component, const AttachBlock* block) noexcept {
  GlueState& state = State();
  if (!block) return 0;
  if (!state.link) {
    CComponentLink* link = NewLink(component);
    if (!link) return 0;
    // A link whose binding failed is not kept: a later attach binds afresh
    // instead of running with unbound services.
    if (!BindVm(*link, *block)) {
      delete link;
      return 0;
    }
    state.link = link;
  }
  state.link->Attach(block->mode, block->platform);
  ++state.attachCount;
  return 1;
}

uintptr_t Detach() noexcept {
  GlueState& state = State();
  if (state.attachCount > 0 && --state.attachCount > 0) return 1;
  if (state.link) {
    state.link->closing = 1;
    state.link->Detach(1);
    delete state.link;
    state.link = nullptr;
  }
  return 1;
}

uintptr_t CheckElements(uintptr_t arg, uintptr_t extra) noexcept {
  GlueState& state = State();
  auto* registry = static_cast<ITypeRegistry*>(state.bound.services.typeRegistry);
  if (!registry || registry->CheckMode(arg, extra) < 2) return 1;
  return state.link && state.link->bCheckElements(arg) ? 1 : 2;
}

// Command 3: the text of a message (the callback of command 2 first, when
// the library keeps it), cut to the request's buffer.
uint32_t nGetMessageText(const ComponentDescription& component, MessageTextRequest& request) noexcept {
  GlueState& state = State();
  if (component.keepsMessageCallback && state.messageCallback) {
    int32_t answer = state.messageCallback(request.number, request.buffer, request.bufferLength,
                                           reinterpret_cast<void*>(&state.messageCallback));
    if (answer > 0) return static_cast<uint32_t>(answer);
  }
  return component.messages ? component.messages->GetText(request.number, request.buffer, request.bufferLength) : 0;
}

// Command 4: the kind of a message, -1 when the library has no such message.
int32_t nGetMessageKind(const ComponentDescription& component, uint32_t number) noexcept {
  return component.messages ? component.messages->GetKind(number) : -1;
}

}  // namespace

const BoundServices& Services() noexcept { return State().bound.services; }
const uintptr_t* Settings() noexcept { return State().bound.settings.data(); }
int32_t AttachCount() noexcept { return State().attachCount; }
CComponentLink* Link() noexcept { return State().link; }
bool IsInitialised() noexcept { return State().initialised; }
platform::ModuleHandle OwnModule() noexcept { return State().module; }
const ComponentDescription* Description() noexcept { return State().description; }

bool bFirstLibraryStart(const ComponentDescription& component) noexcept {
  Enter(component);
  return !component.countsLibraryStarts || ++State().libraryStarts <= 1;
}

bool bLastLibraryEnd(const ComponentDescription& component) noexcept {
  Enter(component);
  return !component.countsLibraryStarts || State().libraryStarts-- < 2;
}

bool bInitLibraryCommon(const ComponentDescription& component, platform::ModuleHandle module) noexcept {
  Enter(component);
  GlueState& state = State();
  state.module = module;
  state.resourceModule = module;
  state.initialised = true;
  return true;
}

void TermLibraryCommon(const ComponentDescription& component) noexcept {
  Enter(component);
  GlueState& state = State();
  // During the last detach the link is being destroyed by the detach itself.
  if (state.link && !state.link->closing) {
    if (state.link->vmExecution) state.link->vmExecution(kExecLibraryUnloaded, 0, kUnloadedWhileAttachedArg);
    delete state.link;
    state.link = nullptr;
    state.attachCount = 0;
  }
  state.initialised = false;
}

void DeclareProxy(const ComponentDescription& component, const ProvidedProxy** provided, uint16_t* providedCount,
                  const RequiredProxy** required, uint16_t* requiredCount) noexcept {
  Enter(component);
  if (provided) *provided = component.provided;
  if (providedCount) *providedCount = component.provided ? component.providedCount : 0;
  if (required) *required = component.required;
  if (requiredCount) *requiredCount = component.required ? component.requiredCount : 0;
}

uintptr_t Execution(const ComponentDescription& component, uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  Enter(component);
  GlueState& state = State();
  switch (code) {
    case kExecAttach:
      return Attach(component, reinterpret_cast<const AttachBlock*>(arg));
    case kExecDetach:
      return Detach();
    case kExecReplaceTextService:
      state.bound.services.textService = reinterpret_cast<void*>(arg);
      BindTextService(static_cast<CTextService*>(state.bound.services.textService));
      return 1;
    case kExecChange:
      if (state.link) state.link->OnChange(arg, extra);
      return 1;
    case kExecCheckElements:
      return CheckElements(arg, extra);
    case kExecSaveState:
      return state.link && state.link->bSaveState(arg, extra) ? 1 : 0;
    case kExecNotice5684:
      if (state.link) state.link->OnNotice5684(arg, extra);
      return 1;
    case kExecNotice5864:
      if (state.link) state.link->OnNotice5864(arg, extra);
      return 1;
    default:
      return 0;
  }
}

int32_t Command(const ComponentDescription& component, uint32_t command, uintptr_t arg) noexcept {
  Enter(component);
  switch (command) {
    case kCommandMessageCallback:
      if (!component.keepsMessageCallback) return 0;
      State().messageCallback = reinterpret_cast<MessageCallbackFn>(arg);
      return 1;
    case kCommandGetMessageText: {
      auto* request = reinterpret_cast<MessageTextRequest*>(arg);
      if (!request) return 0;
      request->result = nGetMessageText(component, *request);
      return static_cast<int32_t>(request->result);
    }
    case kCommandGetMessageKind:
      return nGetMessageKind(component, static_cast<uint32_t>(arg));
    default:
      return 0;  // command 1 included: the manager's text is not used here
  }
}

uintptr_t Info(const ComponentDescription& component, uint32_t query, uint32_t index) noexcept {
  Enter(component);
  const SettingsBlock& settings = State().bound.settings;
  switch (query) {
    case 0:
      return 13;
    case 1:
      return component.module->componentNumber;
    case 2:
      return component.elementCount;
    case 3:
      return 1;
    case 4:
      return index < kSettingWordCount - 3 ? settings[index + 3] : 0;
    case 39:
      return index < kSettingWordCount ? settings[index] : 0;
    default:
      return component.info ? component.info(query, index) : 0;
  }
}

void* QueryProxy(const ComponentDescription& component, uint32_t classId) noexcept {
  Enter(component);
  if (classId == kClassLibraryObject)
    return component.createLibraryObject ? component.createLibraryObject() : CComponentBase::Create();
  return component.queryObject ? component.queryObject(classId) : nullptr;
}

}  // namespace component
