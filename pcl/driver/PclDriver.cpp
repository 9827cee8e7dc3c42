/*
 * Takes a print from page set-up to pages through the printer kit. SetupPage chooses the printer
 * model and builds the kit's services and print context; OpenPort opens a port through those
 * services and starts a job on the context; NewPage ends the current page and begins the next. The
 * calls must come in that order, as each needs objects made by the one before. Kit results are
 * translated into m_error, which GetError hands out.
 */
#include "pcl/driver/PclDriver.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string_view>

#include "pcl/component/PclMessages.h"
#include "pcl/driver/PclPrintDocument.h"
#include "pcl/driver/PclSettings.h"
#include "pcl/driver/PrinterModels.h"
#include "pcl/kit/PclSystemServices.h"
#include "pcl/kit/PrintContext.h"
#include "pcl/kit/PrinterJob.h"

namespace {

// One value for the whole process: creating a driver sets it back to the universal type, and a
// page set-up in any driver can change it.
std::atomic<int32_t> gPrinterType{kUniversalPclType};

// The kit's results that carry a message of their own.
enum : int32_t {
  kKitPrinterNotReady = 6,
  kKitPrintingStopped = 21,
  kKitPageTooComplex = 26,
  kKitModeWarning = -1,
};

// The print context's fixed arguments.
constexpr uint32_t kContextArguments[] = {0, 0, 2, 1};

const char16_t* ModelName(const PageSetupRecord& record) noexcept {
  return reinterpret_cast<const char16_t*>(uintptr_t(record.words[kSetupModelName]));
}

}  // namespace

int32_t nCurrentPrinterType() noexcept { return gPrinterType; }

CPclDriver* CPclDriver::pCreate() noexcept {
  CPclSettings* settings = new (std::nothrow) CPclSettings;
  if (!settings) return nullptr;
  CPclDriver* driver = new (std::nothrow) CPclDriver(settings);
  // The driver's destructor releases the settings, so without a driver they must be released here.
  if (!driver) settings->Release();
  return driver;
}

CPclDriver::CPclDriver(CPclSettings* settings) noexcept : m_settings(settings), m_error(PclModuleInfo()) {
  gPrinterType = kUniversalPclType;
}

CPclDriver::~CPclDriver() {
  // The page is ended while the job, context and services it may need still exist.
  if (m_job) EndPage();
  DestroyKitObjects();
  m_settings->Release();
}

uint32_t CPclDriver::nComponentNumber() noexcept { return kPclComponentNumber; }

uint32_t CPclDriver::Destroy() noexcept {
  Delete(1);
  return 0;
}

void CPclDriver::Delete(uint32_t free) noexcept {
  if (free) {
    delete this;
  } else {
    // Runs the destructor only and leaves the memory to the caller.
    this->~CPclDriver();
  }
}

void CPclDriver::DestroyKitObjects() noexcept {
  // The job is built on the context and the context on the services, so they go in reverse order.
  // The null pointers let a second call do nothing.
  delete m_job;
  m_job = nullptr;
  delete m_context;
  m_context = nullptr;
  delete m_services;
  m_services = nullptr;
}

int32_t CPclDriver::nMapKitResult(int32_t result) noexcept {
  switch (result) {
    case kKitIoError:
      // The error object stays as it is; a reset would wipe whatever was already recorded in it.
      break;
    case kKitNoMemory:
      SetPclOutOfMemory(&m_error);
      break;
    case kKitPrinterNotReady:
      m_error.Reset();
      m_error.SetError(PclModuleInfo(), kErrorPrinterNotReady);
      break;
    case kKitPrintingStopped:
      m_error.Reset();
      m_error.SetError(PclModuleInfo(), kErrorPrintingStopped);
      break;
    case kKitPageTooComplex:
      m_error.Reset();
      m_error.SetError(PclModuleInfo(), kErrorPageTooComplex);
      break;
    default:
      // Results without a message of their own, warnings included, clear the old error. The result
      // is still returned, and callers judge it by its sign.
      m_error.Reset();
      break;
  }
  return result;
}

bool CPclDriver::bKitObjectBuilt(const void* object, int32_t constructorResult) noexcept {
  if (!object) {
    SetPclOutOfMemory(&m_error);
    return false;
  }
  // Negative results are warnings and count as built: -1 passes, while 6 fails with the
  // printer-not-ready error.
  return constructorResult == 0 || nMapKitResult(constructorResult) <= 0;
}

bool CPclDriver::bChoosePrinterModel(const PageSetupRecord& record) noexcept {
  const char16_t* name = ModelName(record);
  if (!name || !*name) {
    // Without a model name the universal type applies. An unknown name fails below and leaves the
    // type as it was.
    gPrinterType = kUniversalPclType;
    m_modelMode = 0;
    return true;
  }
  m_modelMode = 1;
  const int32_t type = nFindPrinterType(name);
  if (type < 0) {
    m_error.SetError(PclModuleInfo(), kErrorUnknownPrinterModel, name);
    return false;
  }
  gPrinterType = type;
  return true;
}

