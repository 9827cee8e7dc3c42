#include "communication/ftp/FtpErrors.h"

#include <vector>

#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"

namespace ftp {

namespace {

constexpr uint32_t kCommunicationComponent = 10;
constexpr uint32_t kFirstMessage = 6100;

constexpr uint32_t MessageOf(FtpError id) { return kFirstMessage + id; }

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {MessageOf(kErrorLoginRefused), u"The server %1 refused the login of %2."},
    {MessageOf(kErrorConnect), u"No connection could be made to the server %1."},
    {MessageOf(kErrorNotFound), u"The remote file %1 was not found, or its name is not valid."},
    {MessageOf(kErrorFolder), u"The remote folder %1 cannot be made the current folder."},
    {MessageOf(kErrorTooLarge), u"The remote file %1 is larger than 4 GB."},
    {MessageOf(kErrorLocalFile), u"The local file %1 cannot be created."},
    {MessageOf(kErrorRead), u"Reading the remote file %1 failed."},
    {MessageOf(kErrorWrite), u"Writing the local file %1 failed."},
    {MessageOf(kErrorNoProtocol), u"No protocol handler serves the address %1."},
};

constexpr gstErrorDef Row(FtpError id) { return {id, MessageOf(id), id, kErrorLevelError}; }

constexpr gstErrorDef kErrors[] = {
    Row(kErrorLoginRefused), Row(kErrorConnect), Row(kErrorNotFound), Row(kErrorFolder), Row(kErrorTooLarge),
    Row(kErrorLocalFile),    Row(kErrorRead),    Row(kErrorWrite),    Row(kErrorNoProtocol),
};

bool bLookUpFtpMessage(MessageLookup* request) noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table.Search(request);
}

constexpr ModuleInfo kModule = {kErrors, sizeof(kErrors) / sizeof(kErrors[0]), kCommunicationComponent,
                                u"kp200com.dll", u"20.0.1.0", bLookUpFtpMessage, nullptr, nullptr, 1,
                                nullptr, nullptr, nullptr};

}  // namespace

const ModuleInfo* FtpModuleInfo() noexcept { return &kModule; }

void RecordFtpError(CXError* error, FtpError id, const FtpErrorDetail& detail) noexcept {
  if (!error) return;
  try {
    const std::u16string first = Utf8ToUtf16(detail.first), second = Utf8ToUtf16(detail.second);
    error->SetError(FtpModuleInfo(), id, first.c_str(), second.c_str());
    if (!detail.response.empty()) error->AppendMessage(Utf8ToUtf16(detail.response).c_str());
  } catch (...) {
    error->SetError(FtpModuleInfo(), id, u"", u"");  // out of memory: the number without its texts
  }
}

}  // namespace ftp
