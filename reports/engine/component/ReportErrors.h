#pragma once
// The report component's errors: numbers of module 21, each tied by the
// component's error table to a message of its message table and to the
// level it gives the error object.
#include <cstdint>

#include "common/component/MessageTable.h"

class CXError;
struct ModuleInfo;

namespace reports {

inline constexpr uint32_t kReportComponent = 21;

enum ReportError : uint32_t {
  kErrDrawBlockFailed = 210003,
  kErrOperationNotAvailable = 210006,
  kErrBlockNotFound = 210011,
  kErrBlockDuringPageBlock = 210012,
  kErrAlreadyPrinting = 210015,
  kErrPropertyOfOneKind = 210017,
  kErrLeftWithoutBlock = 210019,
  kErrNegativeTop = 210021,
  kErrNoCurrentReport = 210025,
  kErrReportBusy = 210038,
  kErrPropertyNotAvailable = 210039,
  kErrNoPrintJob = 210040,
  kErrPageHeaderTooTall = 210044,
  kErrPageHeaderInProgress = 210046,
  kErrNoFillerBlock = 210051,
  kErrFillerTooTall = 210052,
  kErrReportMarked = 210055,
  kErrPropertyOfSubReport = 210061,
  kErrPropertyOfLinkedControl = 210062,
  kErrNoCurrentDefinition = 210064,
  kErrSourceControlNotFound = 210065,
  kErrControlNameUsed = 210066,
  kErrControlNotFound = 210074,
  kErrPropertyOfDualText = 210075,
  kErrVersionTooOld = 210076,
  kErrDescriptionDamaged = 210077,
  kErrDescriptionEmpty = 210078,
  kErrVersionTooNew = 210081,
  kErrNoColumn = 210082,
  kErrSizeText = 210089,
  kErrNextColumn = 210093,
  kErrNoCompositeReport = 210095,
  kErrSubReportNotFound = 210096,
  kErrSubReportKind = 210099,
  kErrPrintingUnavailable = 210100,
  kErrSourceNotOpened = 210101,
  kErrChainNotConsistent = 210107,
  kErrChainNotOpen = 210110,
  kErrGroupEntryName = 210112,
  kErrGroupEntryNumber = 210113,
  kErrGroupEntryBeyond = 210114,
  kErrWindowPrintRefused = 210117,
  kErrNoDestination = 210118,
  kErrDestinationRefused = 210119,
};

const ModuleInfo* ReportModuleInfo() noexcept;
const CMessageTable& ReportMessageTable() noexcept;
// Sets the error with its texts (each %1, %2 ... of the message); nothing
// without an error object.
void RaiseReportError(CXError* error, uint32_t number, const char16_t* first = nullptr,
                      const char16_t* second = nullptr, const char16_t* third = nullptr) noexcept;
// The number of records of the error table.
uint32_t nReportErrorCount() noexcept;

}  // namespace reports
