#pragma once
// CDatabaseContext: one database context of the engine, numbered by the
// engine manager from 1. It embeds its engine core, built with it and
// destroyed last with it, and keeps the error mode and last error of its
// operations.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "database/context/ContextInterface.h"
#include "database/datasource/DataSource.h"
#include "database/context/AttachedObject.h"
#include "database/context/ContextVariables.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/settings/FileSettings.h"

struct BrowseIterator;
struct SSavedErrorState;
class CDataSource;
class IExecContext;
class CRecordView;
class CTypedValue;
class CFileDataSource;
struct CFilePosition;
class CEngineManager;
class CFileDescription;
class CRecordItemObject;
class CRecordObject;
class IRecordLookup;
class CConnectionDescription;
class CProgressGauge;
class CQueryDataSource;
struct SConditionText;

// What an operation needs of its data source's file.
enum : int32_t {
  kNeedRead = 0,
  kNeedReadWrite = 1,
  kNeedNoCheck = 2,
};

// The read types of the moves.
enum : uint32_t { kReadTypeFirst = 0, kReadTypeLast = 1, kReadTypeNext = 2, kReadTypePrevious = 3 };

// The flags of one framed call.
using CaptureFlags = uint8_t;
enum : CaptureFlags {
  kCallCaught = 0x01,       // the current attempt caught a failure
  kCallAutoHandling = 0x02, // the automatic error handling may act
  kCallNoRepair = 0x04,     // recorded without an automatic repair
  kCallRepairSource = 0x08, // the failure asks for the data source's repair
  kCallNoAutoHandling = 0x20,
};

// The error kinds of the automatic handling, bits of the kinds a
// procedure is bound to.
enum : uint32_t {
  kErrorKindLock = 1,
  kErrorKind2 = 2,
  kErrorKindDuplicate = 4,
  kErrorKindIntegrity = 8,
  kErrorKindPassword = 16,
  kErrorKindUnhandled = 64,
  kErrorKindReindex = 128,
  kErrorKind256 = 256,
  kErrorKindServerLock = 512,
  kErrorKindConnection = 1024,
};
// How a bound handler runs: a procedure of the program called by name,
// or none (the failure left to the program).
enum : int32_t { kProcedureByName = 0, kNoHandler = 2 };
using SErrorHandler = CFileSettings::SErrorHandling;

// Options of the conversions of data files.
enum : uint32_t {
  kConvertPassword = 0x1,           // the file takes the password given
  kConvertNamesOnly = 0x2,          // other names and versions accepted, reported below
  kConvertSecondNamesDiffer = 0x4,  // the second names differ
  kConvertNamesDiffer = 0x8,        // the descriptions' names differ
  kConvertPassed = 0x40,            // handed on to the converter
};

// What one operation tells its frame.
struct FramedCall {
  bool beginCall = true;   // false for the operations that only read what the last one left
  bool levelTwo = false;   // the operation reports its failure through its result
  bool noAutoHandling = false;
  std::u16string fileName; // the logical file name the failure names
};

// A reference to a memo item: by its file and item names, or by a single
// name, with a flag word.
struct SMemoItemReference {
  std::u16string file, item, name;
  uint32_t flags = 0;
};

class CDatabaseContext : public IDatabaseContextFace {
 public:
  // A linked record changed by the cascade of a parent's write, between
  // the before- and after-triggers of its file: answer 'A' skips the
  // change, 'E' refuses it (72606 at the line of the change).
  void RunCascadedWrite(const std::u16string& file, uint16_t code, uint32_t line,
                        const std::function<void()>& action);
  CDatabaseContext(CEngineManager& manager, uint32_t number, bool runWithoutInterface);
  ~CDatabaseContext();
  CDatabaseContext(const CDatabaseContext&) = delete;
  CDatabaseContext& operator=(const CDatabaseContext&) = delete;

  uint32_t nGetNumber() const noexcept { return m_number; }
  CEngineCore& Core() noexcept { return m_core; }
  // Takes over the settings of the source (ContextDuplication.cpp) and,
  // unless the mode holds 0x20, its state and its open files; the map
  // copies every shared object once.
  void CopySettingsFrom(CDatabaseContext& source, CCloneMap& map, uint32_t mode);
  // The lock every call from outside runs under.
  std::recursive_mutex& CallLock() noexcept { return m_csCall; }
  CEngineManager& Manager() noexcept { return m_manager; }
  uint32_t nErrorMode() const noexcept { return m_errorMode; }
  void SetErrorMode(uint32_t mode) noexcept { m_errorMode = mode; }
  CXError& LastError() noexcept { return m_lastError; }
  // Whether an open of a file that is not there creates it (off at first).
  bool bAutoCreation() const noexcept { return autoCreation != 0; }

  // The data source an operation acts on, never null: the open one of the
  // name, opened and registered when needed (with create, or while the
  // automatic creation is on, a missing data file is made), or for an
  // empty name the current one. Its file is open for the access needed.
  CDataSource* pGetOperationSource(const std::u16string& name, int32_t need, bool create,
                                   const std::u16string& password);

  // The access mode (1030 or 1031) and lock method (1020 or 1021) of a
  // file, "*" for every file; other values raise 72302. Answers the
  // previous mode.
  uint32_t SetFileMode(const std::u16string& name, uint32_t mode, uint32_t lockMethod);

  // The method frame: the call lock held across every attempt; each failure
  // is recorded in the last error and the work runs again while the status
  // asks for a retry. Answers the work's value, or the failure value when a
  // failure stands.
  template <class Work>
  uintptr_t nRunFramed(const FramedCall& call, Work&& work, uintptr_t failure = 0, bool* caught = nullptr);
  // The same for an operation that answers 1 or 0: 0 when a failure stands.
  template <class Work>
  bool bRunFramed(const FramedCall& call, Work&& work);

  // The level of the last error: 1 without error, 0x40000001 for a retry.
  int32_t nStatus() const noexcept { return m_lastError.nLevel; }
  // The language's number of the last recorded error (published - 70000).
  int32_t nLastErrorNumber() const noexcept { return m_lastErrorNumber; }
  // The start of each attempt: an untested lock, 70010, integrity or
  // password error of the last call fails this one; else the last error is
  // emptied.
  void BeginCall();
  // Empties the last error (not while errors are not checked): nothing is
  // selected and the four kinds count as tested.
  void ResetError() noexcept;
  // The last error and the tested flags kept in a new record (false only
  // when it cannot be had); putting them back frees the record, as freeing
  // does without putting them back; either leaves the pointer null.
  bool SaveErrorState(SSavedErrorState** out) noexcept;
  void RestoreErrorState(SSavedErrorState** state) noexcept;
  static void FreeErrorState(SSavedErrorState** state) noexcept;
  // Frees a heap text an operation handed out; the pointer becomes null.
  static void FreeString(char16_t** text) noexcept;
  void CaptureMemoryError(CaptureFlags& flags, bool levelTwo, const std::u16string& fileName) noexcept;
  void CaptureEngineError(CXError& caught, CaptureFlags& flags, bool levelTwo, const std::u16string& fileName) noexcept;
  void CaptureInternalError(CaptureFlags& flags, const std::u16string& fileName) noexcept;
  // The first step after a capture: non-zero when the failure is dealt
  // with (the status then asks for the call to run again). A damaged
  // index of an open file of at most the reindex limit's records is
  // rebuilt (AutomaticReindex), once per file and call.
  // A failure of no handled kind on a file whose connection is open (or
  // on a server table) makes the file open again (ReopenAfterFailure).
  int32_t TryAutomaticRepair(CaptureFlags& flags, uint32_t published, const std::u16string& name) noexcept;
  int32_t AutomaticReindex() noexcept;
  // The file of the failure (else of the name) opened again when its
  // connection is open or it is a server table: 1, and no further repair
  // in this call; else 0.
  int32_t ReopenAfterFailure(CaptureFlags& flags, const std::u16string& name) noexcept;
  bool bConnectionOpen(CDataSource& source);
  // The periods in which error procedures may run: the machine brackets
  // its calls with them, the outermost giving the execution context.
  void BeginProcedureHost(IExecContext* host) noexcept;
  void EndProcedureHost() noexcept;
  // Binds the procedure of the name to the error kinds of the file ("*":
  // every file): bit 32 stands for every kind but 128, other bits outside
  // 0x79f fail with 72302; an empty name leaves those kinds to the
  // program, a null one removes the bindings.
  bool BindFileProcedure(const std::u16string& file, uint32_t kinds, const char16_t* name);
  // A procedure named for binding must be one the running program has
  // (72320 naming it); without a running program the name is kept.
  void CheckBoundProcedure(const char16_t* name);
  // The handler of the kind in the settings of the file's open data
  // source, else of the file, else the default settings; false when the
  // kind has no slot. out stays null without a handler.
  bool bFindErrorHandler(const std::u16string& file, uint32_t kind, const SErrorHandler** out);
  // After a capture that no repair dealt with: the procedure bound to the
  // failure's file and kind runs and its answer becomes the status.
  void HandleAutomatically(CaptureFlags flags) noexcept;
  // The record count above which a damaged index is not rebuilt
  // automatically (0 or below: never).
  void SetAutoReindexLimit(int64_t limit) noexcept { m_autoReindexLimit = limit; }
  // The name given to the capture: "*" gives nothing, an empty name the
  // source's logical name.
  static std::u16string pszErrorFileName(const std::u16string& name, const CDataSource* source);
  // Whether the current error is a lock (70100), duplicate (70010),
  // integrity (70015) or password (70022, 71038) error: 1 or 0 in *out.
  // A match counts as testing its kind. No frame: always true.
  bool bIsLockError(uint32_t* out) noexcept;
  bool bIsDuplicateError(uint32_t* out) noexcept;
  bool bIsIntegrityError(uint32_t* out) noexcept;
  bool bIsPasswordError(uint32_t* out) noexcept;
  // Whether an operation may run now: always outside an automatic
  // handling, else only the error procedure being run (null: never).
  bool bMayCallDuringHandling(const char16_t* name) const noexcept;
  // The option of the type (bits outside 0x3b: 72302): 2 sets option bit
  // 0 (no error checks) to the flag, 16 option bit 1; 8 asks for the
  // named data source; 1 and 32 name settings no local file keeps.
  bool SetContextOption(const std::u16string& name, uint32_t type, bool flag);
  // Operations that only wait for the call lock: one kept for its callers
  // (true), one that no context offers (false).
  bool bIgnoredOperation();
  bool bUnsupportedOperation();
  // The operations this engine does not offer: 73269 through the frame.
  void GetUnavailableValue(uint32_t* out);
  void UnavailableOperation();
  // Deletes the data file of the file (with its index and memo files; a
  // part that cannot be deleted is passed over). A connection named must be
  // one the core holds (72901) of a client/server database (73225), whose
  // server this engine does not reach (73269).
  bool DeleteDataFile(const std::u16string& connection, const std::u16string& file, uint32_t option);
  // The requests to a client/server database: no such server is reached
  // by this engine, so each fails with 73269 through the frame.
  void ServerRequestUnavailable();
  // The triggers of the current analysis (70108 without one) created on
  // the servers of their files: 73269 through the frame.
  bool AddAnalysisTriggers();
  // Two operations kept for their callers that always fail through the
  // frame, with the internal errors 73512 and 73513.
  void NotAvailable73512();
  void NotAvailable73513();
  // Option bit 0: failures are not captured and no kind must be tested.
  bool noErrorChecks() const noexcept { return (m_errorMode & 1) != 0; }
  // The place the last duplicate, integrity, lock or password error
  // happened, told by the obligation to test it.
  const std::u16string& pszUnhandledWhere() const noexcept { return m_location.unhandledWhere; }
  // Whether the last call left an error.
  bool bHasError() const noexcept;
  // The four kinds counted as tested: no obligation for the next call.
  void MarkErrorsTested() noexcept;
  // Empties the last error; the four kinds count as tested.
  void ClearLastError() noexcept;
  // Selects the last failure (2001, or 2000 the current selection) or an
  // entry of its list of further errors (2002 first, 2003 last, 2004
  // next, 2005 previous; the list is empty here) and gives its code, 0
  // for none; selecting the main error counts as testing its kind. A mode
  // outside 2000-2005 fails with 72302.
  bool nSelectError(int32_t* out, int32_t mode);
  // One piece of the selected error's text (info codes 1070-1094; others
  // fail with 72302): false when it has none. The kinds count as tested.
  bool bGetErrorInfo(std::u16string* out, int32_t code);
  static bool bIsErrorInfoCode(int32_t code) noexcept { return code >= 1070 && code <= 1094; }
  // The repaired source of the current call (one repair per file and call).
  CDataSource* pRepairedSource() const noexcept { return m_pRepairedSource; }
  void SetRepairedSource(CDataSource* source) noexcept { m_pRepairedSource = source; }

