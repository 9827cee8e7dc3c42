// The record operations of the context on the file of a name (the current
// file for an empty name): add, modify and delete the current record,
// read by number, move to the first, last, next or previous record on a key
// or, without one, in the order of the record numbers, count, and the found
// and out flags. The file's data source keeps its place.
#include "database/context/DatabaseContext.h"

#include "common/files/FileHelpers.h"

#include "database/context/ContextOptions.h"
#include "database/context/RecordCall.h"
#include "database/context/RecordObject.h"
#include "database/context/ContextErrors.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/connections/Connection.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/TriggerTable.h"
#include "database/records/ItemLists.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

namespace {

constexpr uint32_t kReadOptions = 0x90000038;
constexpr uint32_t kAddOptions = 0x78578;
constexpr uint32_t kModifyOptions = ~0xEFF87887u;
constexpr uint32_t kAddOptionsLocation = 22, kModifyOptionsLocation = 25;
constexpr uint32_t kModuleRecordNumbers = 3, kLocationNegativeCount = 7;

// Two options that cannot go together, refused at their own location (0:
// at the location of the option check).
struct SOptionPair {
  uint32_t first, second, location = 0;
};
constexpr SOptionPair kAddPairs[] = {{0x100, 0x400, 5}, {0x8000, 0x20000, 53}, {0x10000, 0x40000, 54}};
constexpr uint32_t kWriteOptions = 0x738;
constexpr uint32_t kCrossOptions = 0x50038;
constexpr uint32_t kDeleteOptions = ~0xEFFAFFFFu;
constexpr SOptionPair kWritePairs[] = {{0x100, 0x400}, {0x100, 0x200}, {0x400, 0x200}};
constexpr SOptionPair kCrossPairs[] = {{0x10000, 0x40000}};
constexpr SOptionPair kModifyPairs[] = {{0x100, 0x400, 36}, {0x100, 0x200, 37}, {0x400, 0x200, 38},
                                        {0x8000, 0x20000, 60}, {0x10000, 0x40000, 55}};
constexpr uint32_t kCountKinds = 0x0F;
constexpr uint32_t kCountQuickOnly = 0x80000000u;
// The selectors of the data source's counts beside the kinds.
constexpr uint32_t kCountEvery = 0x08, kCountActive = 0x10, kCountOthers = 0x20;

// The checked options with no pair of the list in them.
template <size_t N>
uint32_t CheckedWriteOptions(uint32_t options, uint32_t allowed, const SOptionPair (&pairs)[N], uint32_t location) {
  const uint32_t checked = CheckedOptions(options, allowed, location);
  for (const SOptionPair& pair : pairs) {
    if ((checked & pair.first) && (checked & pair.second)) {
      const std::u16string text = InternalErrorText(kModuleArguments, pair.location ? pair.location : location);
      throw _CXErrorModule7(text.c_str(), kErrIncompatibleOptions);
    }
  }
  return checked;
}

// The state of a slot, 0 past the end of the file.
uint32_t nSlotState(CFileDataSource& source, int64_t record) {
  try {
    return source.nGetRecordState(record);
  } catch (const CXException_EOF&) {
    return 0;
  }
}

// A retry after the automatic handling of a failure acts on the record that
// was current when the failure happened, even when the handling moved the
// file: that record replaces 0 (the current one) for the next attempt.
template <class Work>
bool bKeepingCurrentRecord(CFileDataSource& source, int64_t& record, Work&& work) {
  try {
    return work();
  } catch (const _CXErrorModule7&) {
    const int64_t current = source.wGetCurrentRecordNumber();
    if (record == 0 && current > 0) record = current;
    throw;
  }
}

}  // namespace

// The file's data source, which keeps the file's place: its current
// record, its key and the found and out flags of its last move.
CFileDataSource& CDatabaseContext::FileSource(CDataSource* source) {
  auto* file = dynamic_cast<CFileDataSource*>(source);
  if (!file) RaiseCoreError(kErrNoCurrentSource, 18);
  return *file;
}

