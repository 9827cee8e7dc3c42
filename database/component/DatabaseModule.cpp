/*
 * Describes the database library's errors to the common error system. One table gives each error
 * its own number, a message number, a published number and a level; the other gives each message
 * number its text. The two meet only through the value of MessageOf, so a new error needs a row in
 * the first table and a text under the same message number in the second. gstModuleInfo carries
 * the error table and the look-up function, and the look-up searches the table that
 * DatabaseMessageTable builds from the texts at its first use.
 */
#include "database/component/DatabaseModule.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"
#include "database/engine/EngineErrors.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

// Each error's message carries the error's own number; the number shown
// to the user is the published one where it differs.
const gstErrorDef kDatabaseErrors[] = {
    {kErrMoveFile, MessageOf(kErrMoveFile), kErrMoveFile, kErrorLevelError},
    {kErrCopyFile, MessageOf(kErrCopyFile), kErrCopyFile, kErrorLevelError},
    {kErrFullPath, MessageOf(kErrFullPath), kErrFullPath, kErrorLevelError},
    {kErrCreateFolder, MessageOf(kErrCreateFolder), kErrCreateFolder, kErrorLevelError},
    {kErrTempFileName, MessageOf(kErrTempFileName), kErrTempFileName, kErrorLevelError},
    {kErrDiskFreeSpace, MessageOf(kErrDiskFreeSpace), kErrDiskFreeSpace, kErrorLevelError},
    {kErrUnknownFileInList, MessageOf(kErrUnknownFileInList), kErrUnknownFileInList, kErrorLevelError},
    {kErrFileNotInAnalysis, MessageOf(kErrFileNotInAnalysis), kErrFileNotInAnalysis, kErrorLevelError},
    {kErrAnalysisUnreadable, MessageOf(kErrAnalysisUnreadable), kErrAnalysisUnreadable, kErrorLevelError},
    {kErrAnalysisVersion, MessageOf(kErrAnalysisVersion), kErrAnalysisVersion, kErrorLevelError},
    {kErrFileHeader, MessageOf(kErrFileHeader), kErrFileHeader, kErrorLevelError},
    {kErrFeatureLevelNewer, MessageOf(kErrFeatureLevelNewer), 70300, kErrorLevelError},
    {kErrDescriptionChecksum, MessageOf(kErrDescriptionChecksum), 70301, kErrorLevelError},
    {kErrWrongPassword, MessageOf(kErrWrongPassword), 70022, kErrorLevelError},
    {kErrUserWordMinor, MessageOf(kErrUserWordMinor), 70401, kErrorLevelError},
    {kErrFreeChain, MessageOf(kErrFreeChain), 70303, kErrorLevelError},
    {kErrFeatureLevelOlder, MessageOf(kErrFeatureLevelOlder), 70300, kErrorLevelError},
    {kErrFileTooLarge, MessageOf(kErrFileTooLarge), 70231, kErrorLevelError},
    {kErrLargeFileFlag, MessageOf(kErrLargeFileFlag), 70201, kErrorLevelError},
    {kErrDescriptionDiffers, MessageOf(kErrDescriptionDiffers), 70016, kErrorLevelError},
    {kErrUnsupportedOperation, MessageOf(kErrUnsupportedOperation), 70401, kErrorLevelError},
    {kErrIndexVersion, MessageOf(kErrIndexVersion), 70046, kErrorLevelError},
    {kErrDamagedIndexHeader, MessageOf(kErrDamagedIndexHeader), 70052, kErrorLevelError},
    {kErrNoChangeCounter, MessageOf(kErrNoChangeCounter), 70407, kErrorLevelError},
    {kErrNoStructureChange, MessageOf(kErrNoStructureChange), 70224, kErrorLevelError},
    {kErrNoHeaderQuery, MessageOf(kErrNoHeaderQuery), 70550, kErrorLevelError},
    {kErrUnknownTriggerOperation, MessageOf(kErrUnknownTriggerOperation), 70180, kErrorLevelError},
    {kErrUnknownTriggerProcedure, MessageOf(kErrUnknownTriggerProcedure), 70180, kErrorLevelError},
    {kErrCompositeWrite, MessageOf(kErrCompositeWrite), kErrCompositeWrite, kErrorLevelError},
    {kErrWholeArray, MessageOf(kErrWholeArray), kErrWholeArray, kErrorLevelError},
    {kErrElementIndex, MessageOf(kErrElementIndex), kErrElementIndex, kErrorLevelError},
    {kErrItemSize, MessageOf(kErrItemSize), kErrItemSize, kErrorLevelError},
    {kErrItemNotInUse, MessageOf(kErrItemNotInUse), kErrItemNotInUse, kErrorLevelError},
    {kErrItemDisabled, MessageOf(kErrItemDisabled), kErrItemDisabled, kErrorLevelError},
    {kErrConverter, MessageOf(kErrConverter), kErrConverter, kErrorLevelError},
    {kErrBrokenMemoChain, MessageOf(kErrBrokenMemoChain), kErrBrokenMemoChain, kErrorLevelError},
    {kErrRecordSizes, MessageOf(kErrRecordSizes), kErrRecordSizes, kErrorLevelError},
    {kErrGenerationLower, MessageOf(kErrGenerationLower), 70227, kErrorLevelError},
    {kErrFirstNameDiffers, MessageOf(kErrFirstNameDiffers), 70225, kErrorLevelError},
    {kErrSecondNameDiffers, MessageOf(kErrSecondNameDiffers), 70226, kErrorLevelError},
    {kErrNoDiskSpace, MessageOf(kErrNoDiskSpace), kErrNoDiskSpace, kErrorLevelError},
    {kErrMemory, MessageOf(kErrMemory), kErrMemory, kErrorLevelError},
    {kErrNoTempFolder, MessageOf(kErrNoTempFolder), kErrNoTempFolder, kErrorLevelError},
    {kErrRunFile, MessageOf(kErrRunFile), kErrRunFile, kErrorLevelError},
    {kErrConnectionInternal, MessageOf(kErrConnectionInternal), kErrConnectionInternal, kErrorLevelError},
    {kErrThreadStart, MessageOf(kErrThreadStart), kErrThreadStart, kErrorLevelError},
    {kErrNoCollation, MessageOf(kErrNoCollation), kErrNoCollation, kErrorLevelError},
    {kErrConnectionFailed, MessageOf(kErrConnectionFailed), kErrConnectionFailed, kErrorLevelError},
    // Provider error kinds 1 to 7.
    {kErrConnectionFailed + 1, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 1, kErrorLevelError},
    {kErrConnectionFailed + 2, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 2, kErrorLevelError},
    {kErrConnectionFailed + 3, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 3, kErrorLevelError},
    {kErrConnectionFailed + 4, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 4, kErrorLevelError},
    {kErrConnectionFailed + 5, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 5, kErrorLevelError},
    {kErrConnectionFailed + 6, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 6, kErrorLevelError},
    {kErrConnectionFailed + 7, MessageOf(kErrConnectionFailed), kErrConnectionFailed + 7, kErrorLevelError},
    {kErrConnectionNoReport, MessageOf(kErrConnectionNoReport), kErrConnectionNoReport, kErrorLevelError},
    {kErrConnectionKind8, MessageOf(kErrConnectionFailed), kErrConnectionKind8, kErrorLevelError},
    {kErrConnectionKind10, MessageOf(kErrConnectionFailed), kErrConnectionKind10, kErrorLevelError},
    {kErrDeclaredNameInUse, MessageOf(kErrDeclaredNameInUse), 70238, kErrorLevelError},
    {kErrDeclaredNameTaken, MessageOf(kErrDeclaredNameTaken), kErrDeclaredNameTaken, kErrorLevelError},
    {kErrNoDescriptionSource, MessageOf(kErrNoDescriptionSource), kErrNoDescriptionSource, kErrorLevelError},
    {kErrNameIsQuery, MessageOf(kErrNameIsQuery), kErrNameIsQuery, kErrorLevelError},
    {kErrAnalysisHasName, MessageOf(kErrAnalysisHasName), kErrAnalysisHasName, kErrorLevelError},
    {kErrNoDescription, MessageOf(kErrNoDescription), kErrNoDescription, kErrorLevelError},
    {kErrDescriptionHeader, MessageOf(kErrDescriptionHeader), kErrDescriptionHeader, kErrorLevelError},
    {kErrNotATableKind, MessageOf(kErrNotATableKind), kErrNotATableKind, kErrorLevelError},
    {kErrStructureDiffers, MessageOf(kErrStructureDiffers), kErrStructureDiffers, kErrorLevelError},
    {kErrNoCurrentSource, MessageOf(kErrNoCurrentSource), kErrNoCurrentSource, kErrorLevelError},
    {kErrEmptyLogicalName, MessageOf(kErrEmptyLogicalName), kErrEmptyLogicalName, kErrorLevelError},
    {kErrNotOpenable, MessageOf(kErrNotOpenable), kErrNotOpenable, kErrorLevelError},
    {kErrOptionOutsideMask, MessageOf(kErrOptionOutsideMask), kErrOptionOutsideMask, kErrorLevelError},
    {kErrUntested70010, MessageOf(kErrUntested70010), 70802, kErrorLevelError},
    {kErrUntestedIntegrity, MessageOf(kErrUntestedIntegrity), 70801, kErrorLevelError},
    {kErrUntestedLock, MessageOf(kErrUntestedLock), 70800, kErrorLevelError},
    {kErrUntestedPassword, MessageOf(kErrUntestedPassword), 70803, kErrorLevelError},
    {kErrInternalFailure, MessageOf(kErrInternalFailure), kErrInternalFailure, kErrorLevelError},
    {kErrContextNumbers, MessageOf(kErrContextNumbers), kErrContextNumbers, kErrorLevelError},
    {kErrHandleKind, MessageOf(kErrHandleKind), kErrHandleKind, kErrorLevelError},
    {kErrConnectionOpen, MessageOf(kErrConnectionOpen), kErrConnectionOpen, kErrorLevelError},
    {kErrNoServerAddress, MessageOf(kErrNoServerAddress), kErrNoServerAddress, kErrorLevelError},
};

