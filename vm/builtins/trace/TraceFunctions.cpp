#include "vm/builtins/trace/TraceFunctions.h"

#include <mutex>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/Utf8.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/project/TraceChannel.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kTraceTextDeclared = 1;
// The syntax whose first argument is any value (a number, a boolean ...),
// written as its text.
constexpr int32_t kTraceValueSyntax = 1;
constexpr uint32_t kDestinationDefault = 0;
constexpr uint32_t kStringFlagsDefault = 0;

// The trace window of a run without user interface: one line per trace,
// written and flushed at once.
class CHeadlessTraceWindow final : public ITraceWindow {
 public:
  bool bOpen(bool, CXError&) noexcept override { return true; }
  bool bWrite(const std::u16string& text, CXError&) noexcept override {
    try {
      const std::string line = Utf16ToUtf8(text) + "\n";
      const bool written = std::fwrite(line.data(), 1, line.size(), stream) == line.size();
      return std::fflush(stream) == 0 && written;
    } catch (...) {
      return false;
    }
  }
  std::FILE* stream = stdout;
};

// The active debugger link of the code that traces hears the lines of one
// trace call.
class CDebuggerTrace final : public ITraceListener {
 public:
  explicit CDebuggerTrace(CExecContext* context) noexcept
      : m_context(context), m_link(context ? pActiveDebuggerLink(context->m_pProjectLink) : nullptr) {}
  // Itself, when there is a link to tell.
  ITraceListener* pListener() noexcept { return m_link ? this : nullptr; }
  void Trace(const std::u16string& text) noexcept override { m_link->TraceLine(text, m_context); }

 private:
  CExecContext* m_context;
  CDebuggerLink* m_link;
};

struct STraceState {
  std::mutex lock;
  CTraceChannel channel;
  CHeadlessTraceWindow headless;
  ITraceWindow* window = nullptr;
};

STraceState& State() noexcept {
  static STraceState state;
  return state;
}

// The channel's window for the run: the trace window when the run has a
// user interface and one is installed, else the standard output (as on the
// headless display, which has no trace window).
CTraceChannel& Channel(STraceState& state) noexcept {
  const bool windowed = !InterpreterHooks().bNoUserInterface && state.window;
  state.channel.window = windowed ? state.window : &state.headless;
  state.channel.withoutWindow = false;
  return state.channel;
}

// A failure of the channel reaches the program as a non-fatal error.
void ReportTraceFailure(CComponentBase* library, CXError& failure) noexcept {
  CXError* error = pCallError(library);
  if (!error || failure.nLevel == kErrorLevelNone) return;
  error->CopyFrom(failure);
  error->nLevel = kBuiltinNonFatal;
}

}  // namespace

std::u16string FormatTraceText(const std::u16string& text, const std::u16string* values, size_t count) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    if (text[i] == u'%' && next >= u'1' && next <= u'9' && size_t(next - u'1') < count) {
      out += values[next - u'1'];
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

namespace {

// One line to the channel for the context's code.
bool bTraceLine(CExecContext* context, const std::u16string& line, CXError& failure) {
  STraceState& state = State();
  CDebuggerTrace debugger(context);
  std::lock_guard guard(state.lock);
  CTraceChannel& channel = Channel(state);
  channel.debugger = debugger.pListener();
  const bool traced = channel.bTrace(line, failure);
  channel.debugger = nullptr;
  return traced;
}

// The interpreter's own lines (a key traced after a nested run).
bool bTraceLineForInterpreter(CExecContext* context, const char16_t* line, CXError* error) noexcept {
  CXError failure;
  bool traced = false;
  try {
    traced = bTraceLine(context, line ? line : u"", failure);
  } catch (...) {
  }
  if (!traced && error) error->CopyFrom(failure);
  return traced;
}
[[maybe_unused]] const bool gbTraceHooked = (InterpreterHooks().bWriteTraceLine = bTraceLineForInterpreter, true);

}  // namespace

void WriteTraceLine(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    const bool bValueFirst = int32_t(call->nSyntax) == kTraceValueSyntax;
    const uint32_t declared = bValueFirst ? 0 : kTraceTextDeclared;
    const uint32_t further = nFurtherArgumentCount(*call, declared);
    std::vector<std::u16string> values(further);
    for (uint32_t n = 0; n < further; ++n) {
      // A variable passed on stays a reference: its value is written.
      CStackEntry& argument = FurtherArgument(*call, declared, n);
      CRefString value;
      CXError unread;
      if (argument.nDereference(0, call->pContext, &unread) != 0 &&
          argument.nToRefString(&value, kStringFlagsDefault) == 0)
        values[n] = pszOrEmpty(&value);
    }
    const size_t skipped = bValueFirst && further > 0 ? 1 : 0;
    const std::u16string text = skipped ? values[0] : pszOrEmpty(pTextArgument(arguments, 0));
    const std::u16string line = FormatTraceText(text, values.data() + skipped, values.size() - skipped);
    CXError failure;
    if (!bTraceLine(call->pContext, line, failure)) ReportTraceFailure(library, failure);
  } catch (...) {
  }
}

void ChooseTraceDestination(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    const uint32_t destination = call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 0)) : kDestinationDefault;
    const std::u16string fileName = call->nSyntax >= 2 ? pszOrEmpty(pTextArgument(arguments, 1)) : std::u16string();
    STraceState& state = State();
    CXError failure;
    std::lock_guard guard(state.lock);
    if (!Channel(state).bSetupTrace(destination, fileName, failure)) ReportTraceFailure(library, failure);
  } catch (...) {
  }
}

void CloseTrace(SBuiltinCall*, CComponentBase*, void**) {
  if (InterpreterHooks().bNoUserInterface) return;
  STraceState& state = State();
  std::lock_guard guard(state.lock);
  const std::u16string projectName = state.channel.projectName;
  state.channel = CTraceChannel();
  state.channel.projectName = projectName;
}

void SetTraceWindow(ITraceWindow* window) noexcept {
  STraceState& state = State();
  std::lock_guard guard(state.lock);
  state.window = window;
}

void SetHeadlessTraceStream(std::FILE* stream) noexcept {
  STraceState& state = State();
  std::lock_guard guard(state.lock);
  state.headless.stream = stream ? stream : stdout;
}

void RecordTrace(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CVM* vm = CVM::pGet();
  const CRefString* text = pTextArgument(arguments, 0);
  if (!vm) return;
  try {
    vm->WriteTraceToAudit(vm->Run().recorder, pszOrEmpty(text), call->pContext);
  } catch (...) {
    // No memory for the text: the trace is dropped.
  }
}