  // Opens the file of the name with the language's access mode (1 read,
  // 2 read and write or else read, 3 read and write) and makes it current.
  // Opens the file, every file of a group of the analysis or, for "*",
  // every file of the analysis (ContextFileOpening.cpp); access modes 1
  // read, 3 read and write, 2 read and write else read.
  bool bOpenFile(const std::u16string& name, const std::u16string& password, uint32_t accessMode);

  // Opens the analysis of the file: everything opened under the old one
  // closes. A failure is reported through the result (level 2).
  bool bOpenAnalysis(const std::u16string& path, const std::u16string& password);
  // The analysis file opened with its password, none when null.
  bool OpenAnalysisFile(const std::u16string& path, const std::u16string* password);
  // The same with the option word, or handed straight to the core.
  bool OpenAnalysisEx(const std::u16string& path, const std::u16string& password, uint32_t option);
  // Closes every file, declaration and connection with the analysis.
  bool CloseAnalysis();
  bool SetAnalysisDirect(const std::u16string& path, uint32_t option);
  // Opens the analysis locally, then on the remote-call server as the
  // user (none and no password: the anonymous login); without a channel
  // to servers the connection fails with 73101, the analysis open.
  bool OpenAnalysisOnServer(const std::u16string& path, const std::u16string& password,
                            const std::u16string& server, const std::u16string& user,
                            const std::u16string& userPassword);
  // Creates the data file of the name (read and write) and makes it current.
  bool bCreateFile(const std::u16string& name, const std::u16string& password);
  // Every file of the list (comma-separated; empty or "*": every file of
  // the analysis) made when it is missing, or opened with the password
  // when it exists; the last becomes current. Options outside 0x100181
  // fail with 72302.
  bool CreateFileIfMissingEx(const std::u16string& names, const std::u16string& password, uint32_t options) {
    return bCreateFiles(names, password, options, 0x100181, true);
  }
  // The same list made with the creation's options (outside 0x100180:
  // 72302).
  bool CreateFileEx(const std::u16string& names, const std::u16string& password, uint32_t options) {
    return bCreateFiles(names, password, options, 0x100180, false);
  }
  // The same with the options unchecked.
  bool bCreateFileUnchecked(const std::u16string& names, const std::u16string& password, uint32_t options) {
    return bCreateFiles(names, password, options, ~0u, false);
  }

  // The record operations on the file of the name (empty: the current
  // file), which becomes current. Record number 0 is the current record.
  bool AddRecord(const std::u16string& name, uint32_t options);
  bool ModifyRecord(const std::u16string& name, int64_t record, uint32_t options);
  bool DeleteRecord(const std::u16string& name, int64_t record);
  // The delete with its options (0x10000, 0x40000, 0x10000000; not the
  // first two together).
  bool DeleteRecordWithOptions(const std::u16string& name, int64_t record, uint32_t options);
  // The name the delete function's syntax with options calls it by.
  bool DeleteRecordEx(const std::u16string& name, int64_t record, uint32_t options) {
    return DeleteRecordWithOptions(name, record, options);
  }
  // Adds the record buffer when it holds a new record (every item reset
  // since the last operation on the file, or no current record), else
  // modifies the current record; the options are the modify's.
  bool SaveRecord(const std::u16string& name, uint32_t options);
  // Writes the record buffer at the number (a new slot past the end).
  bool WriteRecord(const std::u16string& name, int64_t record, uint32_t options);
  // Crosses the record out (kept, but skipped by the walks until freed).
  bool CrossRecord(const std::u16string& name, int64_t record, uint32_t options);
  // The crossed-out records become deleted ones.
  bool FreeCrossed(const std::u16string& name);
  bool ReadRecord(const std::u16string& name, int64_t record, uint32_t options);
  // The reading step every move shares: to the first, last, next or
  // previous active record (the read type), by count steps for next and
  // previous; true when one was found. The reading form also reads it into
  // the file's record buffer. The walk is in the key's order when a key
  // item is named, else in record order.
  bool ReadStep(const std::u16string& name, const std::u16string& key, uint32_t readType, int64_t count,
                bool reading, uint32_t options);
  // The move the engine's own callers make through the table: one
  // reading step.
  bool MoveOnKey(const std::u16string& name, const std::u16string& key, uint32_t readType, int64_t count,
                 bool reading, uint32_t options) {
    return ReadStep(name, key, readType, count, reading, options);
  }
  bool First(const std::u16string& f, const std::u16string& k, uint32_t o) { return Move(f, k, kReadTypeFirst, false, o); }
  bool ReadFirst(const std::u16string& f, const std::u16string& k, uint32_t o) { return Move(f, k, kReadTypeFirst, true, o); }
  bool Last(const std::u16string& f, const std::u16string& k, uint32_t o) { return Move(f, k, kReadTypeLast, false, o); }
  bool ReadLast(const std::u16string& f, const std::u16string& k, uint32_t o) { return Move(f, k, kReadTypeLast, true, o); }
  bool Next(const std::u16string& f, const std::u16string& k, uint32_t o) { return Move(f, k, kReadTypeNext, false, o); }
  bool ReadNext(const std::u16string& f, const std::u16string& k, uint32_t o) { return Move(f, k, kReadTypeNext, true, o); }
  bool Previous(const std::u16string& f, const std::u16string& k, uint32_t o) {
    return Move(f, k, kReadTypePrevious, false, o);
  }
  bool ReadPrevious(const std::u16string& f, const std::u16string& k, uint32_t o) {
    return Move(f, k, kReadTypePrevious, true, o);
  }
  bool ReadNextBy(const std::u16string& f, const std::u16string& k, int64_t count, uint32_t o) {
    return ReadStep(f, k, kReadTypeNext, count, true, o);
  }
  bool ReadPreviousBy(const std::u16string& f, const std::u16string& k, int64_t count, uint32_t o) {
    return ReadStep(f, k, kReadTypePrevious, count, true, o);
  }
  // Copies the records of the file, along its current key (else its first
  // key), into a new data file made at the path with its description; a
  // path whose files exist is refused with 72343.
  bool CopyToNewFile(const std::u16string& source, const std::u16string& path);
  // Brings the data files of the names (one name, names parted by commas,
  // or "*" for every file of the analysis) to their descriptions in the
  // analysis, in order, stopping at the first that fails; a file that is
  // not there, or whose stored description is the analysis's, is left as
  // it is. Options (kConvert*): with kConvertPassword the files take the
  // password; kConvertNamesOnly accepts other names and versions. The
  // converted files go into the folder when one is given.
  bool ModifyStructure(const std::u16string& names, uint32_t options, const std::u16string& password,
                       const std::u16string& folder, CProgressGauge* progress);
  // Rewrites the file of the name under the new password, which the file's
  // settings keep afterwards.
  bool ChangeFilePassword(const std::u16string& name, const std::u16string& password);
  // The conversion of the local data file at the path (stored description,
  // the password of the file's settings) into the description: under the
  // new password with kConvertPassword, into the folder when one is given.
  void ConvertLocalFile(const std::u16string& name, CFileDescription& description, const std::u16string& newPassword,
                        const std::u16string& path, uint32_t options, const std::u16string& folder,
                        CProgressGauge* progress);
  // Passes *count records along the key (backward when negative) from the
  // current one; *count becomes the number passed. Start modes 0 to 3.
  bool Skip(const std::u16string& name, const std::u16string& key, int64_t* count, uint32_t startMode);
  // The language's moves: the positioning forms (the record buffer not
  // read) and the reads by a count of records.
  bool GoFirst(const std::u16string& f, const std::u16string& k, uint32_t o) { return First(f, k, o); }
  bool GoLast(const std::u16string& f, const std::u16string& k, uint32_t o) { return Last(f, k, o); }
  bool GoNext(const std::u16string& f, const std::u16string& k, uint32_t o) { return Next(f, k, o); }
  bool GoPrevious(const std::u16string& f, const std::u16string& k, uint32_t o) { return Previous(f, k, o); }
  bool ReadForward(const std::u16string& f, const std::u16string& k, int64_t count, uint32_t o) {
    return ReadNextBy(f, k, count, o);
  }
  bool ReadBackward(const std::u16string& f, const std::u16string& k, int64_t count, uint32_t o) {
    return ReadPreviousBy(f, k, count, o);
  }
  // Searches of a value on a key item (empty: the file's current key),
  // forwards or backwards, reading the record found or only standing on
  // it; the answer is the found flag. The value as the language gives it
  // is converted to the key item's type first, and with option 0x1000 an
  // empty one moves to the first (forwards) or last record instead. The
  // bytes form takes the value as stored. Option 0x1000 searches the
  // entries that start with the value (generic), 0x80000 takes it back.
  bool SearchByKey(const std::u16string& name, const std::u16string& key, const CTypedValue* value, bool reading,
                   uint32_t options, bool forward);
  // The language's value searches: reading (Search) or standing on the
  // record (Seek), from the start (First) or from the end (Last).
  bool SearchFirstByValue(const std::u16string& f, const std::u16string& k, const CTypedValue* v, uint32_t o) {
    return SearchByKey(f, k, v, true, o, true);
  }
  bool SearchLastByValue(const std::u16string& f, const std::u16string& k, const CTypedValue* v, uint32_t o) {
    return SearchByKey(f, k, v, true, o, false);
  }
  bool SeekFirstByValue(const std::u16string& f, const std::u16string& k, const CTypedValue* v, uint32_t o) {
    return SearchByKey(f, k, v, false, o, true);
  }
  bool SeekLastByValue(const std::u16string& f, const std::u16string& k, const CTypedValue* v, uint32_t o) {
    return SearchByKey(f, k, v, false, o, false);
  }
  bool SearchByKeyBytes(const std::u16string& name, const std::u16string& key, const uint8_t* value, uint32_t size,
                        bool reading, uint32_t options, bool forward);
  // The browses of the loops (ContextBrowse.cpp): the start at the first
  // or last record on the key (a name that is no key walks in the order of
  // the record numbers) makes a new iterator in *iterator, the start at a
  // value reads the first (last) record of the value and the steps then
  // find only its records; each step reads the next or previous record.
  // A step that finds nothing or fails frees the iterator (null in
  // *iterator) and answers false, the error then recorded.
  bool BrowseStep(BrowseIterator** iterator, const std::u16string& file, const std::u16string& key, uint32_t mode,
                  uint32_t options);
  bool BrowseStart(BrowseIterator** i, const std::u16string& f, const std::u16string& k, uint32_t o) {
    return BrowseStep(i, f, k, kReadTypeFirst, o);
  }
  bool BrowseStartFromLast(BrowseIterator** i, const std::u16string& f, const std::u16string& k, uint32_t o) {
    return BrowseStep(i, f, k, kReadTypeLast, o);
  }
  bool BrowseNext(BrowseIterator** i, uint32_t o) { return BrowseStep(i, u"", u"", kReadTypeNext, o); }
  bool BrowsePrevious(BrowseIterator** i, uint32_t o) { return BrowseStep(i, u"", u"", kReadTypePrevious, o); }
  bool BrowseStartAtValueForward(BrowseIterator** i, const std::u16string& f, const std::u16string& k,
                                 const CTypedValue* v, uint32_t o) {
    return BrowseStartAtValue(i, f, k, v, o, true);
  }
  bool BrowseStartAtValueBackward(BrowseIterator** i, const std::u16string& f, const std::u16string& k,
                                  const CTypedValue* v, uint32_t o) {
    return BrowseStartAtValue(i, f, k, v, o, false);
  }
  // The place of the iterator's file, kept in the iterator; the return to
  // it reads its record again and, without option 2, forgets it. Options
  // above 15 are refused (72302).
  bool SaveBrowsePosition(BrowseIterator** iterator);
  bool RestoreBrowsePosition(BrowseIterator** iterator, uint32_t options);
  static void FreeBrowse(BrowseIterator** iterator) noexcept;

