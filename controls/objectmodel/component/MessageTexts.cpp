#include "controls/objectmodel/component/MessageTexts.h"

#include <string_view>
#include <vector>

#include "common/component/MessageTextCodec.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

struct MessageText {
  uint32_t number;
  std::u16string_view text;
};

// In ascending number order, as the table's search needs.
constexpr MessageText kTexts[] = {
    {kTypeNameObject, u"object"},
    {kTypeNameApplicationHook, u"application hook"},
    {kTypeNameApplication, u"application"},
    {kMessageImageDescription, u"%1!d! bits per pixel, %2!d! x %3!d! pixels, format %4!d!"},
    {kMessageNoImageDescription, u"No description of the image is available."},
    {kErrUnknownControlKind, u"The control type %1!d! is unknown or cannot be created."},
    {kErrDescriptionTooOld, u"The description of module %1 (%2!d!) is too old to be read by this version."},
    {kErrOperationNotSupported, u"The operation is not supported by the object %1."},
    {kErrPropertyNotImplemented, u"The property %1 is not available for the object %2 (%3)."},
    {kErrValueWriteNotImplemented, u"The value of the object %1 (%2) cannot be written."},
    {kErrValueReadNotImplemented, u"The value of the object %1 (%2) cannot be read."},
    {kErrTimerNotCreated, u"The timer could not be created: %1"},
    {kErrPropertyReadOnly, u"The property %1 is read-only."},
    {kErrDescriptionTooNew, u"The description of module %1 (%2!d!) was written by a newer version."},
    {kErrTimerOtherThread, u"A timer of this procedure cannot run on another thread."},
    {kErrInvalidCodePage, u"The code page %1!d! of the character set %2!d! is not available."},
};

// Marker records that open and close the block.
constexpr uint16_t kStartMarkerNumber = 257;
constexpr uint16_t kStopMarkerNumber = 65535;
constexpr std::string_view kStartMarker = "KELVARA RES BLOC UTF16 START ";
constexpr std::string_view kStopMarker = "KELVARA RES BLOC UTF16 STOP";

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void AppendRecord(std::vector<uint8_t>& out, uint32_t number, uint8_t flags, std::span<const uint8_t> stored) {
  PutU16(out, uint32_t(kMessageRecordHeader + stored.size()));
  PutU16(out, number);
  out.push_back(flags);
  PutU16(out, uint32_t(stored.size()));
  out.insert(out.end(), stored.begin(), stored.end());
}

std::vector<uint8_t> BuildTable() {
  std::vector<uint8_t> table;
  AppendRecord(table, kStartMarkerNumber, 0,
               {reinterpret_cast<const uint8_t*>(kStartMarker.data()), kStartMarker.size()});
  for (const MessageText& message : kTexts) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : message.text) PutU16(bytes, unit);
    AppendRecord(table, message.number, kMessageWideText, EncodeMessageText(bytes));
  }
  AppendRecord(table, kStopMarkerNumber, 0,
               {reinterpret_cast<const uint8_t*>(kStopMarker.data()), kStopMarker.size()});
  PutU16(table, 0);
  return table;
}

}  // namespace

const CMessageTable& ControlsMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildTable();
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpControlsMessage(MessageLookup* request) noexcept { return ControlsMessageTable().Search(request); }