void CDatabaseContext::BindCurrentRecord(CRecordView& view, const CFileDataSource& source) noexcept {
  view.Bind(*source.pGetDescription(), *source.pGetCurrentRecordBuffer());
}

void CDatabaseContext::UpdateStatus(const CFileDataSource* source) noexcept {
  if (!source) {
    m_lastState = {};
    return;
  }
  m_lastState.record = source->wGetCurrentRecordNumber();
  m_lastState.found = source->bIsFound();
  m_lastState.out = source->bIsOut();
}

bool CDatabaseContext::AddRecord(const std::u16string& name, uint32_t options) {
  uint32_t checked = 0;
  const auto check = [&] { checked = CheckedWriteOptions(options, kAddOptions, kAddPairs, kAddOptionsLocation); };
  return bRecordCall(name, kNeedReadWrite, check, [&](CFileDataSource& source) {
    return bGuardedWrite(source, kTriggerAdd, [&] { return source.bAddRecord(checked); });
  });
}

bool CDatabaseContext::AddRecordFromVariable(const std::u16string& name, CRecordObject& record, uint32_t options,
                                             uint32_t) {
  uint32_t checked = 0;
  const auto check = [&] { checked = CheckedWriteOptions(options, kAddOptions, kAddPairs, kAddOptionsLocation); };
  return bRecordCall(name, kNeedReadWrite, check, [&](CFileDataSource& source) {
    record.StoreIntoRecord(source, this);
    return bGuardedWrite(source, kTriggerAdd, [&] { return source.bAddRecord(checked); });
  });
}

bool CDatabaseContext::SaveRecord(const std::u16string& name, uint32_t options) {
  uint32_t checked = 0;
  const auto check = [&] { checked = CheckedWriteOptions(options, kModifyOptions, kModifyPairs, 10); };
  return bRecordCall(name, kNeedReadWrite, check, [&](CFileDataSource& source) {
    if (m_newRecords.count(&source) || source.wGetCurrentRecordNumber() < 1)
      return bGuardedWrite(source, kTriggerAdd, [&] { return source.bAddRecord(checked); });
    const int64_t current = source.wGetCurrentRecordNumber();
    return bGuardedWrite(source, kTriggerModify, [&] { return source.bModifyRecord(current, checked); });
  });
}

// The record a write acts on: the number given, or the current one for 0.
int64_t CDatabaseContext::nTargetRecord(const CFileDataSource& source, int64_t record) {
  CheckRecordNumber(record);
  if (record == 0) record = source.wGetCurrentRecordNumber();
  if (record < 1) RaiseCoreError(kErrNoCurrentSource, 20);
  return record;
}

bool CDatabaseContext::ModifyRecord(const std::u16string& name, int64_t record, uint32_t options) {
  uint32_t checked = 0;
  const auto check = [&] {
    checked = CheckedWriteOptions(options, kModifyOptions, kModifyPairs, kModifyOptionsLocation);
    CheckRecordNumber(record);
  };
  return bRecordCall(name, kNeedReadWrite, check, [&](CFileDataSource& source) {
    return bKeepingCurrentRecord(source, record, [&] {
      const int64_t target = nTargetRecord(source, record);
      return bGuardedWrite(source, kTriggerModify, [&] { return source.bModifyRecord(target, checked); });
    });
  });
}

bool CDatabaseContext::WriteRecord(const std::u16string& name, int64_t record, uint32_t options) {
  uint32_t checked = 0;
  const auto check = [&] {
    checked = CheckedWriteOptions(options, kWriteOptions, kWritePairs, 8);
    CheckRecordNumber(record);
  };
  return bRecordCall(name, kNeedReadWrite, check, [&](CFileDataSource& source) {
    return bKeepingCurrentRecord(source, record, [&] {
      const int64_t target = nTargetRecord(source, record);
      return bGuardedWrite(source, kTriggerWrite, [&] { return source.bModifyRecord(target, checked); });
    });
  });
}

