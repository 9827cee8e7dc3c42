/*
 * Raises the error for an unusable record and turns the exception being handled into the caller's
 * error object.
 */
#include "database/context/RecordObjectErrors.h"

#include <new>

#include "common/errors/CXError.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

void RaiseRecordUnusable(const std::u16string& fileName) {
  ThrowInternalError(kModuleRecordObjects, 5, kErrRecordUnusable, fileName.c_str());
}

void ReportRecordFailure(CXError* error, uint32_t module, uint32_t location) noexcept {
  if (!error) return;
  try {
    // Rethrown so that its type selects the handler. This must run inside a catch block, since a
    // bare throw without a current exception terminates the program.
    throw;
  } catch (const _CXErrorModule7& engine) {
    error->CopyFrom(engine.Error());
    nFixPublicErrorCode(*error);
  } catch (const std::bad_alloc&) {
    SetInternalError(error, module, location, kErrRecordMemory);
    error->AddText(u"##MemoryException##");
  } catch (...) {
    SetInternalError(error, module, location, kErrInternalFailure);
    error->AddText(u"##InternalError##");
  }
}
