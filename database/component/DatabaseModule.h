#pragma once
// The database engine's identity for its error objects (module 7), the
// numbers of the errors it records and the message table their texts come
// from.
#include <cstdint>

#include "common/component/MessageTable.h"

struct ModuleInfo;
struct MessageLookup;

inline constexpr uint32_t kDatabaseComponentNumber = 7;

// Errors of the engine, by identifier.
enum DatabaseError : uint32_t {
  kErrMoveFile = 28124,             // (source, destination)
  kErrCopyFile = 28125,             // (source, destination)
  kErrFullPath = 28131,             // (path)
  kErrCreateFolder = 28132,         // (folder)
  kErrTempFileName = 28134,         // (folder)
  kErrDiskFreeSpace = 28138,        // (path)
  kErrUnknownFileInList = 70101,    // (file name)
  kErrFileNotInAnalysis = 70117,    // (file name)
  kErrAnalysisUnreadable = 70130,   // (path)
  kErrAnalysisVersion = 70131,      // (path, version)
  kErrFileHeader = 70132,           // (path)
  kErrRecordSizes = 72133,          // copy between record images of different sizes
  kErrGenerationLower = 72202,
  kErrFirstNameDiffers = 72203,
  kErrSecondNameDiffers = 72204,
  kErrNoDiskSpace = 72318,          // (folder)
  kErrMemory = 72319,
  kErrProcedureNotFound = 72320,    // (name) an error procedure to bind that the program does not have
  kErrRunFile = 72321,              // a run of a sort could not be written
  kErrEscapePressed = 72323,        // the user stopped a long walk with Escape
  kErrConnectionInternal = 72336,   // (provider)
  kErrThreadStart = 72340,
  kErrNoCollation = 72353,
  kErrConnectionFailed = 72801,     // (provider, code, text)
  kErrConnectionNoReport = 72810,   // (provider)
  kErrConnectionKind8 = 72815,      // (provider, code, text)
  kErrConnectionKind10 = 72816,     // (provider, code, text)
  kErrCompositeWrite = 71007,       // (file name, item)
  kErrWholeArray = 71010,           // (file name, item)
  kErrElementIndex = 71013,         // (index, file name, item)
  kErrItemSize = 71014,             // (size)
  kErrItemNotInUse = 71024,
  kErrItemDisabled = 71036,         // (item, file name)
  kErrConverter = 71051,            // (item)
  kErrNotKeyBytes = 71049,          // (file name, item) a composite key given a value that holds no bytes
  kErrValueNotConverted = 71002,    // (file name, item) a value written that does not convert to the item's type
  kErrBrokenMemoChain = 71404,      // (memo file)
  kErrItemNameBlank = 71016,        // (name) an item name empty or with blanks around it
  kErrItemNotInFile = 71905,        // (item, file name) a listed item the file does not have
  kErrAllWithNames = 72301,         // "*" listed with other names
  kErrListLengths = 72306,          // (count, count) two item lists of different lengths
  kErrAutoIdListed = 72311,         // (file name, item) an automatic identifier listed
  kErrItemListSyntax = 72315,       // (position, text)
  kErrNoCommonItem = 72317,         // (file name, file name)
  kErrNoTempFolder = 72399,         // no temporary folder for the runs of a sort
};

// The message of an error: message numbers are 16-bit, so the errors of
// 70000 and above keep theirs 60000 lower; the others share their number.
constexpr uint32_t MessageOf(uint32_t error) noexcept { return error >= 65535 ? error - 60000 : error; }

const ModuleInfo* DatabaseModuleInfo() noexcept;
const CMessageTable& DatabaseMessageTable() noexcept;
bool bLookUpDatabaseMessage(MessageLookup* request) noexcept;