  // Ends the search on the key: the next and previous moves find every
  // entry again.
  bool CancelSearch(const std::u16string& name, const std::u16string& key);
  // Makes the key item the file's current key, placed on the current
  // record.
  bool DoChangeKey(const std::u16string& name, const std::u16string& key, uint32_t options);
  // 1 when the file is reached directly (a local data file), else 0.
  uint32_t bIsDirectAccess(const std::u16string& name);
  // Locks of the whole file or one record (0: the current one) in the lock
  // mode of the options, and their release.
  bool LockFile(const std::u16string& name, uint32_t options);
  bool UnlockFile(const std::u16string& name);
  bool LockRecord(const std::u16string& name, int64_t record, uint32_t options);
  bool UnlockRecord(const std::u16string& name, int64_t record);
  // The record locks a transaction left in the file, and the two requests
  // of a server table: a local data file has nothing to do for them.
  bool FreeTransactionLocks(const std::u16string& name);
  bool TableRequest1096(const std::u16string& name);
  bool TableRequest1097(const std::u16string& name);
  // Connections (ContextConnections.cpp): opened by name (one the context
  // described, else the analysis's; none: 72901), an unreachable server
  // reported through the result (level 2); closed with what uses them.
  bool OpenConnection(const std::u16string& name);
  bool CloseConnection(const std::u16string& name);
  // The file of the name ("*": every file) closes and takes the connection
  // from its next opening on.
  bool ChangeConnection(const std::u16string& names, const std::u16string& connection);
  // A connection described by its values (the options checked, the access
  // mode made an access word; 72302 otherwise), then opened, or only kept
  // in the core's table; an unreachable server is reported through the
  // result.
  bool DescribeAndOpenConnection(const SConnectionValues& values);
  bool DescribeConnection(const SConnectionValues& values);
  // The file's connection (empty: the current file's; "*": every file's)
  // changed from the values' user, password, server, provider, access mode
  // and extended text; the client/server provider is refused (73226).
  bool ChangeFileAccessKind(const std::u16string& name, const SConnectionValues& values);
  // The connection's text for the property (0, 32, 64 or 128, else
  // 72302): its connection text without the password for 0, nothing the
  // local engine's providers give for the others; a connection the core
  // does not hold fails with 72814.
  bool GetConnectionInfo(std::u16string* out, const std::u16string& name, uint32_t property);
  // The description of the connection the core holds under the name
  // (72901 when none), without starting a call.
  CConnectionDescription* pGetConnection(const std::u16string& name);
  // A new connection description under a free name (null on failure).
  CConnectionDescription* pNewConnection(const std::u16string& base);
  // The transactions: with no name the context transaction (its file
  // list kept while it is open), else the connection's or the local
  // engine's ("KelvaraND7"), which this engine's local connections refuse.
  bool StartTransaction(const char16_t* name, const char16_t* first, const char16_t* second);
  bool EndTransaction(const char16_t* name);
  bool CancelTransaction(const char16_t* first, const char16_t* second);
  bool SetConnectionTransactionMode(const char16_t* name, uint32_t mode);
  bool CancelServerTransaction(const std::u16string& name, int32_t value);
  bool bQueryServerTransactionState();
  bool bIsTransactionOpen() const noexcept;
  const std::optional<std::u16string>& TransactionFiles() const noexcept { return m_transactionFiles; }
  // The remote-call route of the context (*out the previous enable flag)
  // and of one file (*out the core's answer: 0 when it is refused).
  bool SetRemoteCallsEnabled(uint32_t* out, bool enabled);
  bool SetFileRemoteAccess(int32_t* out, const std::u16string& name, bool remote);
  // The automatic lock mode: while it is on, the reads by number, the
  // reading moves and the reading key searches without a lock option lock
  // in mode 2. Turning it off closes every file (the closing's answer).
  bool EnableAutoLock() noexcept;
  bool DisableAutoLock();
  // The write switch (on when the context is made): *out its previous
  // state, then on for a non-zero flag.
  bool SwapWriteSwitch(uint32_t* out, uint32_t flag);
  // The trigger switch of the context (on at the start): *out the
  // previous state (1 or 0), then on for a non-zero state.
  bool SetTriggersEnabled(uint32_t* out, uint32_t state);
  // Declares the trigger of the operation and moment in the table. While a
  // program calls, its procedure must exist (72604 otherwise); without a
  // calling machine the name is kept and looked up when the trigger runs.
  void DeclareTrigger(CTriggerTable& table, uint16_t code, uint16_t moment, const std::u16string& procedure);
  // The records of the kinds the options select (active by default);
  // -1 on failure. The extra word is the data source's and not read here.
  bool DoGetRecordCount(int64_t* out, const std::u16string& name, uint32_t options, uint32_t extra);
  // The counts of the data source's combined selectors: 16 the active
  // records, 32 the crossed-out and deleted ones; -1 on failure.
  bool GetRecordCount16(int64_t* out, const std::u16string& name) { return GetRecordCountOf(out, name, 16); }
  bool GetRecordCount32(int64_t* out, const std::u16string& name) { return GetRecordCountOf(out, name, 32); }
  // Both counts read again from the file, kept in variables 21 and 24
  // with the file's figures.
  bool RefreshFileInfo(const std::u16string& name);
  // The data file's version (-1 on failure), kept in variable 27 too.
  bool GetFileVersion(int32_t* out, const std::u16string& name);
  // The state of the record of the number (0: the current one): 1
  // active, 2 crossed out, 4 deleted, 0 past the end of the file.
  bool GetRecordState(uint32_t* out, const std::u16string& name, int64_t record);
  // Only starts a call (the obligations of the last one tested): out 0
  // when that fails.
  bool NoOperation(uint32_t* out, const std::u16string& name);
  // The found (or out) flag of the file's last move; without a name and a
  // current file, the last one the context recorded.
  bool bIsFound(bool* out, const std::u16string& name);
  bool bIsOut(bool* out, const std::u16string& name);
  // The language's entries of the two flags.
  bool IsFound(bool* out, const std::u16string& name) { return bIsFound(out, name); }
  bool IsOut(bool* out, const std::u16string& name) { return bIsOut(out, name); }
  // The file's current record number, -1 when it has none.
  bool GetCurrentRecord(int64_t* out, const std::u16string& name);
  // Closes the file of the name; "*" closes every file.
  // Filters of a file (ContextFilters.cpp): between two values of a key
  // item (no upper value: the lower one) with an optional condition text,
  // or by a condition text alone; each answers the name of the key the
  // filtered walk goes on. Activating and deactivating keep the filter.
  bool SetFilterByValues(std::u16string* key, const std::u16string& name, const std::u16string& item,
                         const CTypedValue* lower, const CTypedValue* upper, const std::u16string& condition);
  bool SetFilterByCondition(std::u16string* key, const std::u16string& name, const std::u16string& condition);
  bool ActivateFilter(const std::u16string& name);
  bool DeactivateFilter(const std::u16string& name);
  // The filter of a loop's walk: the condition text (blank: none) and the
  // bounds of the key item (null: an open end; none without an item) in
  // place of any filter before; answers the key the walk goes on (empty:
  // record order). A condition that cannot be read leaves the file as it
  // was. Removing takes every filter off the file.
  bool SetWalkFilter(std::u16string* key, const std::u16string& name, const std::u16string& item,
                     const CTypedValue* lower, const CTypedValue* upper, const std::u16string& condition);
  bool RemoveFilter(const std::u16string& name);
  // Counts of a key item's entries (-1 on failure): all of them and those
  // whose value is another entry's too, as the key's statistics give them
  // (computed first when there are none), and those between two values,
  // walked exactly.
  bool CountByKey(int64_t* out, const std::u16string& name, const std::u16string& item);
  bool CountDuplicates(int64_t* out, const std::u16string& name, const std::u16string& item);
  bool CountBetween(int64_t* out, const std::u16string& name, const std::u16string& item, const CTypedValue* lower,
                    const CTypedValue* upper);
  // The statistics of one key item, or of every key (empty or "*").
  bool ComputeStatistics(const std::u16string& name, const std::u16string& item);
  // The statistics of every key of the file; for "*", of every file of
  // the analysis and every open file.
  bool ComputeStatisticsAll(const std::u16string& name);
  // The UTC date ("%04d%02d%02d") and time ("%02d%02d%02d") at which the
  // statistics of a key (none: the current key, else the first) were last
  // computed (ContextStatisticsTimes.cpp); empty when they never were.
  bool GetStatisticsDate(std::u16string* out, const std::u16string& file, const std::u16string* item);
  bool GetStatisticsTime(std::u16string* out, const std::u16string& file, const std::u16string* item);

