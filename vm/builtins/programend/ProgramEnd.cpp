/*
 * Turns the language's end functions into an end request to the virtual machine. They work out a
 * message and an end value and pass them to RequestEnd, which tells the machine and then sets the
 * level in the library's call error that stops the running code. The end mark is one atomic flag
 * for the whole process: EndWithValue sets it, QueryEndMark reports it, and it stays set until
 * ClearEndMark.
 */
#include "vm/builtins/programend/ProgramEnd.h"

#include <atomic>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

std::atomic<bool> gEndMarked{false};
constexpr uint32_t kStringFlagsDefault = 0;
constexpr uint32_t kNoEndValue = 0;

void RequestEnd(CComponentBase* library, const char16_t* message, uint32_t endValue) noexcept {
  if (CVM* vm = CVM::pGet()) vm->EndProgram(message, endValue, false);
  if (CXError* error = pCallError(library)) {
    // The reset comes first so that it cannot undo the level set next.
    error->Reset();
    error->nLevel = kBuiltinEndProgram;
  }
}

}  // namespace

void EndWithTexts(SBuiltinCall* call, CComponentBase* library, void**) {
  // A boolean last argument is the end value; every other argument is
  // joined as text, those with no text left out.
  uint32_t count = call->nArgCount;
  uint32_t endValue = kNoEndValue;
  // Without this test, count - 1 would wrap around for a call with no arguments.
  if (count > 0) {
    const CStackEntry& last = FurtherArgument(*call, 0, count - 1);
    if (last.nCode() == kTypeBoolean) {
      endValue = uint32_t(last.Get<int32_t>());
      --count;
    }
  }
  std::u16string message;
  try {
    // A flag rather than a test for an empty message: a first argument that converts to empty text
    // still counts as a line, so "" and "a" give "\r\na".
    bool first = true;
    for (uint32_t n = 0; n < count; ++n) {
      CRefString text;
      if (FurtherArgument(*call, 0, n).nToRefString(&text, kStringFlagsDefault) != 0) continue;
      if (!first) message += u"\r\n";
      first = false;
      if (const char16_t* chars = text.pszGet()) message += chars;
    }
  } catch (...) {
    // Without memory the partial message is dropped, but the program still ends with its end
    // value.
    message.clear();
  }
  RequestEnd(library, message.c_str(), endValue);
}

void EndWithValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const uint32_t value = call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 0)) : kNoEndValue;
  gEndMarked.store(true);
  RequestEnd(library, u"", value);
}

void EndWithError(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* message = call->nSyntax >= 1 ? pTextArgument(arguments, 0) : nullptr;
  const char16_t* text = pszOrEmpty(message);
  if (*text) call->pContext->m_clError2.AppendMessage(text);
  RequestEnd(library, text, kNoEndValue);
}

void QueryEndMark(SBuiltinCall* call, CComponentBase*, void**) {
  SetIntResult(*call, bEndMarked() ? kEndMarked : kEndNotMarked);
}

bool bEndMarked() noexcept { return gEndMarked.load(); }
void ClearEndMark() noexcept { gEndMarked.store(false); }
