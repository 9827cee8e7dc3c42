#pragma once
// The language functions that tell the program about the run: the
// machine's version, whether the run has a user interface, the folders
// this platform does not keep, a line written to the standard output, the
// text service and the simulated date and time of the run.
#include <cstddef>

#include "vm/builtins/frame/BuiltinFrame.h"

// The version text of the machine and the kinds of its version query.
inline constexpr char16_t kMachineVersion[] = u"20.0.146.0";
enum : int32_t { kVersionNumber = 0, kVersionBuildTag = 1 };

// Stores a copy of the text as the call's text result.
void SetWideTextResult(const SBuiltinCall& call, const char16_t* text) noexcept;

void MachineVersion(SBuiltinCall* call, CComponentBase* library, void** arguments);
void RunsWithoutUserInterface(SBuiltinCall* call, CComponentBase* library, void** arguments);
void FolderNotKept(SBuiltinCall* call, CComponentBase* library, void** arguments);
void WriteStandardOutput(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The text service: the empty text, or the text given after the number.
void TextService(SBuiltinCall* call, CComponentBase* library, void** arguments);
// Clears the simulated date and time of the run settings, then sets the
// date (at most 8 characters) and the time (at most 9) given, each unless
// it starts with "*".
void SimulateDateTime(SBuiltinCall* call, CComponentBase* library, void** arguments);
inline constexpr size_t kSimulatedDateLength = 8;
inline constexpr size_t kSimulatedTimeLength = 9;