  // Saved positions by handle (ContextPositions.cpp): saving (modes 0-3)
  // hands out a handle, -1 on failure, and makes it the file's last one;
  // restoring (modes 0-15) frees the handle unless mode bit 1 is set; a
  // handle that names nothing raises 72314.
  bool SavePosition(int32_t* out, const std::u16string& name, const std::u16string& key, uint32_t mode);
  bool RestorePosition(int32_t handle, uint32_t mode);
  bool RestoreLastPosition(const std::u16string& name);
  bool FreePosition(int32_t handle);
  // The place of the current record along the key in thousandths (scale
  // 1040-1042), -1 on failure; positioning at a place (1-1000) reads its
  // record and answers whether the file is not out afterwards.
  // The bodies take a last word the engine's own callers give (0x80000000)
  // and the local files do not read.
  bool DoGetPositionFraction(int32_t* out, const std::u16string& name, const std::u16string& key, uint32_t scale,
                             uint32_t extra);
  bool DoSetPositionFraction(const std::u16string& name, const std::u16string& key, int32_t fraction,
                             uint32_t scale, uint32_t extra);
  bool GetPositionFraction(int32_t* out, const std::u16string& name, const std::u16string& key, uint32_t scale) {
    return DoGetPositionFraction(out, name, key, scale, 0);
  }
  bool SetPositionFraction(const std::u16string& name, const std::u16string& key, int32_t fraction, uint32_t scale) {
    return DoSetPositionFraction(name, key, fraction, scale, 0);
  }
  // Bookmarks (ContextBookmarks.cpp): saved like positions, but in the
  // second table, without making the file current nor its last saved one;
  // a copy is a second handle of the same bookmark (-1 for one without a
  // data source). Restoring one without a data source only sets the last
  // state to out, not found, record -1.
  bool SaveBookmark(int32_t* out, const std::u16string& name, const std::u16string& key);
  bool CopyBookmark(int32_t* out, int32_t handle);
  bool RestoreBookmark(int32_t handle, uint32_t mode);
  bool FreeBookmark(int32_t handle);
  // The record a saved position or bookmark stands on (-1 on failure),
  // the logical name of its file copied into the buffer of the size (its
  // end included; empty on failure), and the order of two of them by
  // their records (0 on failure).
  bool GetPositionRecord(int64_t* out, int32_t handle) { return bSavedRecord(out, kPositionTable, handle); }
  bool GetBookmarkRecord(int64_t* out, int32_t handle) { return bSavedRecord(out, kBookmarkTable, handle); }
  bool GetPositionFileName(char16_t* buffer, uint32_t size, int32_t handle) {
    return bSavedFileName(buffer, size, kPositionTable, handle);
  }
  bool GetBookmarkFileName(char16_t* buffer, uint32_t size, int32_t handle) {
    return bSavedFileName(buffer, size, kBookmarkTable, handle);
  }
  int32_t ComparePositions(int32_t first, int32_t second) {
    return nCompareSavedPositions(kPositionTable, first, second);
  }
  int32_t CompareBookmarks(int32_t first, int32_t second) {
    return nCompareSavedPositions(kBookmarkTable, first, second);
  }
  // No frame, no error: whether the bookmark exists and holds a data source.
  bool bBookmarkHasSource(int32_t handle) noexcept;

  // The language's close of the file (empty: the current one), of each
  // open file of a group or a list of the analysis, or of every file.
  bool CloseFiles(const std::u16string& name);
  bool SetPassword(const std::u16string& name, const std::u16string& password);
  // Whether the file of the name (empty: the current one) is open or its
  // data file is on disk.
  bool FileExists(const std::u16string& name, bool* out);
  // The same for a file of the connection (the context's or the
  // analysis's, 72901 for none); a client/server file's server is not
  // reached here.
  bool FileExistsOnConnection(const std::u16string& connection, const std::u16string& name, bool* out);
  // The switch of the management of directories (1 at the start), the
  // previous one in *previous.
  bool ManageDirectories(uint32_t* previous, uint32_t on);
  uint32_t nManageDirectories() const noexcept { return m_manageDirectories; }
  // Declares the alias of the file (its own data source of the same data
  // file); without an alias removes the file's aliases, every alias for
  // "*". The file becomes current when it can be had.
  bool SetAlias(const std::u16string& name, const std::u16string& alias);
  bool CancelAlias(const std::u16string& alias);
  // Declarations (ContextDeclarations.cpp): the file of the name in the
  // description file, its data file at the path (none: the default place);
  // the modes 0 to 3 (0: 2), others refused with 72302. An external file
  // is a data file whose header describes it, declared under the name
  // and opened with the password as the current file. Cancelling (no
  // name: the current file's) closes the file first.
  bool DeclareFile(const std::u16string& name, const std::u16string& descriptionFile, const std::u16string& path,
                   const std::u16string& password);
  bool DeclareFileEx(const std::u16string& name, const std::u16string& descriptionFile, const std::u16string& path,
                     const std::u16string& password, uint32_t mode);
  bool DeclareExternalFile(const std::u16string& path, const std::u16string& name, const std::u16string& password);
  bool CancelDeclaration(const std::u16string& name);
  // The declaration in mode 2 with the cause of a failure in *status: 1
  // the description file, 2 the password (3 when one was given), 6 the
  // file's name, 5 anything else; 0 on success.
  bool DeclareWithStatus(uint8_t* status, const std::u16string& name, const std::u16string& descriptionFile,
                         const std::u16string& path, const std::u16string* password);
  // The open data sources of the name (a group or a list of the analysis:
  // its files; "*" or empty: every one) open their files again; a name
  // neither open nor known fails with 70116.
  bool ReopenFiles(const std::u16string& name);
  // The physical name of the file's data file from its next opening on
  // (empty: the description's).
  bool ChangeName(const std::u16string& name, const std::u16string& physicalName);
  // The same kept in the file's settings alone.
  bool SetPhysicalName(const std::u16string& name, const std::u16string& physicalName);
  // The folder files of the first folder are looked for in instead ("?"
  // and "*" the default folder); an empty replacement ends it.
  bool SubstituteDirectory(const std::u16string& folder, const std::u16string& replacement);
  // The folder of the file's data files ("*": the default folder for every
  // file); its open data source closes first.
  bool ChangeDirectory(const std::u16string& name, const std::u16string& folder);
  // The second text of the file's settings ("*": every file), stored as
  // given (ContextSettingTexts.cpp); the same for every file.
  bool SetTextSetting(const std::u16string& name, const std::u16string& text);
  bool SetTextSettingAll(const std::u16string& text);
  // A link the program described, declared for this context until
  // everything is closed (ContextLinks.cpp).
  bool DescribeLink(const CAnalysisLink* description);
  // The next link of the file in the current analysis from *index on (the
  // core's record, kept by the core); null past the last one or on failure.
  const CAnalysisLink* pNextLinkOfFile(uint32_t* index, const std::u16string& file);
  // The name the database servers know this station by.
  bool SetStationName(const std::u16string& name);
  const std::u16string& StationName() const noexcept { return m_stationName; }

