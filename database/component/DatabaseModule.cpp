#include "database/component/DatabaseModule.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"

namespace {

// Each error's message carries the error's own number; the number shown
// to the user is the published one where it differs.
const gstErrorDef kDatabaseErrors[] = {
    {kErrMoveFile, kErrMoveFile, kErrMoveFile, kErrorLevelError},
    {kErrCopyFile, kErrCopyFile, kErrCopyFile, kErrorLevelError},
    {kErrFullPath, kErrFullPath, kErrFullPath, kErrorLevelError},
    {kErrCreateFolder, kErrCreateFolder, kErrCreateFolder, kErrorLevelError},
    {kErrTempFileName, kErrTempFileName, kErrTempFileName, kErrorLevelError},
    {kErrDiskFreeSpace, kErrDiskFreeSpace, kErrDiskFreeSpace, kErrorLevelError},
    {kErrFileNotInAnalysis, kErrFileNotInAnalysis, kErrFileNotInAnalysis, kErrorLevelError},
    {kErrAnalysisUnreadable, kErrAnalysisUnreadable, kErrAnalysisUnreadable, kErrorLevelError},
    {kErrAnalysisVersion, kErrAnalysisVersion, kErrAnalysisVersion, kErrorLevelError},
    {kErrItemSize, kErrItemSize, kErrItemSize, kErrorLevelError},
    {kErrGenerationLower, kErrGenerationLower, 70227, kErrorLevelError},
    {kErrFirstNameDiffers, kErrFirstNameDiffers, 70225, kErrorLevelError},
    {kErrSecondNameDiffers, kErrSecondNameDiffers, 70226, kErrorLevelError},
    {kErrMemory, kErrMemory, kErrMemory, kErrorLevelError},
    {kErrConnectionInternal, kErrConnectionInternal, kErrConnectionInternal, kErrorLevelError},
    {kErrThreadStart, kErrThreadStart, kErrThreadStart, kErrorLevelError},
    {kErrNoCollation, kErrNoCollation, kErrNoCollation, kErrorLevelError},
    {kErrConnectionFailed, kErrConnectionFailed, kErrConnectionFailed, kErrorLevelError},
    {kErrConnectionNoReport, kErrConnectionNoReport, kErrConnectionNoReport, kErrorLevelError},
};

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {kErrMoveFile, u"The file %1 could not be moved to %2."},
    {kErrCopyFile, u"The file %1 could not be copied to %2."},
    {kErrFullPath, u"The full path of %1 could not be formed."},
    {kErrCreateFolder, u"The folder %1 could not be created."},
    {kErrTempFileName, u"No temporary file could be created in %1."},
    {kErrDiskFreeSpace, u"The free space of the disk of %1 could not be read."},
    {kErrFileNotInAnalysis, u"The analysis does not describe the file %1."},
    {kErrAnalysisUnreadable, u"The analysis %1 cannot be read: it is damaged or is not an analysis."},
    {kErrAnalysisVersion, u"The analysis %1 has version %2!u!, which this engine cannot read."},
    {kErrItemSize, u"The size %1!d! is not valid for an item."},
    {kErrGenerationLower, u"The description is older than the structure of the data file."},
    {kErrFirstNameDiffers, u"The description belongs to another file (its first identification differs)."},
    {kErrSecondNameDiffers, u"The description belongs to another file (its second identification differs)."},
    {kErrMemory, u"##MemoryException##"},
    {kErrConnectionInternal, u"Internal error of the connection through %1."},
    {kErrThreadStart, u"A worker thread of the database engine could not be started."},
    {kErrNoCollation, u"No collation is available for a Unicode key."},
    {kErrConnectionFailed, u"The access through %1 failed (error %2!d!): %3"},
    {kErrConnectionNoReport, u"The access through %1 failed without saying why."},
};

}  // namespace

extern const ModuleInfo gstModuleInfo = {
    kDatabaseErrors, sizeof(kDatabaseErrors) / sizeof(kDatabaseErrors[0]), kDatabaseComponentNumber,
    u"kp200nd.dll", u"20.0.1.0", bLookUpDatabaseMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* DatabaseModuleInfo() noexcept { return &gstModuleInfo; }

const CMessageTable& DatabaseMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpDatabaseMessage(MessageLookup* request) noexcept { return DatabaseMessageTable().Search(request); }
