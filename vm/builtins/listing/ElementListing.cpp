/*
 * Lists the names of project elements one per call. A call with kinds empties the library object's
 * list, gathers all matching names at once and answers the first; a call without arguments reads
 * on from there. The handlers differ only in the request they build, and pNextElementName does the
 * work for all of them. The list and its read position live in the library object, so a new
 * listing replaces one still being read.
 */
#include "vm/builtins/listing/ElementListing.h"

#include "common/strings/CRefString.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/identity/ProjectInformation.h"

namespace {

constexpr uint32_t kElementListing = 77;

// The names of a listing are listed once: the same element reached through
// a sub-project again is not repeated.
constexpr bool kUniqueNames = true;

void ListKinds(CVMLibraryObject& object, const CProjectDescription& project, uint32_t kinds,
               const char16_t* prefix, int32_t runMode) {
  EnumerateProjectElementsOfFlags(project, kinds, runMode, [&](const std::u16string& name, uint32_t) {
    // The result is ignored: a name that is a duplicate or cannot be stored is left out and the
    // walk goes on.
    object.bCollectName(prefix, name.c_str(), kUniqueNames);
  });
}

void AnswerNextName(SBuiltinCall* call, CComponentBase* library, const SElementListingRequest* request) {
  CRefString name;
  // The cast needs library to be a non-null CVMLibraryObject.
  name.nAssignWideZ(pNextElementName(*static_cast<CVMLibraryObject*>(library), pRunningDescription(), request));
  SetTextResult(*call, name);
}

void NextName(SBuiltinCall* call, CComponentBase* library, void**) { AnswerNextName(call, library, nullptr); }

void FirstNameOfKinds(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const SElementListingRequest request{nIntArgument(arguments, 0), nullptr, int32_t(InterpreterHooks().nRunMode)};
  AnswerNextName(call, library, &request);
}

void FirstNameOfKindsWithPrefix(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* prefix = pTextArgument(arguments, 1);
  // The prefix is borrowed from the argument, which lasts long enough because the whole list is
  // gathered within this call. A missing prefix leaves the names bare.
  const SElementListingRequest request{nIntArgument(arguments, 0), prefix ? prefix->pszGet() : nullptr,
                                       int32_t(InterpreterHooks().nRunMode)};
  AnswerNextName(call, library, &request);
}

const SBuiltinNameRow kNames[] = {
    {kElementListing, u"ElémentSuivant", u"NextElement"},
};

// Each signature must fit the positions its handler reads: FirstNameOfKindsWithPrefix takes an
// integer at 0 and a text at 1.
const SBuiltinSyntaxRow kSyntaxes[] = {
    {kElementListing, "t:", &NextName},
    {kElementListing, "t:i", &FirstNameOfKinds},
    {kElementListing, "t:it", &FirstNameOfKindsWithPrefix},
};

}  // namespace

const char16_t* pNextElementName(CVMLibraryObject& object, const CProjectDescription* project,
                                 const SElementListingRequest* request) noexcept {
  if (request) {
    const uint32_t kinds = nNormaliseListingKinds(request->kinds);
    // Runs even without a project, so the old names are gone and the answer is then the empty
    // text.
    object.StartListing(kinds);
    try {
      if (project) ListKinds(object, *project, kinds, request->pszPrefix, request->runMode);
    } catch (...) {
      // Out of memory: the names listed so far are the listing.
    }
  }
  return object.pszNextName();
}

SBuiltinFamily ElementListingFamily() noexcept { return {kNames, kSyntaxes}; }
