#pragma once
// The face a database context shows the other libraries: its first word
// points to the table of its 644 operations. Each operation takes the
// context and up to six words; the ones a position does not use are
// ignored. The machine and the engine's own language functions call it by
// position.
#include <cstddef>
#include <cstdint>

#include "common/errors/CXError.h"

struct IDatabaseContextFace;
using ContextOperation = uintptr_t (*)(IDatabaseContextFace* self, uintptr_t a1, uintptr_t a2, uintptr_t a3,
                                       uintptr_t a4, uintptr_t a5, uintptr_t a6);

inline constexpr size_t kContextOperationCount = 644;

// Positions the other libraries call by number.
enum ContextPosition : uint32_t {
  kOpGetInterfaceVersion = 0,
  kOpGetOldestCompatibleVersion = 1,
  kOpGetComponentNumber = 2,
  kOpReleaseNoCaller = 6,
  kOpGetCurrentSourceName = 9,
  kOpActivateFilter = 15,
  kOpAddRecord = 16,
  kOpSetAlias = 17,
  kOpCancelAlias = 18,
  kOpCancelSearch = 20,
  kOpReadNextBy = 22,
  kOpLockFile = 23,
  kOpLockRecord = 24,
  kOpChangeKey = 25,
  kOpChangeDirectory = 27,
  kOpCopyRecord = 30,
  kOpCreateFile = 31,
  kOpCreateIfAbsent = 32,
  kOpUnlockFile = 37,
  kOpUnlockRecord = 38,
  kOpLast = 39,
  kOpDeactivateFilter = 40,
  kOpWriteRecord = 42,
  kOpIsOut = 45,
  kOpGetErrorInfo = 49,
  kOpTestIntegrityError = 50,
  kOpTestPasswordError = 51,
  kOpCloseFiles = 57,
  kOpCloseAll = 58,
  kOpFileExists = 61,
  kOpFreeRecord = 77,
  kOpFreePosition = 78,
  kOpReadRecord = 89,
  kOpReadLast = 90,
  kOpReadPrevious = 91,
  kOpReadFirst = 92,
  kOpReadSearchBytesBackward = 93,
  kOpReadSearchBytesForward = 94,
  kOpReadNext = 95,
  kOpSetFileMode = 96,
  kOpModifyRecord = 97,
  kOpGetRecordCount = 98,
  kOpNavigateError = 46,
  kOpGetCurrentRecord = 99,
  kOpOpenFile = 101,
  kOpOpenAnalysis = 102,
  kOpSetPassword = 103,
  kOpGetPositionFraction = 104,
  kOpSetPositionFraction = 105,
  kOpPrevious = 107,
  kOpFirst = 108,
  kOpCrossRecord = 109,
  kOpResetRecord = 110,
  kOpSearchBytesBackward = 111,
  kOpSearchBytesForward = 112,
  kOpReadPreviousBy = 113,
  kOpRestorePosition = 118,
  kOpSavePosition = 119,
  kOpComputeStatistics = 120,
  kOpCountDuplicates = 123,
  kOpCountByKey = 124,
  kOpSubstituteDirectory = 126,
  kOpNext = 127,
  kOpDeleteRecord = 128,
  kOpIsFound = 130,
  kOpTestLockError = 142,
  kOpTestError70010 = 143,
  kOpRestoreLastPosition = 146,
  kOpAddRef = 151,
  kOpReadSearchBackward = 249,
  kOpReadSearchForward = 250,
  kOpSearchBackward = 251,
  kOpSearchForward = 252,
  kOpGetItemValue = 256,
  kOpSetItemValue = 255,
  kOpGetLastError = 265,
  kOpIsItemOfFile = 289,
  kOpClassifyName = 290,
  // A property of a name (a file): (name, property number, typed value
  // read or written, 0, 0, error object); 1 when done.
  kOpSetNameProperty = 291,
  kOpGetNameProperty = 292,
  // (error number) the program's error handling took an engine error:
  // the error counts as tested.
  kOpMarkErrorsTested = 294,
  kOpSetVMLink = 296,
  kOpSearchFirstDefault = 308,
  kOpReadSearchFirstDefault = 309,
  kOpReadSearchFirstOpt = 376,
  kOpSearchFirstOpt = 377,
  kOpGetExecContext = 383,
  kOpGetCore = 397,
  kOpGetContextNumber = 451,
  kOpSavePositionWithMode = 474,
  kOpIsDirectAccess = 521,
  kOpRelease = 562,
  kOpGetVMLink = 568,
  kOpGetItem = 618,
  // A record variable (the object, as the machine holds it) loaded from
  // or stored into the current record of the file of a name: (name,
  // object, error object).
  kOpCopyRecordFromSource = 613,
  kOpCopyRecordToSource = 614,
  kOpGetPositionFileName = 62,
  // The key item of a file's filter in force as a new heap text, freed
  // with position 10 (null while the filter is set aside or there is
  // none): (file, out text).
  kOpGetCurrentKeyName = 311,
  kOpRefreshFileInfo = 71,
  kOpGetPositionRecord = 100,
  kOpGetFileVersion = 132,
  kOpGetRecordCount16 = 140,
  kOpGetRecordCount32 = 141,
  kOpEnableTriggers = 180,
  kOpDestroyTriggers = 181,
  kOpFreeTransactionLocks = 183,
  kOpTransactionStart = 185,
  kOpTransactionEnd = 186,
  kOpTransactionCancel = 187,
  kOpEnableAutoLock = 190,
  kOpDisableAutoLock = 191,
  kOpSetTriggersEnabled = 194,
  kOpDisableTriggers = 196,
  kOpNoOperation = 197,
  kOpCreateIfAbsentEx = 222,
  kOpOpenAnalysisOnServer = 229,
  kOpDeleteRecordEx = 224,
  kOpSaveErrorState = 266,
  kOpRestoreErrorState = 267,
  kOpFreeErrorState = 268,
  kOpFreeBookmark = 283,
  kOpRestoreBookmark = 284,
  kOpSaveBookmark = 285,
  kOpGetBookmarkRecord = 286,
  kOpGetBookmarkFileName = 287,
  kOpCopyBookmark = 288,
  kOpComparePositions = 307,
  kOpCompareBookmarks = 347,
  kOpDescribeTrigger = 348,
  kOpDescribeTriggerWithResult = 349,
  kOpSetTriggersActive = 350,
  kOpDestroyTriggersWithResult = 351,
  kOpBookmarkHasSource = 581,
  kOpSaveRecord = 624,
  kOpCancelDeclaration = 19,
  kOpDeclare = 35,
  kOpDeclareEx = 481,
  kOpChangeName = 26,
  kOpReadMemo = 462,
  kOpSetMemoNumber = 12,
  kOpSendBinaryMemoText = 56,
  kOpSendBinaryMemoTextOfItemRef = 385,
  kOpReadMemoPart = 466,
  // The numbered variables: (number, out address) and, after a write,
  // (number).
  kOpGetVariable = 319,
  kOpVariableChanged = 320,
  kOpSetBinaryMemo = 21,
  // The items of a file as a new heap text, freed with position 10: (out
  // text, file name, options).
  kOpListItems = 87,
  // The keys of a file, the same way.
  kOpListKeys = 81,
};

