#pragma once
// The language's trace functions: the machine's one trace channel, whose
// lines go to the trace window when the run has a user interface and to
// the standard output when it has none, and to a file when asked.
#include <cstdio>
#include <string>

#include "vm/builtins/frame/BuiltinFrame.h"

class ITraceWindow;

void WriteTraceLine(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ChooseTraceDestination(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CloseTrace(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The text as a trace record of the log and audit recorder.
void RecordTrace(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The trace window of a run with a user interface (null: none yet; lines
// meant for it are then dropped).
void SetTraceWindow(ITraceWindow* window) noexcept;
// Where a run without user interface writes its trace lines (the standard
// output unless a test redirects it).
void SetHeadlessTraceStream(std::FILE* stream) noexcept;

// The trace text: %1 to %9 replaced by the further arguments' texts.
std::u16string FormatTraceText(const std::u16string& text, const std::u16string* values, size_t count);
