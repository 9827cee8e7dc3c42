#include "common/component/ComponentBase.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

#include "common/component/ComponentGlue.h"
#include "common/errors/CXError.h"
#include "platform/Threads.h"

CComponentBase* CComponentBase::Create() noexcept {
  auto* object = new (std::nothrow) CComponentBase;
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

bool CComponentBase::TakeErrorObject() noexcept {
  const ComponentDescription* component = component::Description();
  error_ = new (std::nothrow) CXError(component ? component->module : nullptr);
  owner_ = platform::CurrentThreadId();
  creatorThread_ = static_cast<uint32_t>(owner_);
  return error_ != nullptr;
}

void CComponentBase::ReleaseErrorObject(uint32_t) noexcept {
  if (error_) error_->Release();
  error_ = nullptr;
}

namespace {
// A library this thread is inside a call of, with the call's context.
struct SCurrentCall {
  const CComponentBase* library;
  void* context;
};
// The calling thread's current calls, one per library it is inside at
// once: a library leaves the table when its context goes back to none, so
// a freed library leaves nothing behind. The table is fixed so that
// entering a library can never fail for want of memory.
constexpr size_t kMostLibrariesEntered = 32;
struct SCurrentCalls {
  std::array<SCurrentCall, kMostLibrariesEntered> calls;
  size_t count = 0;
};
thread_local SCurrentCalls tCurrentCalls;

SCurrentCall* pCurrentCallOf(const CComponentBase* library) noexcept {
  SCurrentCall* end = tCurrentCalls.calls.data() + tCurrentCalls.count;
  SCurrentCall* found =
      std::find_if(tCurrentCalls.calls.data(), end, [library](const SCurrentCall& call) { return call.library == library; });
  return found == end ? nullptr : found;
}

uint32_t OwnComponentNumber() noexcept {
  const ComponentDescription* component = component::Description();
  return component ? component->module->componentNumber : 0;
}
}  // namespace

uint32_t CComponentBase::Kind() noexcept { return 7; }
uint32_t CComponentBase::InterfaceVersion() noexcept { return 2; }
uint32_t CComponentBase::ComponentNumber() noexcept { return OwnComponentNumber(); }
void CComponentBase::Notice3(uintptr_t, uintptr_t) noexcept {}
void CComponentBase::Notice4(uintptr_t, uintptr_t) noexcept {}
void CComponentBase::Notice5(uintptr_t, uintptr_t) noexcept {}
uint32_t CComponentBase::Release() noexcept {
  Destroy(1);
  return 0;
}
uint32_t CComponentBase::Reserved7() noexcept { return 0; }
void CComponentBase::Reserved8() noexcept {}
uint32_t CComponentBase::ComponentNumber9() noexcept { return OwnComponentNumber(); }
uint32_t CComponentBase::ElementCount() noexcept {
  const ComponentDescription* component = component::Description();
  return component ? component->elementCount : 0;
}
uint32_t CComponentBase::Reserved11() noexcept { return 1; }
void CComponentBase::Reserved12() noexcept {}
void CComponentBase::Reserved13() noexcept {}
const char16_t* CComponentBase::EmptyText() noexcept { return u""; }
CXError* CComponentBase::pGetError() noexcept { return error_; }
void CComponentBase::SetManager(void* manager) noexcept { manager_ = manager; }
bool CComponentBase::bInit(uintptr_t a, uintptr_t b) noexcept { return OnInit(a, b); }
void CComponentBase::Term(uintptr_t a, uintptr_t b) noexcept { OnTerm(a, b); }

bool CComponentBase::bSetValue(uint32_t selector, uintptr_t value) noexcept {
  if (selector != 1) return false;
  owner_ = value;
  return true;
}

uintptr_t CComponentBase::nInfo(uint32_t query, uint32_t index) noexcept {
  const ComponentDescription* component = component::Description();
  return component ? component::Info(*component, query, index) : 0;
}

uint32_t CComponentBase::lastThread() const noexcept {
  return context() ? platform::CurrentThreadId() : creatorThread_;
}

void* CComponentBase::pSetContext(void* context) noexcept { return callingThreadsContext_(this, true, context); }

void* CComponentBase::CallingThreadsContext(const CComponentBase* library, bool bSet, void* context) noexcept {
  SCurrentCall* current = pCurrentCallOf(library);
  void* previous = current ? current->context : nullptr;
  if (!bSet) return previous;
  if (current && context) {
    current->context = context;
  } else if (current) {
    *current = tCurrentCalls.calls[--tCurrentCalls.count];
  } else if (context && tCurrentCalls.count < kMostLibrariesEntered) {
    tCurrentCalls.calls[tCurrentCalls.count++] = {library, context};
  }
  return previous;
}

uintptr_t CComponentBase::nCallInContext(ComponentCall* call) noexcept {
  void* previous = pSetContext(call);
  uintptr_t result = Query(call->arg);
  pSetContext(previous);
  return result;
}

bool CComponentBase::bCallInContext(ComponentCall* call) noexcept {
  void* previous = pSetContext(call);
  Action(call->arg, call->arg2);
  pSetContext(previous);
  return !error_ || !error_->bIsError();
}

void CComponentBase::Forward24(uintptr_t a, uintptr_t b) noexcept { Operation32(a, b); }
void CComponentBase::Reserved25() noexcept {}
void CComponentBase::Reserved26() noexcept {}

void CComponentBase::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  // The base object itself has a trivial destructor; library classes that
  // derive from it override Destroy and delete their own type.
  if (flags & 1) {
    this->CComponentBase::~CComponentBase();
    ::operator delete(this);
  }
}

bool CComponentBase::OnInit(uintptr_t, uintptr_t) noexcept { return true; }
void CComponentBase::OnTerm(uintptr_t, uintptr_t) noexcept {}
uintptr_t CComponentBase::Query(uintptr_t) noexcept { return 0; }
void CComponentBase::Action(uintptr_t, uintptr_t) noexcept {}
void CComponentBase::Operation32(uintptr_t, uintptr_t) noexcept {}