// The nine values that describe a connection, handed by address to the
// positions that describe one (216 and 219); a null text is empty.
struct SConnectionValues {
  const char16_t* name = nullptr;
  const char16_t* user = nullptr;
  const char16_t* password = nullptr;
  const char16_t* server = nullptr;
  const char16_t* database = nullptr;
  const char16_t* provider = nullptr;
  uint32_t accessMode = 2;  // 1 read only, 2 the default, 3 read and write
  const char16_t* extended = nullptr;
  uint32_t options = 0;
};

// The list of items gives, with this option, each item's details after its
// name: "T" or "N", item type code, size, element count, caption.
inline constexpr uint32_t kListItemDetails = 0x80;

// The browses the loops walk a file with, beside the numbered table: the
// context keeps an iterator of its own in *iterator, which a start makes,
// the steps move and a step that finds nothing frees (null again). Each
// answers whether a record was read; after a false answer the context's
// last error tells a failure from the end of the walk.
struct BrowseIterator;
class CTypedValue;
struct SContextBrowseOperations {
  bool (*bStart)(IDatabaseContextFace* self, BrowseIterator** iterator, const char16_t* file, const char16_t* key,
                 bool fromLast, uint32_t options);
  bool (*bStartAtValue)(IDatabaseContextFace* self, BrowseIterator** iterator, const char16_t* file,
                        const char16_t* key, const CTypedValue* value, bool forward, uint32_t options);
  bool (*bStep)(IDatabaseContextFace* self, BrowseIterator** iterator, bool backward, uint32_t options);
  bool (*bSavePosition)(IDatabaseContextFace* self, BrowseIterator** iterator);
  bool (*bRestorePosition)(IDatabaseContextFace* self, BrowseIterator** iterator, uint32_t options);
  void (*Free)(IDatabaseContextFace* self, BrowseIterator** iterator);
  // The filter a walk under a condition or between bounds goes through:
  // the condition (null: none) and the bounds of the key item (null: an
  // open end) replace the file's filter; the name of the key to walk
  // (empty: record order) is copied into keyOut, of room characters with
  // the terminator. Removing takes the file's filter off.
  bool (*bFilterWalk)(IDatabaseContextFace* self, const char16_t* file, const char16_t* key,
                      const CTypedValue* lower, const CTypedValue* upper, const char16_t* condition, char16_t* keyOut,
                      size_t room);
  bool (*bRemoveFilter)(IDatabaseContextFace* self, const char16_t* file);
};

struct IDatabaseContextFace {
  const ContextOperation* pOperations;
  const SContextBrowseOperations* pBrowseOperations = nullptr;  // null: a context without browses
};

// Runs the operation at the position.
inline uintptr_t nCallContext(IDatabaseContextFace* face, uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0,
                              uintptr_t a3 = 0, uintptr_t a4 = 0, uintptr_t a5 = 0, uintptr_t a6 = 0) {
  return face->pOperations[position](face, a1, a2, a3, a4, a5, a6);
}

// Copies the context's last error, if any, into error (when given); false.
inline bool bTakeContextError(IDatabaseContextFace* face, CXError* error) noexcept {
  const auto* last = face ? reinterpret_cast<const CXError*>(nCallContext(face, kOpGetLastError)) : nullptr;
  if (error && last && last->bIsError()) error->CopyFrom(*last);
  return false;
}
