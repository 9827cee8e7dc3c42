#pragma once
// Errors of the local file engine: the internal identifiers raised by the
// data file, the info items that carry the file and the record concerned,
// and the end-of-file signal of a record number outside the file.
#include <cstdint>
#include <string>

#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"

class CStreamProxy;

enum LocalFileError : uint32_t {
  kErrFeatureLevelNewer = 70401,   // a file written by a newer engine
  kErrUserWordMinor = 70409,       // the user word of a file below minor version 10
  kErrFreeChain = 70413,           // a broken free chain, or a slot that could not be allocated
  kErrFeatureLevelOlder = 70414,   // feature level below 5 or minor version below 3
  kErrDescriptionChecksum = 70404, // the description block's checksum differs
  kErrDescriptionDiffers = 72109,  // the file's description is not the one expected
  kErrWrongPassword = 70407,       // the password does not open the protected file
  kErrForeignIndexFile = 72105,    // (index path, data path) the index file belongs to another data file
  kErrForeignFullTextFile = 72128, // (full-text path, data path) the same for the full-text file
  kErrForeignMemoFile = 72103,     // (memo path, data path) the same for the memo file
  kErrIndexFileMissing = 71504,    // (index path, data path) the index file or its folder is not there
  kErrFullTextFileMissing = 71509, // (full-text path, data path) the same for the full-text file
  kErrMemoFileMissing = 71406,     // (memo path, data path) the same for the memo file
  kErrCrossDeleted = 70402,        // (path, record) a deleted record cannot be crossed out
  kErrConcurrentChange = 70408,    // (file, items, source) the record changed on disk since it was read
  kErrUnknownTriggerOperation = 72603,  // (operation name)
  kErrUnknownTriggerProcedure = 72604,  // (procedure name)
  kErrUnsupportedOperation = 72327,    // an operation the kind of physical file does not offer
  kErrNoChangeCounter = 72322,         // the kind keeps no change counter
  kErrNoStructureChange = 72201,       // the kind cannot change its structure
  kErrNoHeaderQuery = 72106,           // (name) the kind cannot answer header queries
  kErrIndexVersion = 71501,            // (path) an index version this engine cannot read
  kErrDamagedIndexHeader = 71502,      // (path) build unfinished, checksum, interrupted change, key roots
  kErrKeyLengthDiffers = 71503,        // (index path, data path) a key's tree holds keys of another length
  kErrBinaryKeyLengthDiffers = 71505,  // (index path, data path) the same for a binary string key
  kErrReindexRunning = 71506,          // (path, file) another reindex of the file is running
  kErrMissingKeyEntry = 71604,         // (path) the key entry to remove is not in its page
  kErrNotAKey = 71027,                 // (item, source) statistics asked of an item that is no key
  kErrDuplicateKey = 70907,            // (item) a second record with the value of a unique key
  kErrRecordLocked = 70909,            // (path) the record or the file is locked by another
  kErrLinkOwnerMissing = 70901,        // (minimum, maximum, owner file, owner item, member file, member item)
  kErrLinkedRecordsLeft = 70903,       // (1, owner file, owner item, member file, member item)
  kErrLinkCardinality = 70904,         // (minimum, maximum, owner file, owner item, member file, member item)
  kErrLinkPassFailed = 70908,          // (source) a link pass failed otherwise than by an engine error
  kErrLinkRefuses = 70910,             // (file, item, member file, member item) linked records forbid the change
  kErrMemoryBudget = 71909,            // a memory file's allocation would pass the cache budget
  kErrTreeTooDeep = 70203,             // (path) an index tree cannot grow deeper
  kErrFileTooLarge = 70601,        // the file would pass 2 GB without the large-file flag
  kErrLargeFileFlag = 70602,       // a file block marked large
  kErrMemoVersion = 71402,         // (path) a memo file version this engine cannot read
  kErrMemoSourceTooLarge = 71401,  // (path, -1) a memo's device file of 4 GiB or more
  kErrMemoSourceShort = 71403,     // (path, expected, obtained) a memo's device file read short
  kErrMemoNoStoredName = 71405,    // a memo written out without a path and without a stored name
  kErrOlderFormat = 1023,          // (path) a data file of the older format, added to its header refusal
  kLinkPassMessage = 630,          // (512) put in front of an engine error raised by a link pass
  kErrDamagedHeader = kErrFileHeader,  // a header block, counters block or size outside the file
};

// A record number outside the file, or the end of a browse; data sources
// turn it into their out-of-file state.
struct CXException_EOF {};

// The internal error of the local file engine with the data file's path
// (also the insert of the messages that show it).
[[noreturn]] void RaiseDataFileError(uint32_t code, const std::u16string& path);
// The same with the record concerned.
[[noreturn]] void RaiseRecordError(uint32_t code, const std::u16string& path, int64_t recordNumber);
// A failed read or write of the stream: its own error, with the path.
[[noreturn]] void RaiseStreamError(CStreamProxy& stream, const std::u16string& path);
