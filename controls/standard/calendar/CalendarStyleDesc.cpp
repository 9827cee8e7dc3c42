/*
 * Writes and reads the base description, followed by the record of the calendar's looks when a
 * look set is attached.
 */
#include "controls/standard/calendar/CalendarStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"

bool CCalendarStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && (!pLooks || pLooks->WriteDescription(stream));
}

void CCalendarStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  if (!pLooks || bHasPendingError() || stream.nRemaining() < 4) return;
  const uint32_t at = stream.nPosition();
  const uint32_t version = stream.ReadInt32();
  // The version was only peeked at: ReadDescription reads it again, and any other record must stay
  // unread.
  stream.bSetPosition(at);
  if (version >= CCalendarStyle::kOldestVersion && version <= CCalendarStyle::kNewestVersion)
    pLooks->ReadDescription(stream);
}
