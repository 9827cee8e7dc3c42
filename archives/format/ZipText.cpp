/*
 * Converts text and timestamps between the forms stored in zip records and UTF-16 or calendar
 * fields. The code page routes share two helpers that allocate a generous buffer, convert, then
 * trim to the returned count, so empty input and a failed conversion both give an empty string.
 * DOS stamps are 32 bits, with the date in the high half and the time in the low half. No state is
 * kept between calls.
 */
#include "archives/format/ZipText.h"

#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "platform/Clock.h"

namespace zip {

namespace {

constexpr uint8_t kEuroByte = 0x80;

std::u16string FromCodePage(uint32_t codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  std::u16string text(bytes.size() * 2 + 1, u'\0');
  const int32_t n = nMultiByteToWide(codePage, bytes.data(), int32_t(bytes.size()), text.data(), int32_t(text.size()));
  text.resize(n > 0 ? size_t(n) : 0);
  return text;
}

std::string ToCodePage(uint32_t codePage, std::u16string_view text) {
  if (text.empty()) return {};
  std::string bytes(text.size() * 4 + 1, '\0');
  const int32_t n = nWideToMultiByte(codePage, text.data(), int32_t(text.size()), bytes.data(), int32_t(bytes.size()));
  bytes.resize(n > 0 ? size_t(n) : 0);
  return bytes;
}

DosDateTime FromSystemTime(const platform::SystemTime& time) noexcept {
  return {time.second, time.minute, time.hour, time.day, time.month, time.year};
}

}  // namespace

std::u16string DecodeStoredText(std::string_view bytes, bool utf8, uint32_t maxChars) {
  std::u16string text = utf8 ? Utf8ToUtf16(bytes) : FromCodePage(kOemCodePage, bytes);
  // The limit counts UTF-16 units, so a character outside the basic plane uses two.
  if (text.size() > maxChars) text.resize(maxChars);
  return text;
}

std::string ToOemText(std::u16string_view text) {
  const std::string ansi = ToCodePage(kAnsiCodePage, text);
  std::string oem;
  oem.reserve(ansi.size());
  // Bytes are converted singly, so the result has exactly one byte for each byte of the ANSI form.
  for (char c : ansi) {
    // Code page 437 has no euro sign, so this byte bypasses the conversion.
    if (uint8_t(c) == kEuroByte) {
      oem.push_back(char(kEuroByte));
      continue;
    }
    const std::u16string wide = FromCodePage(kAnsiCodePage, std::string_view(&c, 1));
    const std::string one = ToCodePage(kOemCodePage, wide);
    oem.push_back(one.empty() ? '?' : one[0]);
  }
  return oem;
}

std::string EncodeStoredText(std::u16string_view text, bool utf8) {
  return utf8 ? Utf16ToUtf8(text) : ToOemText(text);
}

std::u16string DecodeAnsiText(std::string_view bytes) { return FromCodePage(kAnsiCodePage, bytes); }

DosDateTime DecodeDosDateTime(uint32_t value) noexcept {
  DosDateTime time;
  // Seconds are stored in units of two: a stored 29 means 58.
  time.second = int32_t(value & 0x1F) * 2;
  time.minute = int32_t((value >> 5) & 0x3F);
  time.hour = int32_t((value >> 11) & 0x1F);
  time.day = int32_t((value >> 16) & 0x1F);
  time.month = int32_t((value >> 21) & 0x0F);
  time.year = int32_t((value >> 25) & 0x7F) + 1980;
  return time;
}

uint32_t EncodeDosDateTime(const DosDateTime& time) noexcept {
  // Only the year is clamped. The other fields must be in calendar range, because an excess would
  // carry into the neighbouring bits.
  const int32_t year = time.year < 1980 ? 1980 : (time.year > 2107 ? 2107 : time.year);
  // 2024-03-15 10:30:21 gives 10 + 960 + 20480 = 0x53CA here and 15 + 96 + 22528 = 0x586F for the
  // date, together 0x586F53CA. The odd second is lost.
  const uint32_t dosTime = uint32_t(time.second / 2 + 32 * time.minute + 2048 * time.hour) & 0xFFFF;
  const uint32_t dosDate = uint32_t(time.day + 32 * time.month + 512 * (year - 1980)) & 0xFFFF;
  return dosDate << 16 | dosTime;
}

uint32_t DosDateTimeFromFileTime(uint64_t utcFileTime) noexcept {
  platform::SystemTime time{};
  // A file time without a calendar form is stamped with the current time instead of failing.
  if (!platform::FileTimeToSystemTime(platform::UtcToLocalFileTime(utcFileTime), &time)) return CurrentDosDateTime();
  return EncodeDosDateTime(FromSystemTime(time));
}

uint32_t CurrentDosDateTime() noexcept { return EncodeDosDateTime(FromSystemTime(platform::CurrentLocalTime())); }

}  // namespace zip
