#pragma once
// A stand-in of the machine's execution context for the window suites.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/component/RegionalInputMasks.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/windows/events/ExecContext.h"

namespace {

// An execution context laid out as the machine's: its first word is its
// table of operations, each called with the context first. It records the
// runs and may run "code" (a callback) inside them.
struct FakeContext {
  void* const* table;
  int references = 1;
  void* currentObject = nullptr;
  // The window attached last (null once detached).
  void* window = nullptr;
  CTypedValue* receiver = nullptr;
  std::vector<uint32_t> events;
  uint32_t lastCode = 0, lastCount = 0;
  void* lastOwner = nullptr;
  void (*code)(FakeContext*, uint32_t event) = nullptr;
  bool failRun = false;
  // The values pushed for the next run, and the events it holds code for.
  std::vector<CTypedValue> pushed;
  std::vector<uint32_t> coded;

  static void AddRef(void* self) { ++static_cast<FakeContext*>(self)->references; }
  static void Release(void* self) { --static_cast<FakeContext*>(self)->references; }
  static int32_t Attach(void* self, void* window, uint32_t, CXError*) {
    static_cast<FakeContext*>(self)->window = window;
    return 1;
  }
  static void SetReceiver(void* self, CTypedValue* value) { static_cast<FakeContext*>(self)->receiver = value; }
  static void SetObject(void* self, void* object, uintptr_t) {
    static_cast<FakeContext*>(self)->currentObject = object;
  }
  static bool Run(void* self, void* owner, uint32_t codeNumber, uint32_t event, CXError* error, uint32_t count,
                  bool*) {
    auto* context = static_cast<FakeContext*>(self);
    context->events.push_back(event);
    context->lastOwner = owner, context->lastCode = codeNumber, context->lastCount = count;
    if (context->code) context->code(context, event);
    if (context->failRun && error) error->nLevel = 2;
    return !context->failRun;
  }
  // Its "code" is no stored code: only the events listed have any.
  static bool HasCode(void* self, uint32_t, uint32_t, uint32_t event) {
    const std::vector<uint32_t>& coded = static_cast<FakeContext*>(self)->coded;
    return std::find(coded.begin(), coded.end(), event) != coded.end();
  }
  static bool Push(void* self, const CTypedValue* value, CXError*) {
    static_cast<FakeContext*>(self)->pushed.push_back(*value);
    return true;
  }
  // It knows no element of the project: every request answers an error.
  int elementRequests = 0;
  static uintptr_t RequestElement(void* self, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
    ++static_cast<FakeContext*>(self)->elementRequests;
    static CXError error;
    error.nLevel = 2;
    return reinterpret_cast<uintptr_t>(&error);
  }
  // A machine that refuses every built-in library it is handed.
  int libraryAttaches = 0;
  static uintptr_t AttachLibrary(void* self, const void*, uint32_t, const uint8_t*, uint32_t, CXError* error) {
    ++static_cast<FakeContext*>(self)->libraryAttaches;
    error->nLevel = 2;
    return 0;
  }
  // The project's regional settings, when it gives them.
  const SRegionalInputMasks* regional = nullptr;
  static uintptr_t RegionalMasks(void* self, SRegionalInputMasks* out) {
    const SRegionalInputMasks* regional = static_cast<FakeContext*>(self)->regional;
    if (!regional) return 0;
    *out = *regional;
    return 1;
  }
};

struct FakeTable {
  void* entries[240] = {};
  FakeTable() {
    entries[exec_context::kAddRef] = reinterpret_cast<void*>(&FakeContext::AddRef);
    entries[exec_context::kRelease] = reinterpret_cast<void*>(&FakeContext::Release);
    entries[exec_context::kSetResultReceiver] = reinterpret_cast<void*>(&FakeContext::SetReceiver);
    entries[exec_context::kSetCurrentObject] = reinterpret_cast<void*>(&FakeContext::SetObject);
    entries[exec_context::kRunEventCode] = reinterpret_cast<void*>(&FakeContext::Run);
    entries[exec_context::kAttachWindow] = reinterpret_cast<void*>(&FakeContext::Attach);
    entries[exec_context::kCodeExists] = reinterpret_cast<void*>(&FakeContext::HasCode);
    entries[exec_context::kPushTypedValue] = reinterpret_cast<void*>(&FakeContext::Push);
    entries[exec_context::kMachineRequest] = reinterpret_cast<void*>(&FakeContext::RequestElement);
    entries[exec_context::kAttachComponentLibrary] = reinterpret_cast<void*>(&FakeContext::AttachLibrary);
    entries[exec_context::kRegionalInputMasks] = reinterpret_cast<void*>(&FakeContext::RegionalMasks);
  }
};
inline const FakeTable kTable;

}  // namespace
