#include "vm/builtins/runinfo/ProjectComponents.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/runinfo/RunInformation.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/project/Project.h"

namespace {

enum : uint16_t { kCodeLibraries = 141, kLoadCodeLibrary = 154, kCheckCodeLibrary = 156, kLoadEveryCodeLibrary = 232 };

// Statuses of a load: what the language receives.
enum : int32_t { kLoadFailed = 0, kLoadFileMissing = 1, kLoadLibraryOlder = 2, kLoadDeclaredTooOld = 3, kLoaded = 5 };

// Options of the load of every code library: bit 0 goes into the
// components' own components.
constexpr int32_t kLoadRecursively = 0x1;
constexpr int32_t kDefaultLoadOptions = 3;

// The system errors of a file, a folder or a network path not found.
constexpr int32_t kNoSuchFile = 2, kNoSuchFolder = 3, kNoSuchNetworkPath = 53;

bool bFileNotFound(const CXError& error) noexcept {
  const int32_t system = error.nSystemError;
  return error.nCode == int32_t(kvl::kErrOpenFailed) &&
         (system == kNoSuchFile || system == kNoSuchFolder || system == kNoSuchNetworkPath);
}

// The status of a failed load after its error: the file, version and
// not-found cases become non-fatal, any other failure keeps its level.
int32_t nFailedLoadStatus(CXError& error) noexcept {
  int32_t status;
  if (bFileNotFound(error)) status = kLoadFileMissing;
  else if (error.nCode == int32_t(kErrLibraryOlder)) status = kLoadLibraryOlder;
  else if (error.nCode == int32_t(kErrDeclaredTooOld)) status = kLoadDeclaredTooOld;
  else return kLoadFailed;
  error.nLevel = kErrorLevelWarning;
  return status;
}

// Loads the named component into the running project (the further
// arguments are not used).
void LoadCodeLibrary(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CProject* project = pRunningProject();
  CXError* error = pCallError(library);
  if (!project || !error) return SetIntResult(*call, kLoadFailed);
  const std::u16string name = TextArgument(arguments, 0);
  error->Reset();
  int32_t status = kLoaded;
  switch (project->nLoadComponent(name, nullptr, *error)) {
    case 0:
      break;
    case 1:
      error->SetError(VmModuleInfo(), kErrComponentNameUnknown, name.c_str());
      error->nLevel = kErrorLevelWarning;
      status = kLoadFailed;
      break;
    default:
      status = nFailedLoadStatus(*error);
  }
  SetIntResult(*call, status);
}

// Checks the named component's version against its library, at the given
// folder when one is given, without loading it.
void CheckCodeLibrary(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CProject* project = pRunningProject();
  CXError* error = pCallError(library);
  if (!project || !error) return SetIntResult(*call, kLoadFailed);
  error->Reset();
  SetIntResult(*call, project->nCheckComponent(TextArgument(arguments, 0), TextArgument(arguments, 1), *error));
}

// Loads every component the running project declares; false at the first
// that fails, the error non-fatal.
void LoadEveryCodeLibrary(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CProject* project = pRunningProject();
  CXError* error = pCallError(library);
  if (!project || !error) return SetTruthResult(*call, false);
  const int32_t options = nOptionalIntArgument(*call, arguments, 0, kDefaultLoadOptions);
  error->Reset();
  SetTruthResult(*call, project->bLoadComponentsRecursively((options & kLoadRecursively) != 0, *error));
}

// Every declared component's name and path, once its location file has
// been read: name, tab, path, tab; the entries on lines of their own.
void ListCodeLibraries(SBuiltinCall* call, CComponentBase*, void**) {
  CProject* project = pRunningProject();
  if (!project) return SetEmptyTextResult(*call);
  try {
    std::u16string list;
    for (const auto& declaration : project->Declarations()) {
      project->ResolveComponentLocation(*declaration, u"", u"General");
      if (!list.empty()) list += u"\r\n";
      list += declaration->name + u"\t" + declaration->path + u"\t";
    }
    SetWideTextResult(*call, list.c_str());
  } catch (...) {
    SetEmptyTextResult(*call);
  }
}

const SBuiltinNameRow kNames[] = {
    {kCodeLibraries, u"ListeBibliothèquesCode", u"CodeLibraryList"},
    {kCodeLibraries, u"BibliothèquesCode", u"CodeLibraries"},
    {kCodeLibraries, u"ListeBibliothèques", u"LibraryList"},
    {kLoadCodeLibrary, u"ChargeBibliothèqueCode", u"LoadCodeLibrary"},
    {kCheckCodeLibrary, u"VérifieBibliothèqueCode", u"CheckCodeLibrary"},
    {kLoadEveryCodeLibrary, u"ChargeToutesBibliothèquesCode", u"LoadEveryCodeLibrary"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kCodeLibraries, "t:", &ListCodeLibraries},
    {kLoadCodeLibrary, "i:t", &LoadCodeLibrary},
    {kLoadCodeLibrary, "i:tt", &LoadCodeLibrary},
    {kLoadCodeLibrary, "i:tti", &LoadCodeLibrary},
    {kCheckCodeLibrary, "i:tt", &CheckCodeLibrary},
    {kLoadEveryCodeLibrary, "b:", &LoadEveryCodeLibrary},
    {kLoadEveryCodeLibrary, "b:i", &LoadEveryCodeLibrary},
};

}  // namespace

SBuiltinFamily ProjectComponentFamily() noexcept { return {kNames, kSyntaxes}; }
