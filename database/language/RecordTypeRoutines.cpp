/*
 * Adapts the record object's methods to plain functions on untyped pointers. A record leaves here
 * as its IValueInterface address and is turned back from that same address on later calls.
 * Assignment and member access turn exceptions caught around their main step into an error report
 * and a failure result.
 */
#include "database/language/RecordTypeRoutines.h"

#include "common/component/DatabaseContextFace.h"
#include "database/context/DatabaseContext.h"
#include "database/context/RecordItemBinding.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordObjectErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/AccessRecord.h"

namespace {

// The pointer must go back through IValueInterface, since a base can lie at another address than
// the whole object.
CRecordObject* pRecordOf(void* object) noexcept {
  return static_cast<CRecordObject*>(static_cast<IValueInterface*>(object));
}

}  // namespace

void* pNewRecordVariable() {
  return static_cast<IValueInterface*>(pCreateRecordObject(nullptr, u"", nullptr));
}

bool bAssignRecordVariable(void* target, const void* source, SAccessRecord* access, CXError* error) {
  // A missing record fails without filling the error.
  if (!target || !source) return false;
  // The context is optional: without an access record or a running context, Assign receives null.
  IExecContext* running = access ? access->pContext : nullptr;
  auto* context = running ? static_cast<CDatabaseContext*>(
                                static_cast<IDatabaseContextFace*>(running->GetDatabaseContext(error)))
                          : nullptr;
  try {
    pRecordOf(target)->Assign(*pRecordOf(const_cast<void*>(source)), context);
    return true;
  } catch (...) {
    ReportRecordFailure(error, kModuleRecordObjects, 11);
    return false;
  }
}

// Returns 0 with the binding in out, 1 for a missing argument, 2 when the lookup or the binding
// fails; out stays null on failure.
uint32_t nRecordVariableMember(void* object, const char16_t* name, IDatabaseContextFace* face,
                               IDatabaseItemFace** out, CXError* error) {
  *out = nullptr;
  if (!object || !face || !name) return 1;
  auto* context = static_cast<CDatabaseContext*>(face);
  CRecordItemObject* item = nullptr;
  if (!context->GetRecordItem(&item, *pRecordOf(object), name) || !item) {
    bTakeContextError(face, error);
    return 2;
  }
  try {
    *out = pNewRecordItemBinding(*context, item);
    return 0;
  } catch (...) {
    // No binding was made to hold the item, so it is released here.
    item->ReleaseExternal();
    ReportRecordFailure(error, kModuleRecordLookup, 1);
    return 2;
  }
}

uint32_t nSerializeRecordVariable(void* object, IObjectSerializer* serializer) {
  return object && serializer ? pRecordOf(object)->Serialize(*serializer) : 0;
}

uint32_t nDeserializeRecordVariable(void* object, IObjectSerializer* serializer) {
  return object && serializer ? pRecordOf(object)->Deserialize(*serializer) : 0;
}
