// Opening files: one file, the files of a group of the analysis or every
// file of the analysis ("*"). A file served by a client/server connection
// opens on its server, which this engine does not reach; the others open
// on their local data files.
#include <vector>

#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

constexpr int32_t kServerTableKind = 19;
constexpr uint32_t kNoCurrentLocation = 151, kServerTableLocation = 152;
constexpr uint32_t kPublishedPasswordError = 70022;

// A system error of a file, a folder, a drive or a network path that is
// not there: the program can test it and go on.
bool bIsMissingFileError(const CXError& error) noexcept {
  static constexpr int32_t kMissing[] = {2, 3, 15, 20, 51, 53, 67, 123};
  // The system error counts only when the error has no engine code of its own, so an engine
  // failure that also carries a system error is not matched.
  if (error.nCode != 0) return false;
  for (int32_t system : kMissing)
    if (error.nSystemError == system) return true;
  return false;
}

}  // namespace

void CDatabaseContext::ForgetRefusedPassword(const CXError& error, std::u16string& password) noexcept {
  if (nGetPublicErrorCode(error) == kPublishedPasswordError) password.clear();
}

// Changes the caught error itself, so the rethrow in bOpenFile carries the lowered level onward.
void CDatabaseContext::NoteOpenFailure(CXError& error, std::u16string& password) noexcept {
  if (bIsMissingFileError(error)) error.nLevel = kErrorLevelWarning;
  ForgetRefusedPassword(error, password);
}

bool CDatabaseContext::bUsesServerAccess(const CConnection* server, const std::u16string& name) {
  const CDataSource* current = m_core.pGetCurrentDataSource();
  // Raised before the server is looked at, so an empty name without a current source fails even
  // when there is no server connection.
  if (name.empty() && !current) RaiseCoreError(kErrNoCurrentSource, kNoCurrentLocation);
  if (!server) return false;
  const CDataSource* source = name.empty() ? current : m_core.pFindOpenDataSource(name);
  // A file not open yet goes by its connection; one already open goes by its kind, so a source
  // opened locally stays local even with a server connection.
  return !source || source->nGetKind() == kServerTableKind;
}

CDataSource* CDatabaseContext::pOpenLocalFile(const std::u16string& name, const std::u16string& password,
                                              uint32_t accessMode) {
  CDataSource* source = pGetOperationSource(name, kNeedNoCheck, true, password);
  if (accessMode == 1) {
    source->OpenOrCreate(kAccessRead, 0, u"");
  } else if (accessMode == 3) {
    source->OpenOrCreate(kAccessReadWrite, 0, u"");
  } else {
    // Access mode 2 tries reading and writing, then falls back to reading alone; if that fails
    // too, the second failure is the one that leaves.
    try {
      source->OpenOrCreate(kAccessReadWrite, 0, u"");
    } catch (_CXErrorModule7&) {
      source->OpenOrCreate(kAccessRead, 0, u"");
    }
  }
  return source;
}

CDataSource* CDatabaseContext::pOpenServerTable(const std::u16string&) { RaiseUnavailable(kServerTableLocation); }

void CDatabaseContext::OpenServerTables(const std::vector<SFileNameRecord>& records) {
  for (const SFileNameRecord& record : records) {
    if (bUsesServerAccess(record.server, record.name)) pOpenServerTable(record.name);
  }
}

// Groups and comma lists need an analysis; without one, a name such as a,b is treated as a single
// file.
bool CDatabaseContext::bIsNameList(const std::u16string& name) const noexcept {
  if (name == u"*") return true;
  const CAnalysis* analysis = m_core.pGetAnalysis();
  return analysis && !name.empty() && (analysis->pFindGroup(name) || name.find(u',') != std::u16string::npos);
}

// Expects a name that bIsNameList accepted: for names other than *, the analysis is dereferenced
// on the strength of that check.
std::vector<SFileNameRecord> CDatabaseContext::CollectNameRecords(const std::u16string& name) {
  if (name == u"*") return m_core.CollectFileNames();
  const CAnalysis& analysis = *m_core.pGetAnalysis();
  std::vector<std::u16string> names;
  _CXErrorModule7 unknown;
  // A group name wins over a comma list. A false answer throws the error that the listing call was
  // given to fill.
  const bool listed = analysis.pFindGroup(name) ? analysis.ListElementFiles(name, &names, &unknown.Error())
                                                : analysis.bIsFileList(name, &names, &unknown.Error());
  if (!listed) throw unknown;
  std::vector<SFileNameRecord> records;
  for (std::u16string& member : names) {
    // Looked up before the name is moved into the record, since the move may leave member empty.
    CConnection* server = m_core.pGetServerFileConnection(member, false);
    records.push_back({std::move(member), server});
  }
  return records;
}

bool CDatabaseContext::bOpenFile(const std::u16string& name, const std::u16string& givenPassword,
                                 uint32_t accessMode) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  // A working copy, as NoteOpenFailure may empty it after a refused password while the caller's
  // text stays unchanged.
  std::u16string password = givenPassword;
  return bRunFramed(call, [&] {
    try {
      return bOpenNamedFiles(name, password, accessMode);
    } catch (_CXErrorModule7& error) {
      NoteOpenFailure(error.Error(), password);
      throw;
    }
  });
}

bool CDatabaseContext::bOpenNamedFiles(const std::u16string& name, const std::u16string& password,
                                       uint32_t accessMode) {
  if (accessMode < 1 || accessMode > 3) {
    const std::u16string text = InternalErrorText(kModuleArguments, 2);
    throw _CXErrorModule7(text.c_str(), kErrOptionOutsideMask);
  }
  if (!bIsNameList(name)) {
    CConnection* server = m_core.pGetServerFileConnection(name, true);
    // Only this single-file branch sets the current data source itself; the list branch ignores
    // the sources it gets back.
    m_core.SetCurrentDataSource(bUsesServerAccess(server, name) ? pOpenServerTable(name)
                                                                : pOpenLocalFile(name, password, accessMode));
    return true;
  }
  const std::vector<SFileNameRecord> records = CollectNameRecords(name);
  // Runs before the local files so that a list holding a server table raises before this method
  // opens one of its local files.
  OpenServerTables(records);
  // A failing file ends the loop; the files opened before it are not closed here.
  for (const SFileNameRecord& record : records) {
    if (!bUsesServerAccess(record.server, record.name)) pOpenLocalFile(record.name, password, accessMode);
  }
  return true;
}
