#pragma once
// CDataFile: the data file (".fic") of a local table: its header (common
// header, file block, enciphered header block and description block, the
// counters block and the default record) and its record slots by number,
// with the chain of free slots threaded through the deleted records, the
// counts by state and the automatic identifiers. Callers hold the local
// file's lock; failures are raised as engine errors.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "database/foundation/EngineFileStream.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IdentificationNames.h"
#include "platform/Files.h"

class CBinaryStream;
class CFileDescription;
class CProgressGauge;
class CItemDescription;
class CRecordBuffer;

// What a record operation is asked to do beyond itself: with a write mode
// above 1 the file is flushed after each write.
struct SAccessContext {
  uint32_t writeMode = 1;
};

// Record states.
enum : uint32_t {
  kStateActive = 1,
  kStateCrossedOut = 2,
  kStateDeleted = 4,
};

// The state byte of a slot.
enum : uint8_t {
  kRecordFlagDeleted = 0x80,
  kRecordFlagCrossedOut = 0x40,
  kRecordFlagHeld = 0x20,
  kRecordFlagInIndexes = 0x10,  // set while the record's keys are in the indexes
};

// Modes of AccessHeaderStamps.
enum : uint32_t {
  kStampsRead = 0,
  kStampsWrite = 1,
  kStampsExchange = 2,  // written, the previous values answered
};

// Options of Recount and Compact.
enum : uint32_t {
  kRepairCompact = 0x1,       // compact after the recount (cleared by a held record)
  kRepairDropBroken = 0x10,   // trailing inconsistent slots cut, others freed
  kRepairMemos = 0x40,        // the memo chains of the records checked (the owner's kept hook)
};

// What the owner of the records does during a recount or a compaction:
// with each active or crossed-out record kept (its memos checked) and each
// record moved (its memos stamped with its new number); either may be
// empty.
struct SRepairHooks {
  std::function<void(int64_t)> kept;
  std::function<void(int64_t)> moved;
};

// Write flags of AddRecord and AssignAutoId.
enum : uint32_t {
  kWriteKeepIdentifier = 0x100,
  kWriteForceIdentifier = 0x200,
  kWriteTakeIdentifier = 0x400,
  kWriteNoDuplicateCheck = 0x8000,  // unique keys take any value
  kWriteKeepStamp = 1u << 28,  // delete: the counter and time the buffer carries
  kWriteKeepCounter = 1u << 29,
};

inline constexpr uint32_t kRecordKeySize = 16;

class CDataFile {
 public:
  // Takes one use of the description (or none).
  explicit CDataFile(CFileDescription* description = nullptr);
  ~CDataFile();
  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  // A new file at the path (replacing one there) with the header of the
  // description, its records keyed by the record key.
  void Create(const std::u16string& path, const uint8_t recordKey[kRecordKeySize]);
  // An existing file; with a description set, the file's must match it.
  // With the check asked, a protected file refuses a key that is not its
  // own (70407).
  void Open(const std::u16string& path, bool readOnly, const uint8_t* recordKey = nullptr, bool check = false);
  void Close() noexcept;
  const std::u16string& Path() const noexcept { return m_path; }
  // The names of the file block: the description's at creation, the
  // file's once read.
  const SIdentificationNames& IdentificationNames() const noexcept { return m_names; }
  CEngineFileStream& Stream() noexcept { return m_stream; }
  // The turn of this object among the writers of the file, taken for a
  // whole record write so that no other program changes the counters, the
  // free chain or the keys in between; after a wait, a turn another writer
  // keeps is refused with 70909. Nested turns count.
  void BeginWriteTurn();
  void EndWriteTurn() noexcept;