  // File and item options (ContextFileOptions.cpp) of the file ("*":
  // every file; empty: the current one), each value checked first (72302;
  // a size of options 19 to 21 outside 1-5000: 73228); *out receives the
  // previous value, or the one named when the call fails. Option 17 is
  // kept in the file's shared settings only; option 15 is 1 for a set
  // flag, else 2, and answers whether it was 1.
  bool SetFileOption7(int32_t* out, uint32_t value, const std::u16string& file);
  bool SetFileOption9(const std::u16string& file, uint32_t value);
  bool SetFileOption16(int32_t* out, const std::u16string& file, uint32_t value);
  bool SetFileOption17(int32_t* out, const std::u16string& file, uint32_t value);
  bool SetItemOption0(int32_t* out, const std::u16string& file, const std::u16string& item, uint32_t value);
  bool SetItemOption15(int32_t* out, const std::u16string& file, const std::u16string& item, uint32_t flag);
  // Kind 1 only: options 21 (the size), 20 (half of it, within 1 and 50)
  // and 19 (1); a failure puts options 20 and 21 back.
  bool SetItemOptions19To21(uint32_t kind, const std::u16string& file, const std::u16string& item, uint32_t size,
                            int32_t* out);
  // The value list of the file's settings ("*": of every file), its mode
  // 1 to 3 (0 stands for 2; above 3: 72302) and the count of values at
  // the address; an open data source of the file closes first.
  bool SetFileValueList(const std::u16string& file, uint32_t mode, uint32_t count, const CTypedValue* values);
  // The mode (1 to 15; 0 stands for 4; above: 72302) given to the data
  // source of the file, opened when needed; "*": to every open data
  // source that reads a physical file.
  bool SetDataSourceMode(const std::u16string& file, uint32_t mode);
  // The integrity rules of the link (empty or "*": every link), from the
  // file's side when one is named: the kinds 0x1, 0x2 and 0x4 (rules 1, 3
  // and 2), 0x8 or none for the three; *out the previous states or-ed.
  bool SetIntegrityChecks(int32_t* out, const std::u16string& link, const std::u16string& file, uint32_t kinds,
                          uint32_t state);

  // The value of an item of the file's current record, by its number
  // (from 1) and element (-1: the item itself, else from 1); the
  // separator of array elements is not used by the local files.
  bool GetItemValue(CTypedValue* out, const std::u16string& name, int32_t item, int32_t element,
                    const std::u16string& separator);
  // The file's current record as one text (empty separators: tabs), wide
  // with bit 0 of the flags, which a call with an execution context sets;
  // a failure leaves an empty text.
  bool GetRecordValue(CTypedValue* out, const std::u16string& name, const std::u16string& itemSeparator,
                      const std::u16string& elementSeparator, uint32_t flags);
  // Two values of the file's item (name or number) compared in its key
  // order: 1, 0 or -1 in out.
  bool CompareItemValue(int32_t* out, const std::u16string& name, const std::u16string& item,
                        const CTypedValue& value, const CTypedValue& other);
  bool SetItemValue(const std::u16string& name, int32_t item, int32_t element, const std::u16string& separator,
                    const CTypedValue& value);
  // The named item of the file's record buffer, or every item but the
  // composite keys ("*" or null), back to its empty value.
  bool ResetRecord(const std::u16string& name, const std::u16string* item);
  // Copies the second file's current record into the first's by the item
  // lists (null: the names both files have); options 0x20 (reset the
  // first record before) and 0x800 (automatic identifiers too), 0x1000
  // ignored.
  bool CopyRecord(const std::u16string& first, const std::u16string& second, const std::u16string* firstList,
                  const std::u16string* secondList, uint32_t options);
  // The file at the path becomes the memo of the memo item in the file's
  // current record (none: the memo is emptied), with the content kind
  // (20 to 23, 0 for 23; bit 31 kept as its attribute) and the comment.
  bool AttachMemo(const std::u16string& file, const std::u16string& item, const std::u16string* path,
                  uint32_t kind, const std::u16string* comment);
  // The value becomes the memo of the object memo item ("*": of every one)
  // of the current record, with the content kind as AttachMemo takes it;
  // another item is refused with 71026.
  bool SetBinaryMemo(const std::u16string& file, const std::u16string& item, const CTypedValue& value,
                     uint32_t kind);
  // The memo of the item written into the file at the path; without a
  // path into the file it came from, whose times then become the memo's
  // (71405 when it names none). An empty memo writes nothing.
  bool ExtractMemo(const std::u16string& file, const std::u16string& item, const std::u16string* path);
  // The memo mode (1000 to 1003, else 72302) of the item of the file ("*":
  // every item, every file) into *previous, the mode it had. A memo item
  // of an open file that now loads its memos with the record loads the
  // current record's memo at once.
  bool SetItemStatus5(int32_t* previous, const std::u16string& file, const std::u16string& item, uint32_t mode);
  // The memo of the item in the record of the number (0: the current one)
  // as a value, without moving the file; false, without an error, for a
  // record past the end or not active.
  bool ReadMemo(const std::u16string& file, const std::u16string& item, int64_t record, CTypedValue* out);
  // The memo mode (1000 to 1003) of the memo item (its name or 1-based
  // number), and the memo address the current record keeps for it (-1:
  // none); an item that is no memo fails with 71028.
  bool nMemoQuery(uint32_t* out, const std::u16string& file, const std::u16string& item);
  bool GetMemoNumber(const std::u16string& file, const std::u16string& item, uint32_t* low, uint32_t* high);
  // The memo address of the memo item in the current record, with no
  // access check.
  bool SetMemoNumber(const std::u16string& file, const std::u16string& item, int64_t number);
  // The text of the binary memo item's memo ("*": of every binary memo
  // item, and then only without a text); an empty text counts as none.
  bool SendBinaryMemoText(const std::u16string& file, const std::u16string& item, const std::u16string& text);
  // The same for the memo item a reference names: one flagged with bit 0
  // only starts a call; one with an item name gives its file and item;
  // one with a single name gives it as the file and the text as the item,
  // with no text.
  bool SendBinaryMemoTextOfItemRef(const SMemoItemReference& reference, const std::u16string& text);
  // A part of the memo of the item in the record of the number (0: the
  // current one), the file left where it stands.
  bool ReadMemoPart(const std::u16string& file, const std::u16string& item, int64_t record, uint32_t first,
                    uint32_t second, uint32_t third, CTypedValue* out);
  // The text that describes the memo of the item in the current record;
  // empty for an item that is no memo or has none.
  bool GetItemText(std::u16string* out, const std::u16string& file, const std::u16string& item);
  // The same for the item of the name, the item itself: the bindings of
  // the language name their items, so a file opened again under another
  // description still gives the item of that name.
  bool GetNamedItemValue(CTypedValue* out, const std::u16string& file, const std::u16string& item, int32_t element);
  bool SetNamedItemValue(const std::u16string& file, const std::u16string& item, int32_t element,
                         const CTypedValue& value);
  // A property of the item (at the element) in the current record, read
  // and written by the data source's item as the bindings of names do.
  bool GetNamedItemProperty(CTypedValue* out, const std::u16string& file, const std::u16string& item,
                            int32_t element, int32_t property);
  bool SetNamedItemProperty(const std::u16string& file, const std::u16string& item, int32_t element,
                            int32_t property, const CTypedValue& value);
  // The value of the composite key (its name or number) built from its
  // components in the current record; a key that is not composite fails
  // with 71027, and a failure leaves an empty text.
  bool BuildKeyValue(CTypedValue* out, const std::u16string& file, const std::u16string& key);
  // The value of the key (its name or number) built from the values given
  // for its components, as the bytes a search by that key takes; a null
  // value fails with 72339, an item that is no key with its error, and a
  // failure leaves an empty text.
  bool BuildKeyValueOfValues(CTypedValue* out, const std::u16string& file, const std::u16string& key,
                             const std::vector<CTypedValue>& values);
  // The context's own text, handed to the server connections that take it
  // (this engine keeps local files only); a number goes as its digits.
  bool SendContextText(const std::u16string& text);
  bool SendContextNumber(int32_t number);
  const std::u16string& ContextText() const noexcept { return m_contextText; }
  // Whether the file is known and has the item (no frame, no error).
  bool bIsItemOfFile(const std::u16string& file, const std::u16string& item) noexcept;
  // The core's class of a name (no frame): -1 for a name it does not know.
  int32_t nClassifyName(const std::u16string& name) noexcept;
  // The binding of an item of the file (one reference): 0 with it in
  // *out, 1 when the file or the item does not exist, 2 on any other
  // failure (the error recorded).
  uint32_t nGetItem(const std::u16string& file, const std::u16string& item, struct IDatabaseItemFace** out);
  // The items of a file, one line each joined with CR LF; with option 0x80
  // each name is followed, after tabs, by "T" or "N", the item type code,
  // the size, the element count and the caption.
  bool ListItems(std::u16string* out, const std::u16string& file, uint32_t options);
  // The lists of what an analysis describes (ContextLists.cpp), one line
  // per entry joined with CR LF, option 0x40 sorting them by name ignoring
  // case; each option word is rewritten and checked by its list's rule
  // (72302). An analysis file, when a path is given, is read with the
  // password for the list alone (70125 with a password, 70105 without,
  // when it cannot be); else the current analysis is listed.
  bool ListFiles(std::u16string* out, uint32_t options);
  bool ListFilesOfAnalysis(std::u16string* out, const std::u16string& analysis, const std::u16string& password,
                           uint32_t options);
  bool ListKeys(std::u16string* out, const std::u16string& file, uint32_t options);
  bool ListKeysOfAnalysis(std::u16string* out, const std::u16string& file, const std::u16string& analysis,
                          const std::u16string& password, uint32_t options);
  bool ListItemsOfAnalysis(std::u16string* out, const std::u16string& file, const std::u16string& analysis,
                           const std::u16string& password, uint32_t options);
  // The names of the links from or to the file.
  bool ListLinks(std::u16string* out, const std::u16string& file, const std::u16string& analysis,
                 const std::u16string& password, uint32_t options);
  // The names of the file's full-text indexes (options within 0xC0).
  bool ListFullTextIndexes(std::u16string* out, const std::u16string& file, const std::u16string& analysis,
                           const std::u16string& password, uint32_t options);
  // The files of the current analysis joined with the line separator;
  // options within 0x100E0 (0x80: detail lines, fields joined with the
  // detail separator).
  bool ListFilesWithOptions(std::u16string* out, uint32_t options, const std::u16string& lineSeparator,
                            const std::u16string& detailSeparator);
  // The analysis files of the folder the engine opens (versions 1547 to
  // 3071), joined with the separator (CR LF when empty).
  bool ListAnalyses(std::u16string* out, const std::u16string& folder, const std::u16string& separator);
  // The triggers of the files of the list (none or "*": every file of
  // the analysis).
  bool ListTriggers(std::u16string* out, const std::u16string& files);
  // The access providers the engine can load: none here.
  bool ListProviders(std::u16string* out);
  // The description line of one item, by name or number (from 1); an
  // unknown one fails with 71036.
  bool GetItemInfoByName(std::u16string* out, const std::u16string& file, const std::u16string& item);
  bool GetItemInfoByNumber(std::u16string* out, const std::u16string& file, int32_t number);

