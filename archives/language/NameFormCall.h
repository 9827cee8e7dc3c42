#pragma once
// What the name-form handlers share: the manager for the length of a call,
// and the call itself as a handler reads its arguments and hands back its
// result and error.
#include <cstdint>
#include <cstring>
#include <string>

#include "archives/component/ArchiveLibrary.h"
#include "archives/component/ArchiveMessages.h"
#include "archives/language/ArgumentBlock.h"
#include "archives/language/CallDefaults.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/manager/ArchiveOperations.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"

namespace archives {

inline constexpr uint32_t kPathMessage = 420137;
// The buffer of an error text: 250 characters and the terminator.
inline constexpr uint32_t kErrorTextLength = 251;

// The manager for the length of one call (null when no library object made it).
class ManagerOfCall {
 public:
  ManagerOfCall() noexcept : m_manager(static_cast<CArchiveManager*>(pQueryArchiveObject(1))) {}
  ~ManagerOfCall() {
    if (m_manager) m_manager->Release();
  }
  ManagerOfCall(const ManagerOfCall&) = delete;
  ManagerOfCall& operator=(const ManagerOfCall&) = delete;
  CArchiveManager* operator->() const noexcept { return m_manager; }
  explicit operator bool() const noexcept { return m_manager != nullptr; }

 private:
  CArchiveManager* m_manager;
};

// One call: its arguments as the handler reads them and the hand-back of
// its result and error.
class NameFormCall : public ArgumentBlock {
 public:
  NameFormCall(CElementCallRecord* call, CComponentBase* library, void** arguments) noexcept
      : ArgumentBlock(arguments), m_call(call), m_library(library) {}

  IExecContext* Context() const noexcept { return m_call ? m_call->pContext : nullptr; }
  CXError* Error() const noexcept { return m_library ? m_library->pGetError() : nullptr; }

  void ReturnInt(int32_t value) const noexcept { Return(&value, kTypeInt32); }
  void ReturnBoolean(bool value) const noexcept {
    const int32_t word = value ? 1 : 0;
    Return(&word, kTypeBoolean);
  }
  void ReturnText(const std::u16string& text) const noexcept {
    CRefString result;
    result.nAssignWide(text.data(), int32_t(text.size()));
    Return(&result, kTypeString);
  }
  // Reports a nonzero archive code on the call's error and returns it.
  void ReturnCode(int32_t code) const noexcept { ReturnInt(nReportArchiveError(Error(), code)); }
  // The path check: false after refusing the path (message with the path,
  // result 1).
  bool bPathAccepted(const std::u16string& path) const noexcept {
    if (!bIsNotAbsolutePath(path)) return true;
    if (CXError* error = Error()) error->SetError(ArchiveModuleInfo(), kPathMessage, path.c_str());
    ReturnInt(1);
    return false;
  }
  uintptr_t CallValue() const noexcept { return reinterpret_cast<uintptr_t>(m_call); }

  // A typed value of type 8 holding the integer.
  void ReturnTypedInt(int32_t value) const noexcept {
    CTypedValue typed;
    typed.SetInt32(value);
    Return(&typed, kTypeVariant);
  }
  void ReturnInt64(int64_t value) const noexcept { Return(&value, kTypeInt64); }

 private:
  void Return(const void* value, uint32_t code) const noexcept {
    if (IExecContext* context = Context()) context->SetStackValue(m_call->nArgCount, value, code);
  }

  CElementCallRecord* m_call;
  CComponentBase* m_library;
};

// The manager's code for the call, 105 without a manager.
template <class Work>
inline int32_t nWithManager(Work&& work) {
  ManagerOfCall manager;
  return manager ? work(*manager.operator->()) : kManagerNotOpen;
}

}  // namespace archives
