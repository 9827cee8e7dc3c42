/*
 * Turns the client's failures into numbered entries on the caller's error object. One table of ids
 * and texts feeds two arrays at compile time, the message texts and the error definitions, and the
 * module description joins the definitions with the lookup over the texts. RecordFtpError passes
 * that description, the id and the arguments on to the error object. A new row in the table
 * therefore reaches both arrays without further edits.
 */
#include "communication/ftp/FtpErrors.h"

#include <array>
#include <iterator>
#include <string_view>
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

// The offset is the same for each id, so id 6 becomes 6106 and id 32 becomes 6132, and rows
// ascending by id also ascend by message number.
constexpr uint32_t MessageOf(FtpError id) { return kFirstMessage + id; }

// Each error with its text, in ascending number order, as the message
// table's search needs.
struct FtpErrorRow {
  FtpError id;
  std::u16string_view text;
};
constexpr FtpErrorRow kTable[] = {
    {kErrorLoginRefused, u"The server %1 refused the login of %2."},
    {kErrorConnect, u"No connection could be made to the server %1."},
    {kErrorNotFound, u"The remote file %1 was not found, or its name is not valid."},
    {kErrorFolder, u"The remote folder %1 cannot be made the current folder."},
    {kErrorTooLarge, u"The remote file %1 is larger than 4 GB."},
    {kErrorLocalFile, u"The local file %1 cannot be created."},
    {kErrorRead, u"Reading the remote file %1 failed."},
    {kErrorWrite, u"Writing the local file %1 failed."},
    {kErrorNoProtocol, u"No protocol handler serves the address %1."},
};
constexpr size_t kErrorCount = std::size(kTable);

constexpr std::array<WideMessageText, kErrorCount> kTexts = [] {
  std::array<WideMessageText, kErrorCount> texts{};
  for (size_t i = 0; i < kErrorCount; ++i) texts[i] = {MessageOf(kTable[i].id), kTable[i].text};
  return texts;
}();

constexpr std::array<gstErrorDef, kErrorCount> kErrors = [] {
  std::array<gstErrorDef, kErrorCount> errors{};
  for (size_t i = 0; i < kErrorCount; ++i)
    errors[i] = {kTable[i].id, MessageOf(kTable[i].id), kTable[i].id, uint32_t(kErrorLevelError)};
  return errors;
}();

bool bLookUpFtpMessage(MessageLookup* request) noexcept {
  // Built on the first lookup, once even if several threads arrive together. The table is
  // constructed from the bytes, so they must be declared first.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table.Search(request);
}

constexpr ModuleInfo kModule = {kErrors.data(), kErrorCount, kCommunicationComponent,
                                u"kp200com.dll", u"20.0.1.0", bLookUpFtpMessage, nullptr, nullptr, 1,
                                nullptr, nullptr, nullptr};

}  // namespace

const ModuleInfo* FtpModuleInfo() noexcept { return &kModule; }

void RecordFtpError(CXError* error, FtpError id, const FtpErrorDetail& detail) noexcept {
  if (!error) return;
  // The conversions allocate, and an exception leaving a noexcept function would end the process.
  // If adding the response fails, SetError has already run, and the handler records the same id
  // again with empty arguments.
  try {
    const std::u16string first = Utf8ToUtf16(detail.first), second = Utf8ToUtf16(detail.second);
    error->SetError(FtpModuleInfo(), id, first.c_str(), second.c_str());
    if (!detail.response.empty()) error->AppendMessage(Utf8ToUtf16(detail.response).c_str());
  } catch (...) {
    error->SetError(FtpModuleInfo(), id, u"", u"");  // out of memory: the number without its texts
  }
}

}  // namespace ftp