  // Views and queries (ContextViews.cpp). A view takes options within
  // 0x107f (72302 otherwise); its source must be known. The operations on
  // a view look it up by name: a plain data file gives 72119. A name that
  // matches no view is destroyed without error.
  bool CreateView(const std::u16string& view, const std::u16string& source, const std::u16string* items,
                  const std::u16string* text, uint32_t options, uint32_t last);
  // The same with a typed value (type 19: raw data, any other: text).
  bool CreateViewEx(const std::u16string& view, const std::u16string& source, const std::u16string* items,
                    const std::u16string* text, const CTypedValue& value, uint32_t type, uint32_t options,
                    uint32_t last);
  // The same with the selection given as a typed value of its own type.
  bool CreateViewFromValue(const std::u16string& view, const std::u16string& source, const std::u16string* items,
                           const std::u16string* text, const CTypedValue& selection, uint32_t options,
                           uint32_t last);
  bool DestroyView(const std::u16string* view);
  // A view under the core's next view number (*out, 0 on failure), made
  // with option 1 added; no frame of its own.
  bool CreateNumberedView(int32_t* out, const std::u16string& source, const std::u16string* items,
                          const std::u16string* text, uint32_t options, uint32_t last);
  // Merging two views into a new one (ContextViewMerges.cpp): options
  // within 0x107f (72302), one of the operations 0x80, 0x100, 0x200, 0x400
  // and 0x800 (71917), a new name that is free, two views for 0x800
  // (71918), and items both views have (by default the first item of the
  // first view). This engine builds no merged view: the checks passed, the
  // merge fails with 73269.
  bool MergeViews(const std::u16string& view, const std::u16string& first, const std::u16string& second,
                  uint32_t operation, const std::u16string* firstItem, const std::u16string* secondItem,
                  uint32_t options, uint32_t recordsPerBlock);
  // The same under the core's next view number (*out, 0 on failure) for two
  // numbered views; the operation is the one merge bit of the options.
  bool MergeNumberedViews(int32_t* out, int32_t first, int32_t second, uint32_t options,
                          const std::u16string* item);
  // The operations on a view (run with a selection or the last one, sort,
  // write its rows back to its source, wait for its fill, free the locks
  // of its source's records) look it up first: any other source gives
  // 72119.
  bool ExecuteView(const std::u16string& view);
  bool ExecuteViewFromValue(const std::u16string& view, const CTypedValue& selection);
  bool ExecuteViewWith(const std::u16string* view, const SConditionText& selection);
  bool SortView(const std::u16string& view, const std::u16string* sortText = nullptr);
  bool ViewToFile(const std::u16string& view);
  bool FlushView(const std::u16string& view);
  bool UnlockView(const std::u16string& view);
  // The view of the name (empty: the current source), else 72119; quiet:
  // null on any failure.
  CQueryDataSource* pGetView(const std::u16string& name, bool quiet);
  // A failure the fill of the source raised to this caller: once the
  // error handling ran, the source hears whether the call runs again.
  void NoteFillError(CDataSource* source) noexcept { m_pFillErrorSource = source; }
  bool SetViewValue(const std::u16string* view, uint32_t value);
  bool SetViewValueEx(const std::u16string& view, const CTypedValue& value, uint32_t type);
  bool ResetView(const std::u16string& view);
  bool SetViewOption(const std::u16string* view, const std::u16string* text);
  // No data source is current any more.
  bool ClearCurrentSource();
  // Queries: options with a bit of 0xf9c9df01 give 72302, option 4
  // without a connection 72313; the text is of type 16 or 110, or raw
  // data of type 19. The checks passed, running one needs the query
  // engine, which this engine does not hold (73269 naming the query). All
  // but the run with parameters report their failure through the result.
  bool ExecuteQuery(const std::u16string& query);
  bool ExecuteSQLQuery(const std::u16string& query, const std::u16string* connection, uint32_t options,
                       const CTypedValue& text);
  // The query with the values of its parameters: its options checked as
  // an SQL text's.
  bool ExecuteQueryWithParameters(const std::u16string& query, const std::u16string* connection, uint32_t options,
                                  const CTypedValue* values, uint32_t count);
  // The query of the name with the parameters of the caller's description:
  // option 4 alone is checked.
  bool ExecuteQueryByNameWithParameters(const std::u16string& query, const std::u16string* connection,
                                        uint32_t options);
  // A wide text, or the compiled query of the name: options other than 4
  // and 0x20 give 72302.
  bool ExecuteQueryText(const std::u16string& query, const std::u16string* connection, uint32_t options);
  // The query of the name; unless the call is a reuse, the name must be
  // free for a new selection.
  bool ExecuteQueryByName(const std::u16string& query, const std::u16string* connection, uint32_t options,
                          bool reused);
  // The query of a description the caller gives.
  bool ExecuteQueryDescription(const std::u16string& query, const std::u16string* connection, uint32_t options);
  // The compiled query of the name (empty: the current source's) run
  // again through the query engine; a known name that is no open view, or
  // a first run of one, has nothing to run and succeeds.
  bool ExecuteQueryThroughSql(const std::u16string& query, bool reused);
  // The parameters of the query of the name (71712 for a name that is no
  // query result), the list of the parameters of its compiled description
  // (empty on failure), and the query manager's answer to a text (0 on
  // failure): each needs the query engine.
  bool SetQueryParameter(const std::u16string& query, const std::u16string&, const CTypedValue&) {
    return bQueryParameterCall(query);
  }
  bool GetQueryParameter(const std::u16string& query, const std::u16string&, CTypedValue*) {
    return bQueryParameterCall(query);
  }
  bool GetQueryParameterList(std::u16string* out, const std::u16string& query);
  int32_t nRunQueryManagerText(const CTypedValue& text);
  // The memo of a value that is no item: nothing to extract.
  bool ExtractMemoToObject(const CTypedValue& value, const std::u16string& text);
  // The value of the item of the number (from 1) of the file's current
  // record, one element of it or the whole item (index -1).
  bool ReadItemByIndex(const std::u16string& file, int32_t item, int32_t index, const std::u16string& separator,
                       CTypedValue* out);

  // Record variables (ContextRecordVariables.cpp). The description of a
  // file name with one use for the caller; raises 70114 when none.
  CFileDescription* pGetRecordDescription(const std::u16string& name);
  // The variable the lookup has for the file name from or into the file's
  // current record, outside any call: false when the lookup has none, or
  // with the failure in the error object.
  bool bAssignVariableFromSource(const std::u16string& name, IRecordLookup* lookup, CXError* error) noexcept;
  bool bStoreVariableIntoSource(const std::u16string& name, IRecordLookup* lookup, CXError* error) noexcept;
  // Copies by item lists (null: the names both have) between variables and
  // files' current records; the options as CopyRecord's.
  bool CopyRecordBetweenSources(CRecordObject& destination, CRecordObject& source,
                                const std::u16string* destinationList, const std::u16string* sourceList,
                                uint32_t options);
  bool CopyVariableIntoFileRecord(CRecordObject& record, const std::u16string& name,
                                  const std::u16string* destinationList, const std::u16string* sourceList,
                                  uint32_t options);
  bool CopyFileRecordIntoVariable(CRecordObject& record, const std::u16string& name,
                                  const std::u16string* destinationList, const std::u16string* sourceList,
                                  uint32_t options);
  // The named items (null or "*": every item) of the variable back to
  // their defaults; a variable without items has nothing to reset.
  bool ResetItemsOfVariable(CRecordObject& record, const std::u16string* items);
  bool ResetItemsOfSource(CRecordItemObject& item);
  // The variable's values as one text (options: kTextUnicode).
  bool GetRecordValueOfVariable(std::u16string* out, CRecordObject& record, const std::u16string& itemSeparator,
                                const std::u16string& elementSeparator, uint32_t options);
  // The item of the name of a record variable (one external reference),
  // the failure recorded as the context's.
  bool GetRecordItem(CRecordItemObject** out, CRecordObject& record, const std::u16string& name);
  // The value of an item of a record variable (element -1: the item, 1
  // to its dimension: an element), and its write.
  bool GetRecordItemValue(CTypedValue* out, CRecordItemObject& item, int32_t element);
  bool SetRecordItemValue(CRecordItemObject& item, int32_t element, const CTypedValue& value);
  // The same for the item's null properties (92 and 132).
  bool GetRecordItemProperty(CTypedValue* out, CRecordItemObject& item, int32_t element, int32_t property);
  bool SetRecordItemProperty(CRecordItemObject& item, int32_t element, int32_t property, const CTypedValue& value);
  // The variable copied into the file's current record, which is then
  // added with the add options.
  bool AddRecordFromVariable(const std::u16string& name, CRecordObject& record, uint32_t options, uint32_t extra);
  // The items of the variable's description as ListItems lists a file's
  // (71805 for a variable without items; ContextLists.cpp).
  bool ListItemsOfVariable(std::u16string* out, CRecordObject& record, uint32_t options);
  // The memos of record variables' items (ContextVariableMemos.cpp).
  // The file at the path (none: the memo emptied) into the object memo of
  // the variable's item, with the memo kind as AttachMemo takes it.
  bool AttachMemoOfVariable(CRecordItemObject& item, const std::u16string* path, uint32_t kind);
  // The memo into the file at the path, or the file it came from.
  bool ExtractMemoOfVariable(CRecordItemObject& item, const std::u16string* path);
  // The text kept with the memo of the variable's item.
  bool pszGetObjectText(std::u16string* out, CRecordItemObject& item);