bool CDatabaseContext::CrossRecord(const std::u16string& name, int64_t record, uint32_t options) {
  uint32_t checked = 0;
  const auto check = [&] {
    checked = CheckedWriteOptions(options, kCrossOptions, kCrossPairs, 9);
    CheckRecordNumber(record);
  };
  return bRecordCall(name, kNeedReadWrite, check, [&](CFileDataSource& source) {
    return bKeepingCurrentRecord(source, record, [&] {
      const int64_t target = nTargetRecord(source, record);
      // Crossing out runs its triggers whatever the switch and the answer.
      CallTrigger(source, kTriggerCrossOut, kTriggerBefore);
      const bool crossed = source.bCrossAt(target, checked);
      CallTrigger(source, kTriggerCrossOut, kTriggerAfter);
      return crossed;
    });
  });
}

bool CDatabaseContext::FreeCrossed(const std::u16string& name) {
  return bRecordCall(
      name, kNeedReadWrite,
      [&](CFileDataSource& source) {
        CPhysicalFile* file = source.pGetPhysicalFile();
        if (!file) RaiseCoreError(kErrNoCurrentSource, 18);
        file->FreeCrossedRecords();
        return true;
      },
      kKeepsBuffer);
}

bool CDatabaseContext::bGuardedDelete(CFileDataSource& source, int64_t& record, uint32_t options) {
  return bKeepingCurrentRecord(source, record, [&] {
    const int64_t target = nTargetRecord(source, record);
    return bGuardedWrite(source, kTriggerDelete, [&] { return source.bDeleteAt(target, options); });
  });
}

bool CDatabaseContext::DeleteRecord(const std::u16string& name, int64_t record) {
  return bRecordCall(name, kNeedReadWrite, [&] { CheckRecordNumber(record); },
                     [&](CFileDataSource& source) { return bGuardedDelete(source, record); });
}

bool CDatabaseContext::DeleteRecordWithOptions(const std::u16string& name, int64_t record, uint32_t options) {
  uint32_t checked = 0;
  const auto check = [&] {
    checked = CheckedWriteOptions(options, kDeleteOptions, kCrossPairs, 11);
    CheckRecordNumber(record);
  };
  return bRecordCall(name, kNeedReadWrite, check,
                     [&](CFileDataSource& source) { return bGuardedDelete(source, record, checked); });
}

bool CDatabaseContext::ReadRecord(const std::u16string& name, int64_t record, uint32_t options) {
  const auto check = [&] {
    CheckedOptions(options, kReadOptions, 5);
    CheckRecordNumber(record);
  };
  return bRecordCall(name, kNeedRead, check, [&](CFileDataSource& source) {
    if (record == 0 && source.wGetCurrentRecordNumber() < 1) return false;
    const uint32_t mode = nReadLockMode(options, true);
    return LockRecordRead(source, mode, source.bReadRecordByNumber(record, options, mode, true));
  });
}

bool CDatabaseContext::ReadStep(const std::u16string& name, const std::u16string& key, uint32_t readType,
                                int64_t count, bool reading, uint32_t options) {
  const bool ends = readType == kReadTypeFirst || readType == kReadTypeLast;
  const auto check = [&] {
    CheckedMoveOptions(options, ends);
    if (count < 0) ThrowInternalError(kModuleRecordNumbers, kLocationNegativeCount, kErrNegativeCount, u"");
  };
  return bRecordCall(name, kNeedRead, check, [&](CFileDataSource& source) {
    const uint64_t read = reading ? kReadRecordItself : 0;
    // The first and last moves end a search.
    const bool found = bSearchCall(source, readType, false, [&] {
      const char16_t* walkKey = source.pszWalkedKey(key);
      if (walkKey && source.bIsKey(walkKey)) source.bReadByKey(walkKey, readType, ends ? 1 : count, read);
      else if (source.bIsFullTextIndex(walkKey)) source.bReadFullText(walkKey, readType, ends ? 1 : count, read);
      else source.bReadInRecordOrder(readType, count, read);
    });
    return reading ? LockRecordRead(source, nReadLockMode(options, true), found) : found;
  });
}

