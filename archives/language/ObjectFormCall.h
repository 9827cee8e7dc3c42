#pragma once
// One call of the object form of an archive function: the zipArchive
// object it is made on, its argument block (the arguments after the
// object), and the hand-back of its result through the call's access
// record (the execution context's SetCallResult) and of its error to the
// call's error object, when there is one.
#include <cstdint>
#include <string>

#include "archives/component/ArchiveMessages.h"
#include "archives/language/ArchiveTypeObjects.h"
#include "archives/language/ArgumentBlock.h"
#include "archives/manager/ArchiveOperations.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/AccessRecord.h"

namespace archives {

class ObjectFormCall : public ArgumentBlock {
 public:
  ObjectFormCall(void* object, void** arguments, SAccessRecord* access, CXError* error) noexcept
      : ArgumentBlock(arguments),
        m_object(object ? CArchiveObject::pFrom(object) : nullptr),
        m_access(access),
        m_error(error) {}

  // The variable of the call; null when the machine gave no object.
  CArchiveVariable* Variable() const noexcept { return m_object ? &m_object->Variable() : nullptr; }
  CArchiveObject* Object() const noexcept { return m_object; }
  IExecContext* Context() const noexcept { return m_access ? m_access->pContext : nullptr; }
  CXError* Error() const noexcept { return m_error; }

  bool Return(const void* value, uint32_t code) const noexcept {
    IExecContext* context = Context();
    return context && context->SetCallResult(m_access, value, code);
  }
  bool ReturnInt(int32_t value) const noexcept { return Return(&value, kTypeInt32); }
  bool ReturnBoolean(bool value) const noexcept {
    const int32_t word = value ? 1 : 0;
    return Return(&word, kTypeBoolean);
  }
  bool ReturnInt64(int64_t value) const noexcept { return Return(&value, kTypeInt64); }
  bool ReturnText(const std::u16string& text) const noexcept {
    CRefString result;
    result.nAssignWide(text.data(), int32_t(text.size()));
    return Return(&result, kTypeText1252);
  }
  // Reports a nonzero code on the call's error.
  int32_t Report(int32_t code) const noexcept { return nReportArchiveError(m_error, code); }
  bool ReturnCode(int32_t code) const noexcept { return ReturnInt(Report(code)); }

 private:
  CArchiveObject* m_object;
  SAccessRecord* m_access;
  CXError* m_error;
};

// The handler of an object-form overload, as the machine calls it.
using ObjectFormHandler = bool (*)(void* object, void** arguments, SAccessRecord* access, CXError* error);

}  // namespace archives