// In ascending message number order, as the table's search needs: the
// messages of the 7xxxx errors first (numbers below 28000), then the
// messages that share their error's number.
constexpr WideMessageText kTexts[] = {
    {MessageOf(kErrUnknownFileInList), u"The analysis has no file named %1."},
    {MessageOf(kErrDeclaredNameInUse), u"The declared file %1 is in use: its declaration cannot be cancelled."},
    {MessageOf(kErrDeclaredNameTaken), u"The name %1 is already the name of a declared file."},
    {MessageOf(kErrNoDescriptionSource), u"Nothing describes the file %1: it is neither declared, nor open, nor in an analysis."},
    {MessageOf(kErrNameIsQuery), u"The name %1 is already the name of a query result or a view."},
    {MessageOf(kErrAnalysisHasName), u"The name %1 is already the name of a file of the analysis."},
    {MessageOf(kErrNoDescription), u"The file %1 is neither declared nor described by an analysis."},
    {MessageOf(kErrFileNotInAnalysis), u"The analysis does not describe the file %1."},
    {MessageOf(kErrDescriptionHeader), u"The description of %1 cannot be read from %2 (%3)."},
    {MessageOf(kErrAnalysisUnreadable), u"The analysis %1 cannot be read: it is damaged or is not an analysis."},
    {MessageOf(kErrAnalysisVersion), u"The analysis %1 has version %2!u!, which this engine cannot read."},
    {MessageOf(kErrFileHeader), u"The file %1 is not of the kind expected or its header is damaged."},
    {MessageOf(kErrFeatureLevelNewer), u"The data file was written by a newer version of the engine."},
    {MessageOf(kErrDescriptionChecksum), u"The description stored in the data file is damaged."},
    {MessageOf(kErrWrongPassword), u"The password does not open the data file %1."},
    {MessageOf(kErrUserWordMinor), u"The data file is too old to keep a user word."},
    {MessageOf(kErrFreeChain), u"The chain of free records of the data file is broken."},
    {MessageOf(kErrFeatureLevelOlder), u"The data file was written by a version of the engine too old to be read."},
    {MessageOf(kErrFileTooLarge), u"The data file would pass 2 GB, which its description does not allow."},
    {MessageOf(kErrLargeFileFlag), u"The file is marked as larger than 2 GB and cannot be opened."},
    {MessageOf(kErrCompositeWrite), u"The item %2 of the file %1 is a composite key: it cannot be written."},
    {MessageOf(kErrWholeArray), u"The item %2 of the file %1 is an array: name one of its elements."},
    {MessageOf(kErrElementIndex), u"The element %1!d! does not exist in the item %3 of the file %2."},
    {MessageOf(kErrItemSize), u"The size %1!d! is not valid for an item."},
    {MessageOf(kErrItemNotInUse), u"The item is no longer in use: its file was closed."},
    {MessageOf(kErrItemDisabled), u"The item %1 of the file %2 cannot be used."},
    {MessageOf(kErrConverter), u"The value of the item %1 could not be converted."},
    {MessageOf(kErrBrokenMemoChain), u"The memo file %1 is damaged: a memo continues without its first block."},
    {MessageOf(kErrIndexVersion), u"The index file %1 has a version this engine cannot read."},
    {MessageOf(kErrDamagedIndexHeader), u"The index file %1 is damaged or was left in the middle of a change."},
    {MessageOf(kErrNoHeaderQuery), u"The header of %1 cannot be queried for this kind of file."},
    {MessageOf(kErrNotATableKind), u"%1 cannot be opened as a table."},
    {MessageOf(kErrDescriptionDiffers), u"The description of the data file differs from the one expected:"},
    {MessageOf(kErrNoCurrentSource), u"No file is current: name the file."},
    {MessageOf(kErrEmptyLogicalName), u"A file name is needed."},
    {MessageOf(kErrRecordSizes), u"Two record images of different sizes cannot be copied."},
    {MessageOf(kErrStructureDiffers), u"The structure of the file %1 differs from that of the data file %2:"},
    {MessageOf(kErrNoStructureChange), u"This kind of file cannot change its structure."},
    {MessageOf(kErrGenerationLower), u"The description is older than the structure of the data file."},
    {MessageOf(kErrFirstNameDiffers), u"The description belongs to another file (its first identification differs)."},
    {MessageOf(kErrSecondNameDiffers), u"The description belongs to another file (its second identification differs)."},
    {MessageOf(kErrOptionOutsideMask), u"A value given to the operation is not one it accepts."},
    {MessageOf(kErrUntested70010), u"%1The error of the previous database call was not tested."},
    {MessageOf(kErrUntestedIntegrity), u"%1The integrity error of the previous database call was not tested."},
    {MessageOf(kErrUntestedLock), u"%1The lock error of the previous database call was not tested."},
    {MessageOf(kErrUntestedPassword), u"%1The password error of the previous database call was not tested."},
    {MessageOf(kErrNoDiskSpace), u"The folder %1 has not enough free space for the sort."},
    {MessageOf(kErrMemory), u"##MemoryException##"},
    {MessageOf(kErrNoTempFolder), u"No temporary folder is available for the sort."},
    {MessageOf(kErrRunFile), u"A temporary file of the sort could not be written."},
    {MessageOf(kErrNoChangeCounter), u"This kind of file keeps no change counter."},
    {MessageOf(kErrInternalFailure), u"##InternalError##"},
    {MessageOf(kErrUnsupportedOperation), u"This kind of file does not offer the operation."},
    {MessageOf(kErrContextNumbers), u"No number is left for a new database context."},
    {MessageOf(kErrConnectionInternal), u"Internal error of the connection through %1."},
    {MessageOf(kErrThreadStart), u"A worker thread of the database engine could not be started."},
    {MessageOf(kErrNoCollation), u"No collation is available for a Unicode key."},
    {MessageOf(kErrHandleKind), u"An engine object was asked by a handle that does not name one of its kind."},
    {MessageOf(kErrUnknownTriggerOperation), u"%1 is not the name of a record operation that can carry a trigger."},
    {MessageOf(kErrUnknownTriggerProcedure), u"The trigger procedure %1 cannot be found or failed."},
    {MessageOf(kErrConnectionFailed), u"The access through %1 failed (error %2!d!): %3"},
    {MessageOf(kErrConnectionNoReport), u"The access through %1 failed without saying why."},
    {MessageOf(kErrConnectionOpen), u"The connection %1 is already open."},
    {MessageOf(kErrNoServerAddress), u"The connection %1 names no server."},
    {MessageOf(kErrNotOpenable), u"The file %1 cannot be opened: its description forbids it."},
    {MessageOf(kErrMoveFile), u"The file %1 could not be moved to %2."},
    {MessageOf(kErrCopyFile), u"The file %1 could not be copied to %2."},
    {MessageOf(kErrFullPath), u"The full path of %1 could not be formed."},
    {MessageOf(kErrCreateFolder), u"The folder %1 could not be created."},
    {MessageOf(kErrTempFileName), u"No temporary file could be created in %1."},
    {MessageOf(kErrDiskFreeSpace), u"The free space of the disk of %1 could not be read."},
};

}  // namespace

