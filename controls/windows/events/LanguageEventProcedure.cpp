#include "controls/windows/events/LanguageEventProcedure.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"

CLanguageEventProcedure::CLanguageEventProcedure(void* context, const uint32_t numbers[3]) noexcept
    : context_(context), numbers_{numbers[0], numbers[1], numbers[2]} {
  exec_context::AddRef(context_);
}

CLanguageEventProcedure::~CLanguageEventProcedure() { exec_context::Release(context_); }

void CLanguageEventProcedure::AddReference() noexcept { references_.fetch_add(1); }

void CLanguageEventProcedure::Release() noexcept {
  if (references_.fetch_sub(1) == 1) delete this;
}

bool CLanguageEventProcedure::bRun(CField& field, uint32_t message, uint32_t wParam, int32_t lParam,
                                   int32_t* result) noexcept {
  // A field outside any code context runs no language code.
  if (!pCodeContextOf(&field)) return false;
  CXError error;
  CTypedValue arguments[3], answer;
  arguments[0].SetInt32(int32_t(message));
  arguments[1].SetInt32(int32_t(wParam));
  arguments[2].SetInt32(lParam);
  for (const CTypedValue& argument : arguments)
    if (!exec_context::bPushValue(context_, argument, &error)) return false;
  void* object = field.pGetCompanion();  // one reference on the field
  exec_context::AddRef(context_);
  exec_context::SetCurrentObject(context_, object);
  exec_context::SetResultReceiver(context_, &answer);
  const bool ran = exec_context::bRunProcedure(context_, numbers_, 3, &error);
  exec_context::SetResultReceiver(context_, nullptr);
  exec_context::Release(context_);
  if (object) field.nReleaseReference();
  int32_t value = 0;
  if (!ran || answer.bIsEmpty() || answer.nGetInt32(&value) != 0) return false;
  *result = value;
  return true;
}
