#include "tools/fixturekit/CalendarPartWriter.h"

namespace fixture {

namespace {

constexpr uint32_t kVersion = 13005;

void PutText(Bytes& out, std::u16string_view text) {
  const Bytes record = StringRecord(text);
  out.insert(out.end(), record.begin(), record.end());
}

}  // namespace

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