// The records of the selector's kinds: 0x20 stands for the crossed-out and
// deleted ones, 0x08 for every kind, 0x10 for the active ones.
int64_t CDatabaseContext::llRecordCount(CFileDataSource& source, uint32_t selector) {
  uint32_t kinds = (selector & kCountOthers) ? kStateCrossedOut | kStateDeleted : selector & 0xFF;
  if (kinds & kCountEvery) kinds |= kStateActive | kStateCrossedOut | kStateDeleted;
  if (kinds & kCountActive) kinds |= kStateActive;
  kinds &= kStateActive | kStateCrossedOut | kStateDeleted;
  if (kinds == kStateActive) return source.wGetRecordCount();
  // A table of another database system counts its records itself.
  if (CPhysicalFile* file = source.pGetPhysicalFile()) {
    const int64_t counted = file->llCountRecordsInStates(kinds);
    if (counted >= 0) return counted;
  }
  int64_t count = 0;
  for (int64_t record = 1;; ++record) {
    const uint32_t state = nSlotState(source, record);
    if (state == 0) break;
    if (state & kinds) ++count;
  }
  return count;
}

bool CDatabaseContext::DoGetRecordCount(int64_t* out, const std::u16string& name, uint32_t options, uint32_t) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (options & ~(kCountKinds | kCountQuickOnly)) RefuseOption(7);
    const uint32_t kinds = (options & kCountKinds) ? options & kCountKinds : kStateActive;
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    // No count is known here without counting.
    const int64_t count = (options & kCountQuickOnly) ? 0 : llRecordCount(FileSource(opened), kinds);
    if (out) *out = count;
    m_core.SetCurrentDataSource(opened);
    return true;
  });
}

bool CDatabaseContext::RefreshFileInfo(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(name, kNeedRead, false, u""));
    m_variables.Long(21) = llRecordCount(source, 16);
    m_variables.Long(24) = llRecordCount(source, 32);
    FillFileInformation(source);
    UpdateStatus(&source);
    m_core.SetCurrentDataSource(&source);
    return true;
  });
}

// Variables 13 (the physical name), 28 (the logical name when it is
// another), 18 (the stored record size), 7, 15, 17 and 19 of the file.
void CDatabaseContext::FillFileInformation(const CFileDataSource& source) {
  const CFileDescription* description = source.pGetDescription();
  if (!description) return;
  m_variables.Text(13).nAssignWideZ(description->PhysicalName().c_str());
  const bool sameName = CompareFoldedName(source.pszGetName(), description->PhysicalName().c_str()) == 0;
  m_variables.Text(28).nAssignWideZ(sameName ? u"" : source.pszGetName());
  m_variables.Word(18) = int32_t(description->nGetStoredRecordSize());
  m_variables.Word(7) = 0;
  m_variables.Word(17) = m_variables.Word(19) = 0;
  m_variables.Long(15) = 0;
}

bool CDatabaseContext::GetFileVersion(int32_t* out, const std::u16string& name) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  const bool done = bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(name, kNeedRead, false, u""));
    const int32_t version = int32_t(source.nGetFileVersion());
    m_lastState.record = version;
    if (out) *out = version;
    return true;
  });
  if (!done) m_lastState.record = -1;
  return done;
}

bool CDatabaseContext::GetRecordCountOf(int64_t* out, const std::u16string& name, uint32_t selector) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    const int64_t count = llRecordCount(FileSource(opened), selector);
    if (out) *out = count;
    m_core.SetCurrentDataSource(opened);
    return true;
  });
}

bool CDatabaseContext::GetRecordState(uint32_t* out, const std::u16string& name, int64_t record) {
  if (out) *out = 0;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CheckRecordNumber(record);
    CFileDataSource& source = FileSource(pGetOperationSource(name, kNeedRead, false, u""));
    const uint32_t state = nSlotState(source, nTargetRecord(source, record));
    if (out) *out = state;
    return true;
  });
}

