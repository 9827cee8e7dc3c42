/*
 * Holds the component's texts and error table and publishes both through one ModuleInfo record.
 * The error table leads from an error number to a message number, and bLookUpPclMessage searches
 * the table built from kTexts. The driver passes the record to its error objects together with an
 * error number. Out of memory is set by message number instead, as it has no row in the error
 * table.
 */
#include "pcl/component/PclMessages.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"

namespace {

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {kMsgPrintingStopped, u"The printer stopped the print job."},
    {kMsgPrinterNotReady, u"The printer is not ready."},
    {kMsgPageTooComplex, u"The page is too complex for the printer."},
    {kMsgUnknownPrinterModel, u"The printer model %1 is not known."},
    {kMsgNoPortOpen, u"No printer port is open to write to (%1)."},
    {kMsgPageBitmapFailed, u"The page bitmap could not be created."},
    {kMsgNoPageSetup, u"The page has not been set up."},
    {kMsgBarcodeFailed, u"The barcode could not be painted."},
    {kMsgNoBarcodeGate, u"The barcode component cannot be reached."},
    {kMsgNoMemory, u"Not enough memory."},
    {kMsgInfraredOpenFailed, u"The infrared printer port could not be opened."},
    {kMsgNoInfraredDevice, u"No infrared printer was found in range."},
    {kMsgInfraredConnectFailed, u"The infrared printer %1 (device %2!u!) did not accept the connection."},
    {kMsgTcpOpenFailed, u"The network printer %1 could not be reached."},
    {kMsgReadFailed, u"Reading from the printer port %1 failed."},
    {kMsgWriteFailed, u"Writing to the printer port %1 failed."},
};

// Rows follow the order of PclError, so a row's index equals its error number. Index 3, for
// example, is the unknown printer model with message 3872, whose %1 takes the model name.
const gstErrorDef kPclErrors[] = {
    {kErrorPrintingStopped, kMsgPrintingStopped, kErrorPrintingStopped, kErrorLevelError},
    {kErrorPrinterNotReady, kMsgPrinterNotReady, kErrorPrinterNotReady, kErrorLevelError},
    {kErrorPageTooComplex, kMsgPageTooComplex, kErrorPageTooComplex, kErrorLevelError},
    {kErrorUnknownPrinterModel, kMsgUnknownPrinterModel, kErrorUnknownPrinterModel, kErrorLevelError},
    {kErrorNoPortOpen, kMsgNoPortOpen, kErrorNoPortOpen, kErrorLevelError},
    {kErrorPageBitmapFailed, kMsgPageBitmapFailed, kErrorPageBitmapFailed, kErrorLevelError},
    {kErrorNoPageSetup, kMsgNoPageSetup, kErrorNoPageSetup, kErrorLevelError},
    {kErrorBarcodeFailed, kMsgBarcodeFailed, kErrorBarcodeFailed, kErrorLevelError},
    {kErrorNoBarcodeGate, kMsgNoBarcodeGate, kErrorNoBarcodeGate, kErrorLevelError},
};

}  // namespace

const CMessageTable& PclMessageTable() noexcept {
  // Both statics are built on the first call. The bytes stand before the table because it is
  // constructed from them, and they are destroyed after it.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpPclMessage(MessageLookup* request) noexcept { return PclMessageTable().Search(request); }

// Without extern a const object at namespace scope would be local to this source file. The error
// count is computed from the array, so a new row needs no change here.
extern const ModuleInfo gstModuleInfo = {
    kPclErrors, sizeof(kPclErrors) / sizeof(kPclErrors[0]), kPclComponentNumber, u"kp200pcl.dll",
    u"20.0.1.0", bLookUpPclMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* PclModuleInfo() noexcept { return &gstModuleInfo; }

void SetPclOutOfMemory(CXError* error) noexcept {
  constexpr uint32_t kOutOfMemorySystemError = 14;
  // The message number goes in directly, without an error number. The error object must not be
  // null.
  error->SetResourceError(PclModuleInfo(), kMsgNoMemory);
  error->SetSystemError(kOutOfMemorySystemError);
}