// A const object at namespace scope is private to its source file unless it is declared extern, so
// the word is needed here although the object is also defined. The error table itself stays
// private and is reached through the pointer stored here. Its count is computed from the array, so
// adding a row needs no second change. The published numbers are not unique: 70300 stands for both
// kErrFeatureLevelNewer and kErrFeatureLevelOlder, and 70401 for both kErrUserWordMinor and
// kErrUnsupportedOperation, so a published number cannot be turned back into one error.
extern const ModuleInfo gstModuleInfo = {
    kDatabaseErrors, sizeof(kDatabaseErrors) / sizeof(kDatabaseErrors[0]), kDatabaseComponentNumber,
    u"kp200nd.dll", u"20.0.1.0", bLookUpDatabaseMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

// The address is that of a static object: it is never null, is the same at each call and must not
// be freed. A reader of the rows has to take the message number from the row and not work it out
// from the error's number. The row for kErrConnectionFailed + 3, for example, has that sum as its
// own and its published number but carries the message of kErrConnectionFailed; the rows for the
// other provider kinds, kErrConnectionKind8 and kErrConnectionKind10 share that text too.
const ModuleInfo* DatabaseModuleInfo() noexcept { return &gstModuleInfo; }

// Nothing is built until the first call, and later calls return the same table. If several threads
// arrive together, the language lets one of them build while the others wait, so no lock is needed
// here. The function is noexcept, so an exception during the building, such as a failed
// allocation, ends the program instead of reaching the caller.
const CMessageTable& DatabaseMessageTable() noexcept {
  // The position of a text follows its message number, not the error table: kErrMoveFile is the
  // first error row, yet its text is the sixth from the end. When adding a text, place it by the
  // value MessageOf gives for its error, since a text out of order can be missed by the search
  // even though it is present.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  // The table is made from bytes, so it has to come second. Statics are destroyed in the reverse
  // order of their construction, so at exit the table goes before the bytes, which keeps them
  // valid for as long as the table could refer to them. For the same reason bytes must stay
  // static: a plain local vector would be gone after the first return, while the table lives on.
  static const CMessageTable table(bytes);
  return table;
}

// The result is that of the search, passed on unchanged, and the first look-up also pays for
// building the table. Inserts in the texts are numbered by argument, not by place in the sentence.
// For kErrElementIndex, %1 is the element, %2 the file and %3 the item; kErrCompositeWrite takes
// the file first and the item second, kErrItemDisabled the reverse. Code that raises an error must
// pass its arguments in the order of its text, with a number where the insert ends in !d! or !u!.
// In the untested-call texts %1 touches the next word, so it must bring its own separator.
bool bLookUpDatabaseMessage(MessageLookup* request) noexcept { return DatabaseMessageTable().Search(request); }
