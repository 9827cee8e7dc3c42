// Triggers declared by program: the context checks the arguments and
// changes the trigger tables of the files' settings, one entry per file,
// operation and moment (before, after).
#include "database/context/ContextTriggerOperations.h"

#include <string>
#include <vector>

#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/descriptions/Analysis.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/NameLists.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/TriggerTable.h"
#include "database/settings/FileSettings.h"

namespace {

using namespace operationwords;

// The kind of change travels from the table entries through SetTriggers down to ChangeEntry, the
// one place that acts on it.
enum ETriggerChange : uint32_t { kChangeAdd = 1, kChangeActivate, kChangeDeactivate, kChangeRemove };

constexpr uint32_t kErrUnknownFileName = 72123;
constexpr uint32_t kLocationProcedure = 81, kLocationType = 82, kLocationFile = 83;

// Never returns, which is why Moments can end with this call and no return value. Decimal digits
// are plain ASCII, so copying them one by one into 16-bit characters is enough.
[[noreturn]] void RefuseType(uint32_t type) {
  const std::string digits = std::to_string(type);
  const std::u16string text(digits.begin(), digits.end());
  ThrowInternalError(kModuleArguments, kLocationType, kErrTriggerType, text.c_str());
}

// Turns the type argument into the moments to change: 0 gives both before and after, one of the
// two moment codes gives itself, and any other value is refused.
std::vector<uint16_t> Moments(uint32_t type) {
  if (type == 0) return {kTriggerBefore, kTriggerAfter};
  if (type == kTriggerBefore || type == kTriggerAfter) return {uint16_t(type)};
  RefuseType(type);
}

// The files of the list: "*" is every file of the current analysis, any
// other name must be known to the core.
std::vector<std::u16string> TriggerFiles(CEngineCore& core, const std::u16string& list) {
  // The whole list is resolved before it is returned, so an unknown file name fails the operation
  // before SetTriggers has changed an entry.
  std::vector<std::u16string> files;
  for (const std::u16string& name : SplitNameList(list)) {
    if (name == u"*") {
      // With no analysis loaded, "*" adds no files and is not an error.
      if (const CAnalysis* analysis = core.pGetAnalysis())
        for (const std::u16string& file : analysis->FileNames()) files.push_back(file);
    } else if (core.bIsKnownName(name)) {
      files.push_back(name);
    } else {
      ThrowInternalError(kModuleArguments, kLocationFile, kErrUnknownFileName, name.c_str());
    }
  }
  return files;
}

// Turns the operation names into codes, in list order; "*" puts in the full set of
// kTriggerOperations at its place. Repeated names are not filtered out, so their entries are
// simply changed again.
std::vector<uint16_t> TriggerOperations(const std::u16string& list) {
  std::vector<uint16_t> codes;
  for (const std::u16string& name : SplitNameList(list)) {
    if (name == u"*") codes.insert(codes.end(), std::begin(kTriggerOperations), std::end(kTriggerOperations));
    else codes.push_back(nGetTriggerOperationCode(name));
  }
  return codes;
}

// Applies one change to one entry. The results of bSetActive and bRemoveTrigger are dropped, so a
// false from them does not fail the operation. The procedure name matters to an add only.
void ChangeEntry(CDatabaseContext& context, CTriggerTable& table, ETriggerChange change, uint16_t code,
                 uint16_t moment, const std::u16string& procedure) {
  switch (change) {
    case kChangeAdd: context.DeclareTrigger(table, code, moment, procedure); break;
    case kChangeActivate: table.bSetActive(code, moment, true); break;
    case kChangeDeactivate: table.bSetActive(code, moment, false); break;
    case kChangeRemove: table.bRemoveTrigger(code, moment); break;
  }
}

// Entries changed for earlier names stay changed when a later name fails.
void SetTriggers(CDatabaseContext& context, ETriggerChange change, const std::u16string& files,
                 const std::u16string& operations, const std::u16string& procedure, uint32_t type) {
  CEngineCore& core = context.Core();
  // The type is checked first, so a wrong one is refused before any file is looked up.
  const std::vector<uint16_t> moments = Moments(type);
  for (const std::u16string& file : TriggerFiles(core, files)) {
    // The third argument is true for an add only. When no settings come back, the file is passed
    // over without an error.
    CFileSettings* settings = core.pGetFileSettings(file, nullptr, change == kChangeAdd, true);
    if (!settings) continue;
    // Each file gets every pairing of operation and moment: two files, three operations and type 0
    // make 2 x 3 x 2 = 12 changes.
    for (uint16_t code : TriggerOperations(operations))
      for (uint16_t moment : moments) ChangeEntry(context, settings->Triggers(), change, code, moment, procedure);
  }
}

// Checks the arguments and adds the triggers within one frame, so that a refusal ends as a failed
// call with its error recorded by the context. Both declaring entries share it.
bool DescribeTrigger(CDatabaseContext& context, Words files, Words operations, Words procedure, Words type) {
  return context.bRunFramed({}, [&] {
    if (Text(procedure).empty())
      ThrowInternalError(kModuleArguments, kLocationProcedure, kErrUnknownTriggerProcedure, u"");
    // Moments would read 0 as both moments, but a declaration has to name one, so 0 is refused
    // before it gets there.
    if (type == 0) RefuseType(0);
    SetTriggers(context, kChangeAdd, Text(files), Text(operations), Text(procedure), uint32_t(type));
    return true;
  });
}

// A null list stands for every file or every operation.
std::u16string ListOrEvery(Words list) { return list ? Text(list) : std::u16string(u"*"); }

// The shared body of the enable, disable and remove entries, with the change fixed at compile
// time. Unlike a declaration it accepts type 0, for both moments, and null lists. The procedure is
// passed empty because these changes do not use it.
template <ETriggerChange Change>
Words ChangeTriggers(IDatabaseContextFace* self, Words files, Words operations, Words type, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  return context.bRunFramed({}, [&] {
    SetTriggers(context, Change, ListOrEvery(files), ListOrEvery(operations), u"", uint32_t(type));
    return true;
  }) ? 1 : 0;
}

// (file list, operation list, type).
Words EnableTriggers(IDatabaseContextFace* self, Words files, Words operations, Words type, Words, Words, Words) {
  return ChangeTriggers<kChangeActivate>(self, files, operations, type, 0, 0, 0);
}
Words DestroyTriggers(IDatabaseContextFace* self, Words files, Words operations, Words type, Words, Words, Words) {
  return ChangeTriggers<kChangeRemove>(self, files, operations, type, 0, 0, 0);
}
Words DisableTriggers(IDatabaseContextFace* self, Words files, Words operations, Words type, Words, Words, Words) {
  return ChangeTriggers<kChangeDeactivate>(self, files, operations, type, 0, 0, 0);
}

// (file list, operation list, procedure, type) and the same after an out
// result.
Words DescribeTriggerOperation(IDatabaseContextFace* self, Words files, Words operations, Words procedure,
                               Words type, Words, Words) {
  return DescribeTrigger(Context(self), files, operations, procedure, type) ? 1 : 0;
}
Words DescribeTriggerWithResult(IDatabaseContextFace* self, Words out, Words files, Words operations,
                                Words procedure, Words type, Words) {
  // Cleared first, so the out result is 0 even when the declaration fails.
  PutHandle(out, 0);
  return DescribeTrigger(Context(self), files, operations, procedure, type) ? 1 : 0;
}

// The compatibility forms answer 1 with the out result 0; the failure of
// the position they call stays in the last error.
Words SetTriggersActive(IDatabaseContextFace* self, Words out, Words files, Words operations, Words type,
                        Words active, Words) {
  PutHandle(out, 0);
  // The call goes through the object's own table, so whichever function is installed at that
  // position runs. Any nonzero active enables; the callee's answer is dropped.
  self->pOperations[active ? kOpEnableTriggers : kOpDisableTriggers](self, files, operations, type, 0, 0, 0);
  return 1;
}
Words DestroyTriggersWithResult(IDatabaseContextFace* self, Words out, Words files, Words operations, Words type,
                                Words, Words) {
  PutHandle(out, 0);
  // Also reached through the table, with its answer dropped.
  self->pOperations[kOpDestroyTriggers](self, files, operations, type, 0, 0, 0);
  return 1;
}

}  // namespace

// The enable, disable and destroy positions must be filled whenever the two compatibility forms
// are, because those call them through the table.
void InstallTriggerOperations(ContextOperation* table) noexcept {
  table[kOpEnableTriggers] = EnableTriggers;
  table[kOpDestroyTriggers] = DestroyTriggers;
  table[kOpDisableTriggers] = DisableTriggers;
  table[kOpDescribeTrigger] = DescribeTriggerOperation;
  table[kOpDescribeTriggerWithResult] = DescribeTriggerWithResult;
  table[kOpSetTriggersActive] = SetTriggersActive;
  table[kOpDestroyTriggersWithResult] = DestroyTriggersWithResult;
}