bool CDatabaseContext::NoOperation(uint32_t* out, const std::u16string&) {
  const bool done = bRunFramed({}, [] { return true; });
  if (!done && out) *out = 0;
  return done;
}

// The file the state queries read: the named one, or the current one;
// null without either. It becomes current.
CDataSource* CDatabaseContext::pStateSource(const std::u16string& name) {
  CDataSource* source = name.empty() ? m_core.pGetCurrentDataSource() : pGetOperationSource(name, kNeedNoCheck, false, u"");
  if (source) m_core.SetCurrentDataSource(source);
  return source;
}

// Without a file the flag is the last one the context recorded; a file not
// moved in yet is out and not found.
bool CDatabaseContext::bStateFlag(bool* out, const std::u16string& name, bool found) {
  *out = !found;
  FramedCall call;
  call.beginCall = false;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* source = pStateSource(name);
    if (!source) {
      *out = found ? m_lastState.found : m_lastState.out;
      return true;
    }
    const CFileDataSource& file = FileSource(source);
    *out = found ? file.bIsFound() : file.bIsOut();
    return true;
  });
}

bool CDatabaseContext::GetCurrentRecord(int64_t* out, const std::u16string& name) {
  *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* source = pStateSource(name);
    if (!source) RaiseCoreError(kErrNoCurrentSource, 24);
    *out = FileSource(source).wGetCurrentRecordNumber();
    return true;
  });
}

bool CDatabaseContext::bIsFound(bool* out, const std::u16string& name) { return bStateFlag(out, name, true); }
bool CDatabaseContext::bIsOut(bool* out, const std::u16string& name) { return bStateFlag(out, name, false); }

bool CDatabaseContext::CloseFiles(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (name == u"*") {
      m_core.CloseAllSourceFiles();
      return true;
    }
    if (!bIsNameList(name)) {
      m_core.CloseSourceFile(pGetOperationSource(name, kNeedNoCheck, false, u""));
      return true;
    }
    for (const SFileNameRecord& record : CollectNameRecords(name))
      if (CDataSource* open = m_core.pFindOpenDataSource(record.name)) m_core.CloseSourceFile(open);
    return true;
  });
}

bool CDatabaseContext::SetPassword(const std::u16string& name, const std::u16string& password) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // "*" gives every file the password, those not declared yet too.
    if (name == u"*") {
      m_core.SetFilePassword(name, password);
      return true;
    }
    if (!bIsNameList(name)) {
      pGetOperationSource(name, kNeedNoCheck, false, u"")->SetPassword(password);
      return true;
    }
    for (const SFileNameRecord& record : CollectNameRecords(name))
      pGetOperationSource(record.name, kNeedNoCheck, false, u"")->SetPassword(password);
    return true;
  });
}

bool CDatabaseContext::FileExists(const std::u16string& name, bool* out) {
  *out = false;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    *out = bFileExists(name);
    return true;
  });
}

bool CDatabaseContext::bFileExists(const std::u16string& name) {
  const CDataSource* source = name.empty() ? m_core.pGetCurrentDataSource() : m_core.pFindOpenDataSource(name);
  if (name.empty() && !source) RaiseCoreError(kErrNoCurrentSource, 25);
  // A query or a view is there while it is open, a file while it is open;
  // for a file closed (by the language, or deleted) the disk answers.
  const CPhysicalFile* file = source ? source->pGetPhysicalFile() : nullptr;
  if (source && (source->bHoldsQueryResult() || source->bIsView() || (file && file->bIsOpen()))) return true;
  const std::u16string& logical = name.empty() ? source->LogicalName() : name;
  if (!m_core.bIsKnownName(logical)) return false;
  std::u16string path;
  _CXErrorModule7 failure;
  if (!m_core.bGetFileFullPath(logical, &path, failure.Error())) throw failure;
  return ::bFileExists(path.c_str());
}