  // Reindexing and the index check (ContextReindex.cpp), on a separate
  // data source of the file (at folder + "\" + physical name when both
  // are given); the file's own data source then becomes current. Options
  // above 0x1FFF fail with 72302, 0x1000 with any of 0x255 with 72360;
  // a density of 0 or above 100 stands for 80. The form with a result
  // gives the cause of a failure as a small code and reports it through
  // the result; so does the check, whose state is 0 (sound), 1 (faults
  // found) or 2 (failed), and which never starts the automatic handling.
  bool Reindex(const std::u16string& name, const std::u16string& physical, const std::u16string& folder,
               uint32_t options, CProgressGauge* gauge) {
    return ReindexWithDensity(name, physical, folder, options, gauge, kDefaultReindexDensity);
  }
  bool ReindexWithDensity(const std::u16string& name, const std::u16string& physical, const std::u16string& folder,
                          uint32_t options, CProgressGauge* gauge, uint32_t density);
  bool ReindexWithResult(int32_t* out, const std::u16string& name, const std::u16string& physical,
                         const std::u16string& folder, uint32_t options, CProgressGauge* gauge);
  bool CheckIndex(uint32_t* out, const std::u16string& name, uint32_t options, CProgressGauge* gauge);
  // With the flag the index check opens its file for writing first.
  void SetReopenOnCheck(bool reopen) noexcept { m_bReopenOnCheck = reopen; }
  static constexpr uint32_t kDefaultReindexDensity = 60;

  // Small questions about a file (ContextSourceQueries.cpp). Whether the
  // item is a composite key; the text of the file's filter as a heap text
  // (null: none); whether a filter was set on the file since the mark was
  // last cleared; the key item of its filter (null: none or a failure);
  // the current file's name (null: none). The first three catch every
  // failure themselves and answer false.
  bool bIsCompositeKeyItem(const std::u16string& file, const std::u16string& item, bool* out);
  bool pszGetFilterText(const std::u16string& file, char16_t** out);
  bool bTestFilterSet(const std::u16string& file, bool* out, bool clear);
  char16_t* pszGetFilterKeyItem(const std::u16string& file);
  char16_t* pszGetCurrentSourceName();
  // The current data source, null when there is none.
  CDataSource* currentSource() const noexcept { return m_core.pGetCurrentDataSource(); }
  // A source that closes takes its marks with it: a source opened later at
  // the same address starts without them.
  // A restored place brings back whether the buffer held a new record.
  void RestoreNewRecordMark(const CSavedPosition& saved);
  void ForgetSourceMarks(const CDataSource* source) noexcept {
    m_newRecords.erase(source);
    m_filterSetMarks.erase(source);
  }
  // The view or query result of the name (empty: the current source); a
  // plain data file raises 72119.
  CDataSource* pOpenQuerySource(const std::u16string& name);
  // The settings block and the last read's state back to their defaults.
  void ResetSettings() noexcept;
  // While the mode is not 0, a data file an operation finds missing is
  // made instead of the failure (off at the start).
  void SetAutoCreation(uint32_t value) noexcept { autoCreation = value; }

  // The numbered variables (ContextVariableAccess.cpp): the address of the
  // variable's cell in *out, false (and null) for a number that names
  // nothing here; after a write the caller lets the context apply it.
  // Neither starts a call nor records an error.
  bool pGetVariable(uint32_t number, void** out) noexcept;
  void VariableChanged(uint32_t number) noexcept;
  CContextVariables& Variables() noexcept { return m_variables; }
  // The text of variables 79 to 82 the link object keeps, null without one.
  CRefString* pLinkText(uint32_t number) const noexcept;

  // The machine's link object (answers the previous one).
  void* SetCallerLink(void* link) noexcept;
  void* pGetVMLink() const noexcept { return m_handling.callerLink; }
  // The object the program attached to the context (released with it).
  CAttachedObject& Attached() noexcept { return m_attached; }
  // The language's execution context errors are reported against.
  void* pGetExecContext() const noexcept;
  // The last release stores the execution context and deletes the context.
  uint32_t nRelease(void* execContext) noexcept;

  void AddRef() noexcept { m_refs.fetch_add(1); }
  uint32_t nRefs() const noexcept { return m_refs.load(); }
  // Answers the references left; the manager deletes the context at 0.
  uint32_t ReleaseRef() noexcept { return m_refs.fetch_sub(1) - 1; }

