/*
 * Decides the channel kind from the text of a port name and takes TCP addresses apart.
 * ClassifyPortName() tries the infrared prefix, then bIsTcpAddress(); what fits neither is a file,
 * so 10.0.0 is a file name. ParseTcpAddress() does not check the form itself and relies on a name
 * that bIsTcpAddress() accepts.
 */
#include "pcl/output/PortNames.h"

#include <algorithm>

namespace {

bool bIsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// The digits from `at`, how many there are.
size_t nDigitRun(std::u16string_view name, size_t at) noexcept {
  size_t end = at;
  while (end < name.size() && bIsDigit(name[end])) ++end;
  return end - at;
}

// A digit run as a number, saturated; `fallback` when the run is empty.
uint32_t nNumber(std::u16string_view name, size_t at, uint32_t fallback) noexcept {
  const size_t run = nDigitRun(name, at);
  if (run == 0) return fallback;
  uint64_t value = 0;
  // Capped at every digit, so the 64-bit product cannot overflow however long the run is:
  // 99999999999 gives 4294967295.
  for (size_t i = at; i < at + run; ++i) value = std::min<uint64_t>(value * 10 + uint64_t(name[i] - u'0'), 0xFFFFFFFFu);
  return uint32_t(value);
}

}  // namespace

bool bIsTcpAddress(std::u16string_view name) noexcept {
  if (name.size() < 7) return false;
  size_t at = 0;
  for (int group = 0; group < 4; ++group) {
    const size_t run = nDigitRun(name, at);
    if (run < 1 || run > 3) return false;
    at += run;
    if (group < 3) {
      if (at >= name.size() || name[at] != u'.') return false;
      ++at;
    }
  }
  for (int number = 0; number < 2 && at < name.size(); ++number) {
    if (name[at] != u':') return false;
    const size_t run = nDigitRun(name, at + 1);
    if (run == 0) return false;
    at += 1 + run;
  }
  return at == name.size();
}

PortKind ClassifyPortName(std::u16string_view name) noexcept {
  if (name.size() >= 5) {
    constexpr std::u16string_view kInfrared = u"IRDA:";
    bool infrared = true;
    for (size_t i = 0; i < 5; ++i) {
      char16_t c = name[i];
      // Folds ASCII letters only, so irda: matches too.
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
      infrared = infrared && c == kInfrared[i];
    }
    if (infrared) return kPortInfrared;
  }
  return bIsTcpAddress(name) ? kPortTcp : kPortFile;
}

TcpAddress ParseTcpAddress(std::u16string_view name) noexcept {
  TcpAddress address;
  size_t at = 0;
  for (int group = 0; group < 4; ++group) {
    // The form check limits the digits, not the value: 300 is cut to 44.
    address.bytes[group] = uint8_t(nNumber(name, at, 0) & 0xFF);
    at += nDigitRun(name, at) + 1;  // the digits and one separator
  }
  const size_t colon = name.find(u':');
  if (colon != std::u16string_view::npos) {
    address.port = uint16_t(nNumber(name, colon + 1, kDefaultPrinterPort) & 0xFFFF);
    const size_t next = name.find(u':', colon + 1);
    if (next != std::u16string_view::npos) address.waitMs = nNumber(name, next + 1, kDefaultConnectWaitMs);
  }
  return address;
}