// Only a database server can say whether a file of its connection exists,
// and this engine reaches no server.
bool CDatabaseContext::FileExistsOnConnection(const std::u16string& connection, const std::u16string& name,
                                              bool* out) {
  constexpr uint32_t kUnknownLocation = 149, kServerLocation = 150;
  *out = false;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const CConnection* entry = m_core.pFindConnection(connection);
    const CAnalysis* analysis = m_core.pGetAnalysis();
    const CConnectionDescription* description =
        entry ? entry->pGetDescription() : analysis ? analysis->pFindConnection(connection) : nullptr;
    if (!description) RaiseCoreError(kErrUnknownConnection, kUnknownLocation, connection.c_str());
    if (description->nGetProviderKind() == kProviderServer && m_core.bIsServerFile(name))
      RaiseUnavailable(kServerLocation);
    *out = bFileExists(name);
    return true;
  });
}

// The switch of the directories' management is kept for the context.
bool CDatabaseContext::ManageDirectories(uint32_t* previous, uint32_t on) {
  return bRunFramed({}, [&] {
    if (previous) *previous = m_manageDirectories;
    m_manageDirectories = on != 0 ? 1 : 0;
    return true;
  });
}

bool CDatabaseContext::SetAlias(const std::u16string& name, const std::u16string& alias) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // The servers are told while the aliases are still known.
    if (alias.empty() && name == u"*") m_core.RemoveAllAliases();
    if (!alias.empty()) m_core.DeclareAliases(name, alias);
    else m_core.RemoveAliasesOf(name);
    if (name.empty() || name == u"*") return true;
    try {
      m_core.SetCurrentDataSource(pGetOperationSource(name, kNeedNoCheck, false, u""));
    } catch (const _CXErrorModule7&) {
      // the file need not open for its aliases to be set
    }
    return true;
  });
}

bool CDatabaseContext::CancelAlias(const std::u16string& alias) {
  FramedCall call;
  call.fileName = pszErrorFileName(alias, nullptr);
  return bRunFramed(call, [&] {
    m_core.RemoveAliases(alias);
    return true;
  });
}

namespace {

// "?" and "*" stand for the default folder.
std::u16string FolderOrDefault(const std::u16string& folder) {
  return folder == u"?" || folder == u"*" ? std::u16string(u".") : folder;
}

}  // namespace

bool CDatabaseContext::SubstituteDirectory(const std::u16string& folder, const std::u16string& replacement) {
  FramedCall call;
  return bRunFramed(call, [&] {
    const std::u16string from = FolderOrDefault(folder);
    m_core.FolderSubstitutions().RemoveDirectoryAlias(from);
    if (!replacement.empty()) m_core.FolderSubstitutions().AddDirectoryAlias(from, FolderOrDefault(replacement));
    return true;
  });
}

bool CDatabaseContext::ChangeDirectory(const std::u16string& name, const std::u16string& folder) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    m_core.SetFileFolder(name, FolderOrDefault(folder));
    return true;
  });
}

bool CDatabaseContext::CopyRecord(const std::u16string& first, const std::u16string& second,
                                  const std::u16string* firstList, const std::u16string* secondList,
                                  uint32_t options) {
  FramedCall call;
  call.fileName = pszErrorFileName(first, nullptr);
  return bRunFramed(call, [&] {
    constexpr uint32_t kIgnored = 0x1000, kTaken = kCopyResetFirst | kCopyAutoIds;
    if (options & ~(kIgnored | kTaken)) RefuseOption(30);
    CFileDataSource& destination = FileSource(pGetOperationSource(first, kNeedRead, false, u""));
    CFileDataSource& source = FileSource(pGetOperationSource(second, kNeedRead, false, u""));
    CRecordView to, from;
    BindCurrentRecord(to, destination);
    BindCurrentRecord(from, source);
    // A memo goes from the source's memo item to the destination's, read
    // from the source's memo file when it is not loaded yet.
    const auto copyMemo = [&](const CItemDescription& toItem, const CItemDescription& fromItem) {
      destination.nCopyItemValue(source, toItem, nullptr, fromItem, nullptr);
    };
    CopyRecordItems(to, from, firstList, secondList, options & kTaken, destination.LogicalName(), source.LogicalName(),
                    copyMemo);
    return true;
  });
}
