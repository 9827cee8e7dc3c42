/*
 * Turns the machine's call record and array of argument addresses into typed reads, and sends
 * results back through the record's context. The text, integer and value readers go through
 * pArgument, whose null for a missing argument becomes empty text, a default number or null. The
 * Return methods do nothing unless bUsable holds, so a handler may call them unchecked.
 * pCallWindow and pCallField add name lookups that raise the call's error when they find nothing.
 */
#include "controls/windows/functions/FunctionCall.h"

#include <cstring>

#include "common/component/ComponentBase.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/WindowLookup.h"

// A null library leaves no error object, which makes bUsable false. The record and arguments are
// borrowed, so the object must not outlive the call.
CFunctionCall::CFunctionCall(void* call, CComponentBase* library, void** arguments) noexcept
    : record_(static_cast<const MachineCallRecord*>(call)),
      error_(library ? library->pGetError() : nullptr),
      arguments_(arguments) {}

uint32_t CFunctionCall::nCount() const noexcept {
  if (!record_ || !arguments_) return 0;
  // Counting stops at the first null address: three slots holding an address, null and an address
  // count as 1.
  uint32_t count = 0;
  while (count < record_->argumentCount && arguments_[count]) ++count;
  return count;
}

const void* CFunctionCall::pArgument(uint32_t index) const noexcept {
  if (!record_ || !arguments_ || index >= record_->argumentCount) return nullptr;
  return arguments_[index];
}

const char16_t* CFunctionCall::pszText(uint32_t index) const noexcept {
  const char16_t* text = nullptr;
  // The argument is the address of a slot that holds the text pointer, so the pointer itself is
  // copied out; a null one also reads as empty text.
  if (const void* argument = pArgument(index)) std::memcpy(&text, argument, sizeof text);
  return text ? text : u"";
}

int32_t CFunctionCall::nInteger(uint32_t index, int32_t omitted) const noexcept {
  const void* argument = pArgument(index);
  if (!argument) return omitted;
  int32_t value = 0;
  std::memcpy(&value, argument, sizeof value);
  return value;
}

const CTypedValue* CFunctionCall::pValue(uint32_t index) const noexcept {
  return static_cast<const CTypedValue*>(pArgument(index));
}

bool CFunctionCall::bFurtherValues(uint32_t declared, std::vector<CTypedValue>* values) const {
  if (!bUsable()) return false;
  const uint32_t count = record_->argumentCount;
  // Positions are 1-based here, unlike pArgument's indexes: with 1 declared parameter and 3
  // arguments, positions 2 and 3 are read.
  for (uint32_t position = declared + 1; position <= count; ++position) {
    // The entry is appended before it is read, so after a failure the list ends with the value
    // that could not be read.
    CTypedValue& value = values->emplace_back();
    if (!exec_context::bArgumentValue(record_->context, position, count, &value, error_)) return false;
  }
  return true;
}

void CFunctionCall::ReturnInteger(int32_t value) const noexcept {
  if (bUsable()) exec_context::bSetCallResult(record_->context, record_->argumentCount, &value, kTypeInt32);
}

void CFunctionCall::ReturnBoolean(bool value) const noexcept {
  const int32_t word = value ? 1 : 0;
  if (bUsable()) exec_context::bSetCallResult(record_->context, record_->argumentCount, &word, kTypeBoolean);
}

void CFunctionCall::ReturnHandle(uintptr_t handle) const noexcept {
  if (bUsable()) exec_context::bSetCallResult(record_->context, record_->argumentCount, &handle, kTypeInt32Wide);
}

void CFunctionCall::ReturnText(std::u16string_view text) const noexcept {
  if (!bUsable()) return;
  CRefString result;
  // A nonzero code means the text could not be stored; the call then gets no result from here.
  if (result.nAssignWideN(text.data(), int32_t(text.size())) != 0) return;
  exec_context::bSetCallResult(record_->context, record_->argumentCount, &result, kTypeString);
}

void CFunctionCall::ReturnValue(const CTypedValue& value) const noexcept {
  if (bUsable()) exec_context::bSetCallResult(record_->context, record_->argumentCount, &value, kTypeVariant);
}

CWindow* pCallWindow(const CFunctionCall& call, uint32_t index) noexcept {
  const char16_t* name = call.pszText(index);
  CWindow* window = pFindWindow(name);
  if (!window) RaiseControlsError(call.pError(), kErrWindowNotFound, name);
  return window;
}

CField* pCallField(const CFunctionCall& call, uint32_t index) noexcept {
  const char16_t* name = call.pszText(index);
  CField* field = pFindFieldInCurrentWindow(name);
  if (!field) RaiseControlsError(call.pError(), kErrNotAFieldObject, name, u"?");
  return field;
}

void ReturnFieldReference(const CFunctionCall& call, CField* field) noexcept {
  // Building the full name allocates and can throw, which must not leave a noexcept function.
  try {
    call.ReturnText(field ? FullFieldName(*field) : std::u16string());
  } catch (...) {
    call.ReturnText(u"");
  }
}
