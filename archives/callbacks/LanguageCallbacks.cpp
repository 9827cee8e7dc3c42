#include "archives/callbacks/LanguageCallbacks.h"

#include <charconv>

#include "archives/component/ArchiveMessages.h"
#include "common/component/NumberedOperation.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"

namespace archives {

namespace {

// The window object's interface (its operation 12), the interface's
// window handle (60) and its release (2).
constexpr uint32_t kWindowInterface = 12;
constexpr uint32_t kInterfaceHandle = 60;
constexpr uint32_t kInterfaceRelease = 2;

// The warning that extracting entries one by one is slower, and its level:
// one of the two the context reports to a listener of the warnings that its
// operation 218 asks about.
constexpr uint32_t kSingleExtractionsMessage = 420163;
constexpr int32_t kSingleExtractionsLevel = 0x10002;

// Runs the procedure with the `count` values pushed; the result goes to
// `result`. A failure's error goes to `error` when there is one.
bool bRunWithResult(IExecContext* context, const SProcedureReference& procedure, uint32_t count,
                    CTypedValue* result, CXError* error) noexcept {
  context->SetSetupResultValue(result);
  SProcedureRecord record = RunRecordOf(procedure);
  CXError callError;
  if (context->bRunSetupProcedure(&record, &callError, count, 0)) return true;
  if (error) error->CopyFrom(callError);
  return false;
}

// Gives the failure of a push to the error object and drops what was pushed.
void DropFailedPush(IExecContext* context, uint32_t pushed, const CXError& pushError, CXError* error) noexcept {
  context->DropCallSetup(pushed);
  if (error) error->CopyFrom(pushError);
}

// The answer as an integer. The machine reads any text as a number (a word
// as 0, which would retry the entry for ever): a text answer must be one.
bool bReadInteger(CTypedValue& value, int32_t* out) noexcept {
  const uint8_t type = value.nLowType();
  if (type == kTypeString || type == kTypeOwnWideText || type == kTypeOwnAnsiText || type == kTypeAnsiString) {
    if (value.nConvert(kTypeString, 0, nullptr) != 0) return false;
    const char16_t* text = nullptr;
    if (value.nGetTextW(&text) != 0 || !text) return false;
    std::string narrow;
    try {
      narrow = Utf16ToUtf8(text);
    } catch (...) {
      return false;
    }
    const char* end = narrow.data() + narrow.size();
    return std::from_chars(narrow.data(), end, *out).ptr == end && !narrow.empty();
  }
  return value.nConvert(kTypeInt32, 0, nullptr) == 0 && value.nGetInt32(out) == 0;
}

}  // namespace

bool bBindProcedure(IExecContext* context, const char16_t* name, CXError* error, ProcedureBinding* out) noexcept {
  if (!context || !name || !*name || !out) return false;
  SProcedureReference* reference = nullptr;
  CXError lookupError;
  if (!context->bProcedureRefByName(name, nullptr, &reference, &lookupError, nullptr) || !reference) return false;
  *out = ProcedureBinding{context, error, reference};
  return true;
}

int32_t nCallErrorProcedure(const ProcedureBinding& binding, int32_t code, const char16_t* entry) noexcept {
  if (!binding.procedure || !binding.context) return kErrorProcedureStop;
  IExecContext* context = binding.context;
  CXError pushError;
  if (!context->bPushInt32(code, &pushError)) {
    DropFailedPush(context, 0, pushError, binding.error);
    return kErrorProcedureStop;
  }
  if (!context->bPushString(entry ? entry : u"", &pushError)) {
    DropFailedPush(context, 1, pushError, binding.error);
    return kErrorProcedureStop;
  }
  CTypedValue result;
  if (!bRunWithResult(context, *binding.procedure, 2, &result, binding.error)) return kErrorProcedureStop;
  int32_t answer = kErrorProcedureStop;
  if (!bReadInteger(result, &answer)) return kErrorProcedureStop;
  return answer;
}

ErrorProcedure ErrorProcedureOf(const ProcedureBinding& binding) {
  if (!binding.procedure) return {};
  return [binding](int32_t code, const std::u16string& entry) {
    return nCallErrorProcedure(binding, code, entry.c_str());
  };
}

bool bCallFilterProcedure(IExecContext* context, CXError* error, const SProcedureReference* procedure,
                          const std::u16string& path) noexcept {
  if (!procedure || !context) return true;
  CTypedValue text;
  text.SetType(kTypeOwnWideText);
  CXError pushError;
  if (text.nSetTextWZ(path.c_str()) != 0 || !context->bPushTypedValue(text, &pushError)) {
    DropFailedPush(context, 0, pushError, error);
    return false;
  }
  CTypedValue result;
  if (!bRunWithResult(context, *procedure, 1, &result, error)) return false;
  int32_t keep = 1;
  if (result.nConvert(kTypeBoolean, 0, nullptr) != 0 || result.nGetInt32(&keep) != 0) return true;
  return keep != 0;
}

FileFilter FilterNamed(IExecContext* context, const char16_t* name, CXError* error) {
  if (!name || !*name) return {};
  ProcedureBinding binding;
  if (!bBindProcedure(context, name, error, &binding)) return [](const std::u16string&) { return false; };
  return [binding](const std::u16string& path) {
    return bCallFilterProcedure(binding.context, binding.error, binding.procedure, path);
  };
}

void WarnSingleExtractions(IExecContext* context, uint32_t count, const std::u16string& path) noexcept {
  if (!context || !context->nContextServiceOperation218()) return;
  CXError warning;
  warning.SetError(ArchiveModuleInfo(), kSingleExtractionsMessage, int32_t(count), path.c_str());
  warning.nLevel = kSingleExtractionsLevel;
  context->HandleSpecialLevel(&warning);
}

uint32_t nProgressWindowOf(IExecContext* context) noexcept {
  if (!context) return 0;
  void* window = context->pGetCurrentElement();
  if (!window) return 0;
  void* windowInterface = CallNumberedOperation<void*>(window, kWindowInterface);
  if (!windowInterface) return 0;
  const uint32_t handle = CallNumberedOperation<uint32_t>(windowInterface, kInterfaceHandle);
  CallNumberedOperation<uint32_t>(windowInterface, kInterfaceRelease);
  return handle;
}

}  // namespace archives
