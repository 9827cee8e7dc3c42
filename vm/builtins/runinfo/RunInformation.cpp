#include "vm/builtins/runinfo/RunInformation.h"

#include <cstdio>
#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/Utf8.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/code/project/RunSettings.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// The one-character text of code 4 that stands for a text that could not be
// made.
constexpr char16_t kErrorText[] = {4, 0};

}  // namespace

void SetWideTextResult(const SBuiltinCall& call, const char16_t* text) noexcept {
  CRefString result;
  result.nAssignWideZ(text);
  SetTextResult(call, result);
}

void MachineVersion(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const int32_t kind = call->nSyntax >= 1 ? nIntArgument(arguments, 0) : kVersionNumber;
  if (kind == kVersionNumber) {
    SetWideTextResult(*call, kMachineVersion);
  } else if (kind == kVersionBuildTag) {
    SetWideTextResult(*call, kBuildTag);
  } else {
    SetEmptyTextResult(*call);
  }
}

void RunsWithoutUserInterface(SBuiltinCall* call, CComponentBase*, void**) {
  SetTruthResult(*call, InterpreterHooks().bNoUserInterface);
}

void FolderNotKept(SBuiltinCall* call, CComponentBase*, void**) { SetWideTextResult(*call, kErrorText); }

void WriteStandardOutput(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const CRefString* text = pTextArgument(arguments, 0);
  const char16_t* chars = pszOrEmpty(text);
  int32_t written = 0;
  try {
    const std::u16string line = std::u16string(chars) + u"\r\n";
    const std::string bytes = Utf16ToUtf8(line);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) written = int32_t(line.size());
    std::fflush(stdout);
  } catch (...) {
  }
  SetIntResult(*call, written);
}

void TextService(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const CRefString* text = call->nArgCount >= 2 ? pTextArgument(arguments, 1) : nullptr;
  if (text)
    SetTextResult(*call, *text);
  else
    SetEmptyTextResult(*call);
}

namespace {

// The text of the argument, at most the length; false when omitted or
// starting with "*".
bool bSimulatedPart(const SBuiltinCall& call, void** arguments, uint32_t position, size_t length,
                    std::u16string* out) {
  const CRefString* text = call.nArgCount > position ? pTextArgument(arguments, position) : nullptr;
  const char16_t* chars = text ? text->pszGet() : nullptr;
  if (!chars || chars[0] == u'*') return false;
  *out = std::u16string(chars).substr(0, length);
  return true;
}

}  // namespace

void SimulateDateTime(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CRunSettings& settings = MachineRunSettings();
  settings.fixedDate.clear();
  settings.fixedTime.clear();
  settings.clockMode = 0;
  try {
    if (bSimulatedPart(*call, arguments, 0, kSimulatedDateLength, &settings.fixedDate))
      settings.clockMode |= kClockFixedDate;
    if (bSimulatedPart(*call, arguments, 1, kSimulatedTimeLength, &settings.fixedTime))
      settings.clockMode |= kClockFixedTime;
  } catch (...) {
    settings.clockMode = 0;
  }
}
