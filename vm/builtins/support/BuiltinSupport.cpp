#include "vm/builtins/support/BuiltinSupport.h"

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {
enum : uint32_t { kGoOn = 1, kGoOnToo = 2 };
constexpr int32_t kRunColumn = -1;
}  // namespace

bool PushText(CExecContext* context, const CRefString& text) noexcept {
  return context && context->bPushSharedString(text, nullptr);
}

void ElementNameOfNumber(CRefString* out, int32_t number) noexcept {
  out->Release();
  CVM* vm = CVM::pGet();
  CLanguageDictionary* dictionary = vm ? vm->pDictionary() : nullptr;
  if (!dictionary || number < 0 || number > kLastVmElementNumber) return;
  try {
    const char16_t* name = dictionary->pszFunctionNameAt(0, number, kRunColumn);
    if (name && *name) out->nAssignWideZ(name);
  } catch (...) {
    out->Release();
  }
}

bool bRunCallList(const SCallList& list) noexcept {
  for (uint32_t i = 0; i < list.count; ++i) {
    const uint32_t answer = list.members[i].pfnCall(&list, list.members[i].argument);
    if (answer != kGoOn && answer != kGoOnToo) return false;
  }
  return true;
}
