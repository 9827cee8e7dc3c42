#include "vm/startup/messages/TypeCodeNames.h"

#include <array>

#include "common/values/TypeCodes.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

constexpr uint32_t kUnknownTypeMessage = 28485;
constexpr uint32_t kTypeRows = 150;

// Message numbers by type code; 0 where a code has no name of its own.
constexpr std::array<uint32_t, kTypeRows> MakeTypeMessages() {
  std::array<uint32_t, kTypeRows> rows{};
  rows[0] = kUnknownTypeMessage;
  rows[kTypeBoolean] = 28467;
  rows[kTypeString] = 28991;
  rows[kTypeOwnAnsiText] = 28481;
  rows[kTypeAnsiString] = 28481;
  rows[37] = 28503;   // class instance
  rows[113] = 25608;  // language element
  rows[124] = 25586;  // object
  return rows;
}
constexpr std::array<uint32_t, kTypeRows> kTypeMessages = MakeTypeMessages();

}  // namespace

uint32_t nTypeCodeMessage(uint32_t typeCode) noexcept {
  if (typeCode == kTypeOwnAnsiText) typeCode = kTypeAnsiString;
  if (typeCode == kTypeOwnWideText) typeCode = kTypeString;
  const uint32_t row = typeCode & 0xFF;
  const uint32_t message = row < kTypeRows ? kTypeMessages[row] : 0;
  return message ? message : kUnknownTypeMessage;
}

bool bTypeCodeName(uint32_t typeCode, CRefString* text) noexcept {
  return bVmMessageText(nTypeCodeMessage(typeCode), text);
}