  // Header.
  void ReadHeader(int64_t* position);
  void WriteHeader(int64_t* position);
  // The header of the open file written again for its current description
  // and properties; when the new description block does not fit before the
  // records, every record moves up behind it. Creation flags also give the
  // description a new file identity.
  void RewriteHeader(const uint32_t* creationFlags);
  void SetDescription(CFileDescription* description);
  CFileDescription* pGetDescription() const noexcept { return m_description; }
  bool bCheckPassword(const uint8_t candidate[kRecordKeySize]) const noexcept;
  const uint8_t* pRecordKey() const noexcept { return m_recordKey; }
  bool bIsProtected() const noexcept;
  uint32_t nGetVersion() const noexcept { return m_header.version; }
  uint32_t GetFeatureLevel() const noexcept;
  uint32_t GetStructureGeneration() const noexcept { return m_header.generation; }
  void SetStructureGeneration(uint32_t generation) noexcept { m_header.generation = generation; }
  // The structure generations at which the index file was last rebuilt
  // and the memo file last rewritten (0 in a new file); a change writes
  // the header block.
  uint32_t nIndexRebuildGeneration() const noexcept { return m_header.indexGeneration; }
  uint32_t nMemoRewriteGeneration() const noexcept { return m_header.memoGeneration; }
  void WriteRebuildGenerations(uint32_t index, uint32_t memo);
  uint32_t nGetUserWord() const noexcept { return m_userWord; }
  void SetUserWord(uint32_t value);
  void EmptyFile();

  // The reindex progress byte of the file block; a change writes the
  // whole block. While the byte is set its writer holds the reindex lock
  // byte of the file: a byte left set by a process that died reindexing
  // reads as 0, and a byte another live process holds cannot be set here
  // (71506).
  uint8_t nReadReindexProgress();
  void WriteReindexProgress(uint8_t progress);

  // While the file is open this object is one of its users, in this
  // process or another, through a shared lock on the use byte of a second
  // handle. Taking the file for sole use fails while another handle uses
  // it, with system error 32 at error level 2; while it is held, every
  // other open of the file fails with 32 too. Giving it back makes this
  // object a user again.
  void TakeSoleUse();
  void EndSoleUse() noexcept;
  // Whether a data file object anywhere holds the use byte of the file at
  // the path (a file that cannot be opened has none).
  static bool bHasUsers(const std::u16string& path) noexcept;
  // Takes the use byte of the data file at the path for sole use through
  // a handle of its own, which the caller closes to give it back: the
  // file then opens nowhere, under whatever name it comes to have. An
  // invalid handle when the file cannot be opened or is in use.
  static platform::FileHandle HoldSoleUse(const std::u16string& path) noexcept;
  // The refusal of a file that others use: system error 32 at error
  // level 2, with the path.
  [[noreturn]] static void RaiseInUse(const std::u16string& path);

  // Counters.
  const SCounters& Counters() const noexcept { return m_counters; }
  void ResetCounters() noexcept;
  // The counters of the other file, with the last automatic identifier one
  // below the value; written at once.
  void CopyCounters(const CDataFile& other, int64_t value);
  void WriteCounters(const SAccessContext* context);
  // The last automatic identifier handed out, written at once.
  void SetLastAutoId(int64_t value);
  // The counters written with the write counter going on from the value.
  void ContinueWriteCounter(uint32_t value);
  void RereadCounters();
  int64_t nGetCountersPosition() const noexcept { return m_countersPosition; }
  int64_t nGetDataStart() const noexcept { return m_dataStart; }
  uint32_t nGetSlotSize() const noexcept { return m_slotSize; }
  void SetLargeFile(bool large) noexcept { m_largeFile = large; }

