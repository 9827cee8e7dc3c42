// Text-form conversions of a handle's results and error messages: the
// 8-bit form of a wide text or the wide form of an 8-bit one, made only
// when the target form is still empty. It works on the handle's own
// channel, outside the call protocol.
#include <cstdint>

#include "common/Export.h"
#include "vm/startup/embedding/Channel.h"

using namespace embedding;

namespace {

enum : uint32_t { kOperationRecordZero = 5, kOperationErrorBlock = 6, kOperationRecordN = 7 };
constexpr uint32_t kOperationUnknown = 1;
constexpr uint32_t kCodePage1252 = 1252;

bool bConvertRecord(SResultRecord& record, uint32_t kind) noexcept {
  if (kind == kKindAnsiText) {
    if (pReadPointer(record.bytes, kRecordAnsiText)) return true;
    const CRefString& wide = record.wide;
    if (record.ansi.nAssignConverted(wide.pszGet(), int32_t(wide.nWideLength()), 0, kCodePage1252, 0, '?') != 0)
      return false;
    WritePointer(record.bytes, kRecordAnsiText, record.ansi.pszGetA());
    return true;
  }
  if (kind == kKindWideText) {
    if (pReadPointer(record.bytes, kRecordWideText)) return true;
    const CRefString& ansi = record.ansi;
    if (record.wide.nAssignMultiByte(ansi.pszGetA(), int32_t(ansi.nByteLength()), kCodePage1252, 0) != 0) return false;
    WritePointer(record.bytes, kRecordWideText, record.wide.pszGet());
    return true;
  }
  return false;
}

uint32_t nConvertRecord(SChannel& channel, uint32_t kind, uint32_t number) noexcept {
  if (number > channel.extra.size()) return kApiValueRefused;
  SResultRecord& record = number == 0 ? channel.first : channel.extra[number - 1];
  if (!bConvertRecord(record, kind)) return kApiFailed;
  channel.bCopyToHost();
  return kApiOk;
}

}  // namespace

KP_EXPORT uint32_t nKSEOperation(void* handle, uint32_t operation, uint32_t kind, uint32_t argument) noexcept {
  SChannel* channel = pChannelOf(handle);
  if (!channel) return kApiFailed;
  switch (operation) {
    case kOperationRecordZero:
      return nConvertRecord(*channel, kind, 0);
    case kOperationRecordN:
      return nConvertRecord(*channel, kind, argument);
    case kOperationErrorBlock:
      if (kind == kKindAnsiText) return bMakeAnsiMessage(handle) ? kApiOk : kApiFailed;
      if (kind == kKindWideText) return bMakeWideMessage(handle) ? kApiOk : kApiFailed;
      return kApiFailed;
    default:
      // The translated texts (operations 1 to 4) need the project's text
      // tables, which the machine does not offer yet.
      return kOperationUnknown;
  }
}