 private:
  // Whether the file (empty: the current one, 72117 without one) is to be
  // opened on the server of its connection entry: it has one and is not
  // open, or open as a server table.
  bool bUsesServerAccess(const CConnection* server, const std::u16string& name);
  CDataSource* pOpenLocalFile(const std::u16string& name, const std::u16string& password, uint32_t accessMode);
  // A server table opens on its server, which this engine does not reach.
  CDataSource* pOpenServerTable(const std::u16string& name);
  void OpenServerTables(const std::vector<SFileNameRecord>& records);
  // Whether the name stands for several files: "*", a group of the
  // analysis or a comma-separated list of its files.
  bool bIsNameList(const std::u16string& name) const noexcept;
  // The files of such a name with their connection entries: every file of
  // the analysis for "*", a group's members, or the list's names (70101
  // for a name the analysis does not have).
  std::vector<SFileNameRecord> CollectNameRecords(const std::u16string& name);
  // After a password error the call runs again on the password the
  // automatic handling recorded for the file, not on the one given.
  static void ForgetRefusedPassword(const CXError& error, std::u16string& password) noexcept;
  // The same for a failed open, which is told at level 2 when its file is
  // missing.
  static void NoteOpenFailure(CXError& error, std::u16string& password) noexcept;
  // One attempt of bOpenFile: one file, a group of the analysis or "*".
  bool bOpenNamedFiles(const std::u16string& name, const std::u16string& password, uint32_t accessMode);
  // Whether the file is open or its data file is on disk, an open query
  // or view being there; a name the engine does not know is not (raises
  // for no name without a current file).
  bool bFileExists(const std::u16string& name);
  // The steps of ModifyStructure for one file (ContextStructureChanges.cpp).
  bool ModifyOneFile(const std::u16string& name, uint32_t options, const std::u16string& password,
                     const std::u16string& folder, CProgressGauge* progress);
  bool ConvertFileIfNeeded(const std::u16string& name, uint32_t options, const std::u16string& password,
                           CFileDescription& analysis, const std::u16string& folder, CProgressGauge* progress);
  // A variable's items copied into the file's current record, or the other
  // way (CopyVariableIntoFileRecord, CopyFileRecordIntoVariable).
  void ReindexFile(const std::u16string& name, const std::u16string& physical, const std::u16string& folder,
                   uint32_t options, CProgressGauge* gauge, uint32_t density);
  void RefuseServerFile(const std::u16string& name);
  // A data source of the file of its own (one use for the caller), at the
  // path of the physical name in the folder when both are given.
  void CopyRecordsInto(CFileDataSource& target, const std::u16string& sourceName);
  CFileDataSource& SeparateSource(const std::u16string& name, const std::u16string& physical,
                                  const std::u16string& folder);
  bool bCopyWithFileRecord(CRecordObject& record, const std::u16string& name, const std::u16string* destinationList,
                           const std::u16string* sourceList, uint32_t options, bool intoFile);
  CEngineManager& m_manager;
  uint32_t m_number;
  uint32_t m_errorMode = 0;
  CContextVariables m_variables;
  uint32_t autoCreation = 0;
  CXError m_lastError;
  int32_t m_lastErrorNumber = 0;
  // The kinds of the last failure (1 after such an error; cleared at each
  // reset) and the tested flags (false until the program tests the kind).
  struct SKindStates {
    int32_t duplicateState = 0, integrityState = 0, lockState = 0;
    bool duplicateTested = true, integrityTested = true, lockTested = true, passwordTested = true;
  } m_kinds;
  // Where the last error of a kind to test happened, from the caller.
  struct SErrorLocation {
    std::u16string unhandledWhere, unhandledElement;
    int32_t unhandledLine = 0;
  } m_location;
  int32_t selectedIndex = -1;  // the error selected in the list, -1 the last failure
  void ClearKindStates() noexcept { m_kinds.duplicateState = m_kinds.integrityState = m_kinds.lockState = 0; }
  // Stores the name as the error's file unless it names one ("*" and ""
  // store nothing).
  static void AddFileToError(CXError& error, const std::u16string& name) noexcept;
  // Fills the location of the last error from the caller's position.
  void RecordErrorLocation() noexcept;
  // The frame of an operation on a file's records. Unless told the buffer
  // is kept, an operation that ends without an error leaves the buffer
  // holding the file's record (no longer a new one).
  template <class Work>
  bool bRecordCall(const std::u16string& name, int32_t need, Work&& work, bool keepsBuffer = false);
  template <class Check, class Work>
  bool bRecordCall(const std::u16string& name, int32_t need, Check&& check, Work&& work, bool keepsBuffer = false);
  template <class Work>
  bool bRecordViewCall(const std::u16string& name, Work&& work);
  template <class Check>
  bool bRunQuery(const std::u16string& query, bool errorAsResult, Check&& check);
  bool bQueryParameterCall(const std::u16string& query);
  // Looks up the view or query of the name (null: the current source): a
  // plain data file raises 72119. With an operation, the source runs it
  // (the base raises 72119 from it).
  bool bViewCall(const std::u16string* view, void (CDataSource::*operation)() = nullptr);
  template <class Work>
  bool bOnView(const std::u16string* view, Work&& work);
  static SConditionText SelectionOf(const CTypedValue& value);
  bool CreateViewWorker(const std::u16string& view, const std::u16string& source, const std::u16string* items,
                        const std::u16string* sortText, const SConditionText& selection, uint32_t options,
                        uint32_t recordsPerBlock);
  CQueryDataSource* CreateLocalView(const std::u16string& view, const std::u16string& source,
                                    const std::u16string* items);
  // An execution of a view noted in the engine's log of recent queries.
  void NoteViewRun(const std::u16string& view, const std::u16string& source, const SConditionText& selection);
  CDataSource* m_pFillErrorSource = nullptr;
  template <class Work>
  bool bSearchCall(CFileDataSource& source, uint32_t readType, bool active, Work&& work);
  template <class Locate, class Work>
  bool bItemCall(const std::u16string& name, Locate&& locate, Work&& work);
  bool bStateFlag(bool* out, const std::u16string& name, bool found);
  void BeginConnectionTransaction() const;
  void BeginContextTransaction(const char16_t* files);
  void CloseContextTransaction() noexcept;
  bool m_bTransactionOpen = false;
  std::optional<std::u16string> m_transactionFiles;
  bool m_bAutoLockMode = false;
  std::u16string m_stationName;
  std::u16string m_contextText;
  uint32_t m_manageDirectories = 1;
  bool m_bTriggersEnabled = true;
  bool m_bReopenOnCheck = false;
  // The lock mode of a reading operation's options (with the automatic
  // lock mode when it applies), and the lock of the record it found.
  uint32_t nReadLockMode(uint32_t options, bool automatic) const noexcept;
  static bool LockRecordRead(CFileDataSource& source, uint32_t mode, bool found);
  // One read of a walk along its key (none: in record order), locking the
  // record read in the lock mode.
  bool bBrowseRead(CFileDataSource& source, const std::u16string& key, uint32_t mode, uint32_t lockMode);
  bool bCreateFiles(const std::u16string& names, const std::u16string& password, uint32_t options,
                    uint32_t allowed, bool keepExisting);
  // The data source of one file, its file made anew and empty, with the
  // password (the options are the data file's to take).
  CDataSource* pCreateFile(const std::u16string& name, const std::u16string& password, uint32_t options);
  // Every file of the name (a list, a group, empty or "*": every file of
  // the analysis) made when missing; the last one's data source (null for
  // an empty list). With keepExisting, a file there that cannot be
  // written opens read only.
  CDataSource* pCreateIfAbsent(const std::u16string& names, const std::u16string& password, uint32_t options,
                               bool keepExisting);
  // One file made when missing, else opened: for writing when it can be;
  // with option 1 an existing file only takes the password.
  CDataSource* pCreateOrOpen(const std::u16string& name, const std::u16string& password, uint32_t options);
  bool DeclareWithMode(const std::u16string& name, const std::u16string& descriptionFile,
                       const std::u16string& path, const std::u16string& password, uint32_t mode);
  bool GetRecordCountOf(int64_t* out, const std::u16string& name, uint32_t selector);
  static int64_t llRecordCount(CFileDataSource& source, uint32_t selector);
  // The entries of the key item, or its duplicated ones, computed first
  // when the index has none; -1 in *out on failure.
  bool bCountKeyEntries(int64_t* out, const std::u16string& name, const std::u16string& item, bool duplicates);
  bool BrowseStartAtValue(BrowseIterator** iterator, const std::u16string& file, const std::u16string& key,
                          const CTypedValue* value, uint32_t options, bool forward);
  // Frees the iterator when the step did not find a record.
  static bool bKeepIterator(BrowseIterator** iterator, bool found) noexcept;
  // The file's data source of a record-variable operation (the current
  // file stays as it is).
  CFileDataSource& VariableSource(const std::u16string& name, int32_t need);
  bool bTransferVariable(const std::u16string& name, IRecordLookup* lookup, CXError* error, bool store) noexcept;
  template <class Work>
  bool bRecordItemCall(CRecordItemObject& item, int32_t element, Work&& work);
  CDataSource* pStateSource(const std::u16string& name);
  bool Move(const std::u16string& f, const std::u16string& k, uint32_t type, bool reading, uint32_t o) {
    return ReadStep(f, k, type, 1, reading, o);
  }
  static CFileDataSource& FileSource(CDataSource* source);
  // The view reads and writes the source's current record.
  static void BindCurrentRecord(CRecordView& view, const CFileDataSource& source) noexcept;
  static int64_t nTargetRecord(const CFileDataSource& source, int64_t record);
  // The file's active trigger of the operation code at the moment (1
  // before, 2 after), run with the trigger information in variables 26, 2
  // and 14 (ContextTriggerCalls.cpp). Only the before-trigger of a guarded
  // write gives its answer.
  void CallTrigger(CFileDataSource& source, uint16_t code, uint16_t moment, bool takeAnswer = false);
  void CallTriggerOf(const std::u16string& file, CDataSource* source, uint16_t code, uint16_t moment,
                     bool takeAnswer);
  // A write between the file's before and after triggers; the answer the
  // before-trigger leaves in variable 3 cancels it ('A') or makes it fail
  // ('E'). Without triggers (switched off, or a file never current) the
  // write runs alone.
  bool bGuardedWrite(CFileDataSource& source, uint16_t code, const std::function<bool()>& write);
  // Runs the trigger procedure of the name through the calling machine; a
  // text it returns becomes the answer in variable 3 when it is taken.
  bool bRunTriggerProcedure(const std::u16string& name, bool takeAnswer, CXError& error);
  bool bGuardedDelete(CFileDataSource& source, int64_t& record, uint32_t options = 0);
  friend class CTriggerCaller;
  // The status block of the last reading operation: the source's record,
  // found and out; without a source (a failure before one was had), no
  // record, not found and out.
  void UpdateStatus(const CFileDataSource* source) noexcept;
  // Records the source's state as the last one when the scope ends, however
  // the work in it ends.
  struct SStatusOnExit {
    CDatabaseContext& context;
    const CFileDataSource& source;
    ~SStatusOnExit() { context.UpdateStatus(&source); }
  };
  void FillFileInformation(const CFileDataSource& source);
  // The data sources whose record buffer was reset whole since their last
  // operation recorded a state.
  std::set<const CDataSource*> m_newRecords;
  // The data sources a filter was set on since their mark was cleared.
  std::set<const CDataSource*> m_filterSetMarks;

  CSavedPosition& SavedPosition(uint32_t table, int32_t handle);
  // The position saved with the mode's record images or not.
  std::shared_ptr<CSavedPosition> pSaveSourcePosition(CFileDataSource& source, const std::u16string& key,
                                                      uint32_t mode = 0) const;
  bool bRestoreSaved(int32_t handle, bool keep);
  bool bSavedRecord(int64_t* out, uint32_t table, int32_t handle);
  bool bSavedFileName(char16_t* buffer, uint32_t size, uint32_t table, int32_t handle);
  int32_t nCompareSavedPositions(uint32_t table, int32_t first, int32_t second);
  void ForgetPosition(int32_t handle) noexcept;
  // Gives a provider's bookmark of the place back when no other handle
  // shares it.
  static void FreeSavedPlace(CSavedPosition& saved);
  // The handle of the last position saved for each data source.
  std::map<const CDataSource*, int32_t> m_lastSavedPositions;

  CDataSource* m_pRepairedSource = nullptr;
  CAttachedObject m_attached;
  int64_t m_autoReindexLimit = 100000;
  // The caller error procedures run through while hostDepth > 0; the
  // guard against a second handling while one runs; the procedure run.
  struct SProcedureHosting {
    IExecContext* procedureHost = nullptr;
    uint32_t hostDepth = 0;
    bool handlingActive = false;
    std::u16string runningProcedure;
    void* callerLink = nullptr;
  } m_handling;
  void CallHandler(const SErrorHandler& handler) noexcept;
  // Whether a failure that names no file is handled: a connection lost
  // (73002, or 74000 naming its server and not reported through the
  // result) or a server's lock (74011).
  bool bHandledWithoutFile() const noexcept;
  void RunProcedure(const std::u16string& name) noexcept;
  void TakeProcedureAnswer(const std::u16string& name, CTypedValue& answer) noexcept;
  // The last state the context recorded: its file's, or out and not found.
  // Variables 27, 30 and 8.
  struct SLastState {
    int64_t record = -1;
    int32_t found = 0;
    int32_t out = 1;
  } m_lastState;
  void* m_pFallbackExecContext = nullptr;
  std::recursive_mutex m_csCall;
  std::atomic<uint32_t> m_refs{1};
  CEngineCore m_core;  // last member: built last, destroyed first
};

template <class Work>
uintptr_t CDatabaseContext::nRunFramed(const FramedCall& call, Work&& work, uintptr_t failure, bool* caught) {
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  m_pRepairedSource = nullptr;
  CaptureFlags flags = kCallAutoHandling | (call.noAutoHandling ? kCallNoAutoHandling : 0);
  uintptr_t result = failure;
  do {
    flags &= ~kCallCaught;
    try {
      if (call.beginCall) BeginCall();
      result = static_cast<uintptr_t>(work());
    } catch (const std::bad_alloc&) {
      CaptureMemoryError(flags, call.levelTwo, call.fileName);
    } catch (_CXErrorModule7& error) {
      CaptureEngineError(error.Error(), flags, call.levelTwo, call.fileName);
    } catch (...) {
      CaptureInternalError(flags, call.fileName);
    }
  } while (nStatus() == kErrorLevelClearFrame);
  if (caught) *caught = (flags & kCallCaught) != 0;
  if ((flags & (kCallCaught | kCallNoRepair)) && nStatus() != kErrorLevelNone) return failure;
  return result;
}

template <class Work>
bool CDatabaseContext::bRunFramed(const FramedCall& call, Work&& work) {
  bool caught = false;
  const uintptr_t done = nRunFramed(call, [&]() -> uintptr_t { return work() ? 1 : 0; }, 0, &caught);
  return caught ? nStatus() == kErrorLevelNone : done != 0;
}
