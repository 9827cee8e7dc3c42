#include "vm/builtins/codecalls/CodeLibraries.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/interpreter/elements/NamedObjectCache.h"
#include "vm/code/project/Project.h"
#include "vm/startup/embedding/TranslatedTexts.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// The answer of a load that failed: no library has this index.
constexpr int32_t kNoLibrary = -1;

// The error a project operation left, non-fatal.
void Report(CComponentBase* library, const CXError& failure) noexcept {
  CXError* error = pCallError(library);
  if (!error) return;
  error->CopyFrom(failure);
  MarkNonFatal(library);
}

// Without a running project no library can be loaded.
int32_t nLoadLibrary(CProject* project, CComponentBase* library, const std::u16string& path) {
  CXError failure;
  const CProjectLibrary* loaded = project ? project->pOpenAndAttachLibrary(path, failure) : nullptr;
  if (loaded) return project->nIndexOfLibrary(loaded);
  if (!failure.bIsError()) failure.SetError(VmModuleInfo(), kErrElementLoad, path.c_str());
  Report(library, failure);
  return kNoLibrary;
}

// (library file): the index of the library in the project, -1 when it
// could not be loaded.
void LibraryLoad(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  int32_t index = kNoLibrary;
  try {
    index = nLoadLibrary(pRunningProject(), library, TextArgument(arguments, 0));
  } catch (...) {
    SetHeldError(library, kErrNoMemory);
  }
  SetIntResult(*call, index);
}

// (index): the library leaves the project and every context drops the
// elements it found by name; the first library, an index that names none
// and a call outside a running project change nothing. The contexts'
// procedure name caches check each hit against the code store, so nothing
// they found before outlives the code.
void LibraryUnload(SBuiltinCall*, CComponentBase* library, void** arguments) {
  CProject* project = pRunningProject();
  const int32_t index = nIntArgument(arguments, 0);
  if (!project || index <= 0 || !project->pLibraryAt(uint32_t(index))) return;
  CXError failure;
  try {
    if (!project->bCloseLibrary(uint32_t(index), failure)) return Report(library, failure);
  } catch (...) {
    return SetHeldError(library, kErrNoMemory);
  }
  ClearEveryNamedObjectCache();
}

// The translated text of the number from the library (empty: the project
// and the running code); a number without text answers the empty text with
// a non-fatal error.
void SetTranslatedText(const SBuiltinCall& call, CComponentBase* library, const std::u16string& from,
                       int32_t number) {
  std::u16string text;
  CXError failure;
  if (!bGetLibraryText(call.pContext, text, from.c_str(), uint32_t(number), &failure)) {
    text.clear();
    Report(library, failure);
  }
  CRefString result;
  result.nAssignWideZ(text.c_str());
  SetTextResult(call, result);
}

// (number): numbers 1 to 500 from the project's main library, the others
// from the running code's element and its owners.
void TranslatedTextByNumber(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    SetTranslatedText(*call, library, u"", nIntArgument(arguments, 0));
  } catch (...) {
    SetHeldError(library, kErrNoMemory);
  }
}

// (library, number): "." names the main library, the empty name reads as
// without library.
void TranslatedTextByName(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    SetTranslatedText(*call, library, TextArgument(arguments, 0), nIntArgument(arguments, 1));
  } catch (...) {
    SetHeldError(library, kErrNoMemory);
  }
}

const SBuiltinNameRow kNames[] = {
    {3, u"BibliothèqueCharge", u"LibraryLoad"},
    {4, u"BibliothèqueDécharge", u"LibraryUnload"},
    {15, u"TexteTraduit", u"TranslatedText"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {3, "i:t", &LibraryLoad},
    {4, "-:i", &LibraryUnload},
    {15, "t:i", &TranslatedTextByNumber},
    {15, "t:ti", &TranslatedTextByName},
};

}  // namespace

SBuiltinFamily CodeLibraryFamily() noexcept { return {kNames, kSyntaxes}; }
