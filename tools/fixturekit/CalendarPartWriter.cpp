#include "tools/fixturekit/CalendarPartWriter.h"

namespace fixture {

namespace {

constexpr uint32_t kVersion = 13005;

void PutText(Bytes& out, std::u16string_view text) {
  const Bytes record = StringRecord(text);
  out.insert(out.end(), record.begin(), record.end());
}

Bytes Look(const CalendarLookSpec& spec) {
  Bytes body = WriteCaptionedFrameRecord(spec.part);
  AppendU32(body, spec.mask);
  Bytes out;
  AppendU32(out, 13204);
  AppendU32(out, uint32_t(body.size() + 4));
  Append(out, body);
  return out;
}

}  // namespace

CaptionedFrameSpec CalendarLookPart() {
  CaptionedFrameSpec part;
  part.captionStyle.font.flags[3] = 0;
  return part;
}

Bytes CalendarStyleRecord(const CalendarStyleSpec& spec) {
  Bytes body;
  for (const CalendarLookSpec& look : spec.looks) Append(body, Look(look));
  Append(body, WriteTextStyleRecord(spec.oldTitle));
  Append(body, WriteCaptionedFrameRecord(spec.oldDayHeader));
  Append(body, WriteCaptionedFrameRecord(spec.arrows));
  Append(body, WriteCaptionedFrameRecord(spec.oldTodayBar));
  if (spec.version >= 13102) Append(body, Look(spec.holidays));
  if (spec.version >= 13103) {
    PutText(body, spec.nextArrow);
    PutText(body, spec.previousArrow);
  }
  if (spec.version >= 13104) {
    AppendU32(body, 0);
    AppendU32(body, 0xFBADC0DE);
  }
  if (spec.version >= 13105)
    for (const CalendarLookSpec* look : {&spec.todayBar, &spec.dayHeader, &spec.title}) Append(body, Look(*look));
  Bytes out;
  AppendU32(out, spec.version);
  AppendU32(out, uint32_t(body.size() + 4));
  Append(out, body);
  return out;
}

Bytes CalendarPart(const CalendarPartSpec& spec) {
  Bytes body;
  AppendU32(body, spec.style);
  for (const std::u16string* text : {&spec.minimum, &spec.maximum, &spec.titleFormat, &spec.initials, &spec.todayCaption})
    PutText(body, *text);
  AppendU32(body, spec.firstDayOfWeek);
  PutText(body, spec.valueFormat);
  PutText(body, spec.backgroundImage);
  Bytes out;
  AppendU32(out, kVersion);
  AppendU32(out, uint32_t(body.size() + 4));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace fixture
