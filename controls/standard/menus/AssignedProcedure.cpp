/*
 * Runs a procedure known only by its name, which is resolved again in the code context on each
 * run, so no resolved procedure is kept between runs. The object starts with one reference, and
 * the Release that drops the last one deletes it.
 */
#include "controls/standard/menus/AssignedProcedure.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "controls/standard/menus/MenuItem.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"

// Two failures end in null: the nothrow new answers null for the object, and the catch takes the
// exception of copying the name into the constructor's parameter.
CNamedProcedure* CNamedProcedure::pCreate(const std::u16string& name) noexcept {
  try {
    return new (std::nothrow) CNamedProcedure(name);
  } catch (...) {
    return nullptr;
  }
}

void CNamedProcedure::Release() noexcept {
  if (--references_ == 0) delete this;
}

bool CNamedProcedure::bExistsFor(CField& window, const std::u16string& name, CXError* error) noexcept {
  void* context = pCodeContextOf(&window);
  uint32_t numbers[3] = {};
  return context && !name.empty() && exec_context::bFindProcedure(context, name.c_str(), numbers, error);
}

bool CNamedProcedure::bRun(CMenuItem& item, void* self, const CTypedValue* parameter, CXError* error) noexcept {
  void* context = pCodeContextOf(&item);
  if (!context) return false;
  // This reference keeps the context alive while the procedure runs; the single exit below gives
  // it back on success and failure alike.
  exec_context::AddRef(context);
  uint32_t numbers[3] = {};
  // A failed lookup stops the chain before the parameter is pushed, and the argument count given
  // to the run (1 or 0) matches what was pushed.
  bool ran = exec_context::bFindProcedure(context, name_.c_str(), numbers, error) &&
             (!parameter || exec_context::bPushValue(context, *parameter, error));
  if (ran) {
    exec_context::SetCurrentObject(context, self);
    ran = exec_context::bRunProcedure(context, numbers, parameter ? 1 : 0, error);
  }
  exec_context::Release(context);
  return ran;
}