uint32_t CPclDriver::SetupPage(PageSetupRecord* record) noexcept {
  if (!record || record->words[kSetupVersion] < kPageSetupVersion) return 0;
  if (m_setupDone && std::memcmp(record, &m_setupCopy, sizeof(m_setupCopy)) == 0) return 1;
  // Cleared before any step that can fail, so after a failure the same record is processed again
  // and not taken as done.
  m_setupDone = false;
  // Copied before FillSetupRecord overwrites the record, so the comparison above is made against
  // the caller's request.
  m_setupCopy = *record;
  if (!bChoosePrinterModel(*record)) return 0;
  const uint32_t paperSize = nKitPaperSize(*record);
  // This also deletes a running job, so OpenPort must be called again after a new set-up.
  DestroyKitObjects();
  m_services = new (std::nothrow) CPclSystemServices(&m_error);
  if (!bKitObjectBuilt(m_services, m_services ? m_services->nConstructorResult() : 0)) return 0;
  const uint32_t* fixed = kContextArguments;
  m_context = new (std::nothrow)
      CPrintContext(m_services, 0, 0, paperSize, fixed[0], fixed[1], fixed[2], fixed[3]);
  if (!bKitObjectBuilt(m_context, m_context ? m_context->nConstructorResult() : 0)) return 0;
  m_context->nSelectPrinterType(gPrinterType);
  const int32_t mode = m_context->nSelectPrintMode(fixed[0], fixed[1], fixed[2], fixed[3]);
  // Only a positive result fails; the warning -1 passes without touching the error object.
  if (mode != 0 && mode != kKitModeWarning && nMapKitResult(mode) > 0) return 0;
  FillSetupRecord(record);
  m_setupDone = true;
  return 1;
}

void CPclDriver::FillSetupRecord(PageSetupRecord* record) const noexcept {
  const uint32_t height = nMicrometres(m_context->fPhysicalPageHeight());
  const uint32_t width = nMicrometres(m_context->fPhysicalPageWidth());
  const uint32_t top = nMicrometres(m_context->fPrintableStartY());
  const uint32_t left = nMicrometres(m_context->fPrintableStartX());
  const uint32_t printableHeight = nMicrometres(m_context->fPrintableHeight());
  const uint32_t printableWidth = nMicrometres(m_context->fPrintableWidth());
  uint32_t* words = record->words;
  words[kSetupSize] = kPageSetupSize;
  words[kSetupVersion] = kPageSetupVersion;
  words[2] = 1;
  words[3] = 0;
  // Each measure follows a word 1 that says it is given.
  for (uint32_t word = 4; word < kSetupPaperGiven; word += 2) words[word] = 1;
  words[kSetupPageHeight] = height;
  words[kSetupPageWidth] = width;
  words[kSetupTopMargin] = top;
  // The kit gives no bottom or right margin, so they are what remains. A page of 279400 with
  // 254000 printable and a top margin of 12700 leaves 12700 at the bottom.
  words[kSetupBottomMargin] = height - printableHeight - top;
  words[kSetupLeftMargin] = left;
  words[kSetupRightMargin] = width - printableWidth - left;
  words[kSetupPaperGiven] = 0;
  // Keeps the upper 16 bits and clears the paper code below them: 0x00010009 becomes 0x00010000.
  words[kSetupPaperCode] &= 0xFFFF0000u;
}

uint32_t CPclDriver::OpenPort(const char16_t* portName) noexcept {
  m_cancelled = false;
  if (!m_services || !m_context) {
    SetPclOutOfMemory(&m_error);
    return 0;
  }
  // A job still running ends on the port it was started on.
  delete m_job;
  // Set to null before the port is opened, so that after a failure NewPage finds no job and
  // answers 0.
  m_job = nullptr;
  if (!m_services->OpenPort(portName)) return 0;
  m_job = new (std::nothrow) CPrinterJob(m_context);
  if (!m_job) {
    SetPclOutOfMemory(&m_error);
    return 0;
  }
  const int32_t result = m_job->nConstructorResult();
  return result == 0 || nMapKitResult(result) <= 0 ? 1 : 0;
}

uint32_t CPclDriver::NewPage() noexcept {
  if (!m_job || !EndPage()) return 0;
  const int32_t result = m_job->nNewPage();
  // Zero and warnings succeed; a positive result is translated into the error object and fails.
  return result == 0 || nMapKitResult(result) < 0 ? 1 : 0;
}

uint32_t CPclDriver::Cancel() noexcept {
  // Only sets a flag, which the next OpenPort clears.
  m_cancelled = true;
  return 1;
}

CXError* CPclDriver::GetError() noexcept {
  // An error already recorded is kept; the missing set-up is reported only when there is none. The
  // returned object belongs to the driver and ends with it.
  if (!m_setupDone && !m_error.bIsError()) m_error.SetError(PclModuleInfo(), kErrorNoPageSetup);
  return &m_error;
}

uint32_t CPclDriver::ListPrinters(CRefString* text) noexcept {
  if (text) ListPrinterModels(text);
  return 1;
}

CPclPrintDocument* CPclDriver::CreateDocument() noexcept { return new (std::nothrow) CPclPrintDocument; }

CPclSettings* CPclDriver::GetSettings() noexcept {
  CPclSettings* settings = m_settings;
  // A count below 2 means the driver alone holds its settings, so they can be handed out with an
  // added reference. Otherwise a new object is made, because the Reset below would change settings
  // another holder is using. The caller owns one reference either way.
  if (settings->nRefCount() < 2) {
    settings->AddRef();
  } else {
    settings = new (std::nothrow) CPclSettings;
    if (!settings) return nullptr;
  }
  settings->Reset();
  return settings;
}