  // Record numbers and slots.
  int64_t nSlotOffset(int64_t recordNumber) const noexcept;
  int64_t nRecordNumber(int64_t offset) const noexcept;
  bool bSlotInFile(int64_t recordNumber, int64_t fileLength) const noexcept;
  // The record into the buffer (a new one of the description when none is
  // given; the caller then owns it). CXException_EOF for a number below 1
  // or a slot past the end of the file.
  CRecordBuffer* ReadRecord(const SAccessContext& context, int64_t recordNumber, CRecordBuffer* buffer);
  void AddRecord(const SAccessContext& context, CRecordBuffer& buffer, uint32_t flags);
  // Reads record n when its slot is in the file; else appends free slots up
  // to it and writes a new record there. Answers whether one was created.
  bool WriteRecordAt(const SAccessContext& context, int64_t recordNumber, const CItemDescription* autoIdItem,
                     CRecordBuffer& buffer, uint32_t flags);
  void ReactivateRecord(const SAccessContext& context, uint8_t oldState, CRecordBuffer& buffer);
  void DeleteRecord(const SAccessContext& context, CRecordBuffer& buffer);
  void CrossOutRecord(const SAccessContext& context, CRecordBuffer& buffer);
  void RestoreRecord(const SAccessContext& context, CRecordBuffer& buffer);
  void PurgeCrossedOut(const SAccessContext& context);
  bool bIsActive(int64_t recordNumber);
  uint32_t nRecordState(int64_t recordNumber);
  int64_t nNearestActive(int64_t recordNumber);
  // While a scan holds one, records and their states are read through a
  // forward read-ahead view of the file, in blocks of whole slots up to
  // 256 KB; none is put in place when fewer than two slots fit in a block
  // or the view does not open. The scan must not write the records.
  class CReadAheadScan {
   public:
    explicit CReadAheadScan(CDataFile& file);
    ~CReadAheadScan();
    CReadAheadScan(const CReadAheadScan&) = delete;
    CReadAheadScan& operator=(const CReadAheadScan&) = delete;
    bool bInPlace() const noexcept { return m_view != nullptr; }

   private:
    CDataFile& m_file;
    std::unique_ptr<CReadAheadFileStream> m_view;
  };
  // The block size of a read-ahead over slots of that size (0: none).
  static uint32_t nReadAheadSize(uint32_t slotSize) noexcept;

  // The number of record slots the file holds, free ones included.
  int64_t nSlotCount();
  void CheckFreeChain();
  // The write counter, time and state byte of a record's slot (see the
  // modes); nothing happens when neither a counter nor a time is given.
  void AccessHeaderStamps(int64_t recordNumber, uint16_t* counter, uint32_t* time, uint8_t* state, uint32_t mode);
  // The write counter and time of the source's slot put into this file's
  // slot of the same number (not flushed: a copy being made).
  void CopyHeaderStamps(CDataFile& source, int64_t recordNumber);
  // The free slots of the source made this file's: the file grows to the
  // source's slot count, each slot free there takes its header and link,
  // and the chain head and the deleted count are the source's.
  void CopyFreeChain(const SAccessContext& context, CDataFile& source);

  // Maintenance: the counters and the free chain rebuilt from the slots,
  // inconsistent slots repaired; the active records moved down into the
  // holes and the file cut after the last one. The hooks are told of the
  // records kept (with kRepairMemos) and moved.
  void Recount(const SAccessContext& context, CProgressGauge* gauge, uint32_t* options, double weight,
               const SRepairHooks& hooks);
  void Compact(const SAccessContext& context, CProgressGauge* gauge, uint32_t options, double weight,
               const SRepairHooks& hooks);
  // The record's image written back over its slot as it stands.
  void RewriteSlot(const SAccessContext& context, const CRecordBuffer& buffer) {
    WriteSlot(context, buffer, m_slotSize);
  }
  void TruncateAfter(int64_t recordNumber);
  // One step of a compaction driven by the caller: an active record n is
  // read in place; otherwise the highest active record above n (searched
  // down from the top cursor) is moved into n and read there. False when
  // no record is left for n. The caller ends the pass with TruncateAfter,
  // which also drops the free chain the moves went through.
  bool FillFromTop(const SAccessContext& context, CRecordBuffer& buffer, int64_t recordNumber, int64_t* top,
                   int64_t* movedFrom, bool* moved);

