#include <vector>

#include "common/component/MessageTable.h"
#include "common/component/WideMessageTable.h"
#include "communication/component/module/ComModule.h"

namespace {

constexpr WideMessageText kTexts[] = {
    {nComMessageOf(kComErrFileNotOpened), u"The file <%1> cannot be opened."},
    {nComMessageOf(kComErrProgressCallFailed), u"The progress procedure <%1> could not be called."},
    {nComMessageOf(kComErrNoMemory), u"Not enough memory."},
    {nComMessageOf(kComErrStoppedByProgress), u"The transfer was stopped by its progress procedure."},
    {nComMessageOf(kComErrProgressResult), u"The progress procedure <%1> must return a boolean."},
    {nComMessageOf(kComErrNoCurrentMessage), u"There is no current message."},
    {nComMessageOf(kComErrSessionNotOpen), u"The session <%1> is not open."},
    {nComMessageOf(kComErrFileNotRead), u"The file <%1> could not be read whole."},
    {nComMessageOf(kComErrUnknownSocket), u"The socket <%1> does not exist."},
    {nComMessageOf(kComErrEmptySocketName), u"A socket needs a name."},
    {nComMessageOf(kComErrSocketNameUsed), u"The socket name <%1> is already used."},
    {nComMessageOf(kComErrPortOutOfRange), u"The port %1!d! is not between 1 and 65535."},
    {nComMessageOf(kComErrThreadNotStarted), u"The worker thread could not be started."},
    {nComMessageOf(kComErrNoRecipient), u"The message has no recipient."},
    {nComMessageOf(kComErrTimeOut), u"The time allowed has passed."},
    {nComMessageOf(kComErrValueNotPositive), u"The value must be greater than 0."},
    {nComMessageOf(kComErrFileMissing), u"The file <%1> does not exist."},
    {nComMessageOf(kComErrFileSizeUnknown), u"The size of the file <%1> cannot be read."},
    {nComMessageOf(kComErrRefusedByHook), u"The operation was refused."},
    {nComMessageOf(kComErrUnknownCheckMode), u"The check mode %1!d! is unknown: use 0 or 1."},
    {nComMessageOf(kComErrNotOnThisPlatform), u"This function is not available on the platform <%1>."},
    {nComMessageOf(kComErrNotAvailable), u"This function is not available."},
    {nComMessageOf(kComErrRecipientCount), u"The number of recipients exceeds their list."},
    {nComMessageOf(kComErrWrongHandleKind), u"The handle %1!d! does not designate a %2."},
    {nComMessageOf(kComErrTextTooLong), u"The text is longer than the %1!d! characters allowed."},
};

}  // namespace

const CMessageTable& ComMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}
