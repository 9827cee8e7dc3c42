// The calendar's record after the common part of the field: a version, the
// record's length, the style flags, the limits, the title format, the day
// initials and the today caption, then by version the first day of the
// week, the value format and the background image.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/calendar/Calendar.h"

namespace {

constexpr int32_t kOldestVersion = 13000, kNewestVersion = 13999;
constexpr int32_t kWithFirstDay = 13003, kWithValueFormat = 13004, kWithBackground = 13005;

}  // namespace

bool CCalendar::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  bool ok = stream.WriteInt32(kWrittenVersion);
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && stream.WriteInt32(style) && ok;
  for (const std::u16string* text : {&minimumDate, &maximumDate, &titleFormat, &customInitials, &todayCaption})
    ok = bWriteDescText(stream, *text) && ok;
  ok = stream.WriteInt32(uint32_t(firstDayOfWeek)) && ok;
  ok = bWriteDescText(stream, valueFormat) && bWriteDescText(stream, backgroundImage) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CCalendar::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  ReadOwnRecord(stream);
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
  if (!bHasPendingError()) ApplyInitialValue();
}

// Initials of any length but seven are dropped; the items of later
// versions are skipped by the record's length.
void CCalendar::ReadOwnRecord(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  style = stream.ReadInt32();
  bReadDescText(stream, minimumDate);
  bReadDescText(stream, maximumDate);
  bReadDescText(stream, titleFormat);
  bReadDescText(stream, customInitials);
  if (customInitials.size() != 7) customInitials.clear();
  bReadDescText(stream, todayCaption);
  if (version >= kWithFirstDay) {
    const int32_t day = ReadInt(stream);
    firstDayOfWeek = day >= 0 && day <= 6 ? day : 1;
  }
  if (version >= kWithValueFormat) bReadDescText(stream, valueFormat);
  if (version >= kWithBackground) bReadDescText(stream, backgroundImage);
  if (!bIsValidDateText(minimumDate)) minimumDate.clear();
  if (!bIsValidDateText(maximumDate)) maximumDate.clear();
  BuildDayInitials();
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
