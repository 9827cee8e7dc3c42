#include "vm/builtins/runinfo/RunFolders.h"

#include <string>

#include "vm/builtins/runinfo/RunInformation.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunIdentity.h"

namespace {

enum : uint16_t { kProjectFolder = 86, kExecutableFolder = 97, kProgramFolder = 292 };

// The machine's standard folder of the kind without trailing separators;
// empty when the kind gives none.
std::u16string StandardFolder(uint32_t kind) {
  CVM* vm = CVM::pGet();
  std::u16string folder;
  if (!vm || !bStandardFolder(RunIdentitySource(*vm), kind, folder)) return u"";
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  return folder;
}

void AnswerFolder(const SBuiltinCall& call, uint32_t kind) noexcept {
  try {
    SetWideTextResult(call, StandardFolder(kind).c_str());
  } catch (...) {
    SetEmptyTextResult(call);
  }
}

// The project's folder is the program's; the launcher's file is the
// program's file, so a test run answers the same folder.
void ProgramFolder(SBuiltinCall* call, CComponentBase*, void**) { AnswerFolder(*call, kFolderProgram); }
// The folder the launcher gave, else the program's.
void ExecutableFolder(SBuiltinCall* call, CComponentBase*, void**) { AnswerFolder(*call, kFolderLauncher); }

const SBuiltinNameRow kNames[] = {
    {kProjectFolder, u"DossierProjet", u"ProjectFolder"},
    {kExecutableFolder, u"DossierExécutable", u"ExecutableFolder"},
    {kProgramFolder, u"DossierProgramme", u"ProgramFolder"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kProjectFolder, "t:", &ProgramFolder},
    {kExecutableFolder, "t:", &ExecutableFolder},
    {kProgramFolder, "t:", &ProgramFolder},
};

}  // namespace

SBuiltinFamily RunFolderFamily() noexcept { return {kNames, kSyntaxes}; }
