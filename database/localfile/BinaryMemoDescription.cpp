// The texts that describe an object memo: its type, name, length, file
// date and time and comment, separated by tabs.
#include <cstdio>
#include <string>

#include "common/text/Utf8.h"
#include "database/foundation/EngineFiles.h"
#include "database/foundation/EngineTime.h"
#include "database/localfile/BinaryMemo.h"

namespace {

const char16_t* TypeText(uint8_t typeCode) noexcept {
  static const char16_t* const kTexts[] = {u"IMG", u"WAV", u"OLE", u"BIN"};
  return typeCode < 4 ? kTexts[typeCode] : u"BAD";
}

// The Unix time as a calendar time of the device's zone.
SUnixTm LocalTime(uint32_t unixTime) noexcept {
  SUnixTm time{};
  UnixTimeToLocalTm(unixTime, &time);
  return time;
}

// Three numbers in a format of fixed-width fields.
std::u16string ThreeNumbers(const char* format, int a, int b, int c) {
  char text[16];
  std::snprintf(text, sizeof text, format, a, b, c);
  return Utf8ToUtf16(text);
}

}  // namespace

std::u16string CBinaryMemo::FormatFileDate() const {
  const SUnixTm time = LocalTime(nGetFileTime());
  return ThreeNumbers("%04d%02d%02d", time.year + 1900, time.month + 1, time.day);
}

std::u16string CBinaryMemo::FormatFileTime() const {
  const SUnixTm time = LocalTime(nGetFileTime());
  return ThreeNumbers("%02d%02d%02d", time.hour, time.minute, time.second);
}

std::u16string CBinaryMemo::DescribeMemo() const {
  const bool attributesKnown = !m_linked || m_filled;
  if (m_name.empty() || !attributesKnown) return DescribeMemoLength(u"BIN", nGetContentLength());
  std::u16string text = TypeText(nGetTypeCode());
  text += u'\t' + m_name + u'\t' + Utf8ToUtf16(std::to_string(nGetContentLength()));
  return text + u'\t' + FormatFileDate() + u'\t' + FormatFileTime() + u'\t' + m_comment;
}

std::u16string CBinaryMemo::DescribeMemoContent() const {
  uint32_t length = nGetContentLength();
  if (length == 0 && m_linked) {
    const int64_t size = nGetFileSize(m_name.c_str());
    if (size > 0 && size <= int64_t(UINT32_MAX)) length = uint32_t(size);
  }
  return DescribeMemoLength(u"BIN", length);
}
