#include "archives/language/NameFormHandlers.h"

#include <cstring>
#include <string>

#include "archives/callbacks/LanguageCallbacks.h"
#include "archives/component/ArchiveLibrary.h"
#include "archives/component/ArchiveMessages.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/manager/ArchiveOperations.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/ElementCallRecords.h"
#include "vm/Source/ExecContext.h"

namespace archives {

namespace {

constexpr uint32_t kPathMessage = 420137;
constexpr uint32_t kOpenDefaultOptions = 3;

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
class NameFormCall {
 public:
  NameFormCall(CElementCallRecord* call, CComponentBase* library, void** arguments) noexcept
      : m_call(call), m_library(library), m_arguments(arguments) {}

  IExecContext* Context() const noexcept { return m_call ? m_call->pContext : nullptr; }
  CXError* Error() const noexcept { return m_library ? m_library->pGetError() : nullptr; }
  // A text argument: the argument points at the address of a
  // zero-terminated UTF-16 text; empty when missing.
  const char16_t* TextPointer(uint32_t i) const noexcept {
    const char16_t* text = nullptr;
    if (m_arguments && m_arguments[i]) std::memcpy(&text, m_arguments[i], sizeof text);
    return text ? text : u"";
  }
  std::u16string Text(uint32_t i) const { return TextPointer(i); }
  int32_t Int(uint32_t i) const noexcept {
    int32_t value = 0;
    if (m_arguments && m_arguments[i]) std::memcpy(&value, m_arguments[i], sizeof value);
    return value;
  }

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

 private:
  void Return(const void* value, uint32_t code) const noexcept {
    if (IExecContext* context = Context()) context->SetStackValue(m_call->nArgCount, value, code);
  }

  CElementCallRecord* m_call;
  CComponentBase* m_library;
  void** m_arguments;
};

// The manager's code for the call, 105 without a manager.
template <class Work>
int32_t nWithManager(Work&& work) {
  ManagerOfCall manager;
  return manager ? work(*manager.operator->()) : kManagerNotOpen;
}

// Extracts every file with the options and the error procedure named, if any.
void ExtractAll(const NameFormCall& c, uint32_t options, const char16_t* procedureName) {
  const std::u16string target = c.Text(1);
  if (!c.bPathAccepted(target)) return;
  ProcedureBinding binding;
  if (procedureName) bBindProcedure(c.Context(), procedureName, c.Error(), &binding);
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(nWithManager([&](CArchiveManager& m) {
    return m.nExtractAll(c.Text(0), target, options, DefaultDiskPrompt, ErrorProcedureOf(binding), window);
  }));
}

}  // namespace

template <uint32_t Count>
void CreateHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string path = c.Text(1);
  if (!c.bPathAccepted(path)) return;
  const uint32_t options = Count > 2 ? uint32_t(c.Int(2)) : 0;
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nCreate(c.Text(0), path, options); }));
}
template void CreateHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void CreateHandler<3>(CElementCallRecord*, CComponentBase*, void**);

template <uint32_t Count>
void OpenHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string path = c.Text(1);
  if (!c.bPathAccepted(path)) return;
  const uint32_t options = Count > 2 ? uint32_t(c.Int(2)) : kOpenDefaultOptions;
  c.ReturnCode(
      nWithManager([&](CArchiveManager& m) { return m.nOpen(c.CallValue(), c.Text(0), path, options); }));
}
template void OpenHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void OpenHandler<3>(CElementCallRecord*, CComponentBase*, void**);

void CloseHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nClose(c.Text(0)); }));
}

void FileCountHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  uint32_t count = 0;
  const int32_t code = nWithManager([&](CArchiveManager& m) {
    if (!m.bExists(c.Text(0))) return kManagerNotOpen;
    count = m.nGetFileCount(c.Text(0));
    return 0;
  });
  nReportArchiveError(c.Error(), code);
  c.ReturnInt(int32_t(count));
}

void IsOpenHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ManagerOfCall manager;
  c.ReturnBoolean(manager && manager->bExists(c.Text(0)));
}

void NameListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  std::u16string list;
  const int32_t code = nWithManager([&](CArchiveManager& m) { return m.nGetNameList(c.Text(0), &list); });
  if (code != 0) list.clear();
  nReportArchiveError(c.Error(), code);
  c.ReturnText(list);
}

template <uint32_t OptionsAt, uint32_t ProcedureAt>
void ExtractAllHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ExtractAll(c, OptionsAt ? uint32_t(c.Int(OptionsAt)) : 0, ProcedureAt ? c.TextPointer(ProcedureAt) : nullptr);
}
template void ExtractAllHandler<0, 0>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractAllHandler<2, 0>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractAllHandler<3, 0>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractAllHandler<3, 4>(CElementCallRecord*, CComponentBase*, void**);

void DeleteHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nDelete(c.Text(0), c.Text(1)); }));
}

void DeleteAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nDeleteAt(c.Text(0), uint32_t(c.Int(1))); }));
}

}  // namespace archives