  // Automatic identifiers and their range.
  int64_t nNextAutoId();
  void AssignAutoId(const CItemDescription& item, CRecordBuffer& buffer, uint32_t flags);
  void RaiseAutoId(const CItemDescription& item, const CRecordBuffer& buffer);
  void SetIdentifierRange(int64_t first, int64_t last, int64_t reservation);
  int64_t nRangeFirst() const noexcept { return m_rangeFirst; }
  int64_t nRangeLast() const noexcept { return m_rangeLast; }
  // The last identifier handed out by reservations.
  int64_t nReservation() const noexcept { return m_reservation; }

 private:
  // The password check value of a record key (bCheckPassword compares it).
  void PasswordCheckOf(const uint8_t key[kRecordKeySize], uint8_t out[kRecordKeySize]) const noexcept;
  uint32_t nComputeSlotSize() const noexcept;
  uint32_t nPlainPrefix() const noexcept;
  void WriteSlot(const SAccessContext& context, const CRecordBuffer& buffer, uint32_t length);
  void WriteAt(int64_t position, const void* bytes, uint32_t length);
  void ReadAt(int64_t position, void* bytes, uint32_t length, CStreamProxy* through = nullptr);
  CStreamProxy& RecordStream() noexcept { return m_readAhead ? static_cast<CStreamProxy&>(*m_readAhead) : m_stream; }
  void Flush(const SAccessContext* context);
  uint8_t nReadStateByte(int64_t recordNumber);
  int64_t nReadLink(int64_t recordNumber);
  int64_t nAllocateSlot(uint16_t* counter, uint32_t* time);
  void UnlinkFreeSlot(const SAccessContext& context, int64_t recordNumber);
  void ExtendBy(const SAccessContext& context, int64_t slots);
  void ReadIdentifierRange();
  void MoveRecord(const SAccessContext& context, int64_t from, int64_t to);
  void BuildEncodedDescription(int64_t headerPosition, CBinaryStream& encoded);
  void WriteHeaderBlock(int64_t headerPosition);
  void WriteCommonBlocks(int64_t position);
  void WriteDefaultRecord(int64_t headerPosition);
  void MoveRecordsUp(int64_t newDataStart);
  [[noreturn]] void RaiseDamaged() const;
  // Whether the file starts with the marker of the older data file format:
  // "*" or "R", "0" or "1", two bytes, "!".
  bool bHasOlderFormatMarker(int64_t position) noexcept;
  // Opens the second handle and takes the use byte shared; a file held
  // for sole use elsewhere, or exchanged under the opens, is refused with 32.
  void JoinUsers();
  bool bReachesOneFile() const noexcept;
  void LeaveUsers() noexcept;

  CEngineFileStream m_stream;
  CReadAheadFileStream* m_readAhead = nullptr;  // of the scan under way
  // Open: the counted slots must all be in the file; a writer drops the
  // slots past them.
  void CheckSlotCount();
  void DropUncountedSlots();
  bool m_reindexHeld = false;
  int32_t m_writeTurns = 0;
  platform::FileHandle m_useHandle = platform::kInvalidFileHandle;  // holds the use byte
  std::u16string m_path;
  SIdentificationNames m_names;
  CFileDescription* m_description = nullptr;
  SHeaderBlock m_header;
  uint8_t m_passwordCheck[kRecordKeySize] = {};
  uint8_t m_recordKey[kRecordKeySize] = {};
  uint32_t m_userWord = 0;
  int64_t m_countersPosition = -1;
  SCounters m_counters;
  bool m_countersChanged = false;
  int64_t m_dataStart = -1;
  uint32_t m_slotSize = 0;
  bool m_largeFile = false;
  int64_t m_rangeFirst = 0;
  int64_t m_rangeLast = 0;
  int64_t m_reservation = 0;
};

// A write turn of a data file, ended on every path.
class CWriteTurn {
 public:
  explicit CWriteTurn(CDataFile& file) : m_file(file) { m_file.BeginWriteTurn(); }
  ~CWriteTurn() { m_file.EndWriteTurn(); }
  CWriteTurn(const CWriteTurn&) = delete;
  CWriteTurn& operator=(const CWriteTurn&) = delete;

 private:
  CDataFile& m_file;
};
