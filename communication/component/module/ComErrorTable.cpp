#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"
#include "communication/component/module/ComModule.h"

namespace {

// Failures of the communication functions leave a usable result (false, 0,
// -1, an empty text): the program reads the error and goes on.
constexpr uint32_t kFailed = kErrorLevelWarning;

constexpr gstErrorDef Row(uint32_t error) noexcept { return {error, nComMessageOf(error), error, kFailed}; }

const gstErrorDef kComErrors[] = {
    Row(kComErrFileNotOpened),     Row(kComErrProgressCallFailed), Row(kComErrNoMemory),
    Row(kComErrStoppedByProgress), Row(kComErrProgressResult),     Row(kComErrNoCurrentMessage),
    Row(kComErrSessionNotOpen),    Row(kComErrFileNotRead),        Row(kComErrUnknownSocket),
    Row(kComErrEmptySocketName),   Row(kComErrSocketNameUsed),     Row(kComErrPortOutOfRange),
    Row(kComErrThreadNotStarted),  Row(kComErrNoRecipient),        Row(kComErrTimeOut),
    Row(kComErrValueNotPositive),  Row(kComErrFileMissing),        Row(kComErrFileSizeUnknown),
    Row(kComErrRefusedByHook),     Row(kComErrUnknownCheckMode),   Row(kComErrNotOnThisPlatform),
    Row(kComErrNotAvailable),      Row(kComErrRecipientCount),     Row(kComErrWrongHandleKind),
    Row(kComErrTextTooLong),
};

bool bLookUpComMessage(MessageLookup* request) noexcept { return ComMessageTable().Search(request); }

}  // namespace

extern const ModuleInfo gstModuleInfo = {
    kComErrors, sizeof(kComErrors) / sizeof(kComErrors[0]), kComComponentNumber, u"kp200com.dll", u"20.0.146.0",
    bLookUpComMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* ComModuleInfo() noexcept { return &gstModuleInfo; }
