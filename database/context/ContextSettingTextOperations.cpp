#include "database/context/ContextSettingTextOperations.h"

#include <string>

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

constexpr uint16_t kSetStationName = 231;

Words SetStationName(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).SetStationName(Text(name)) ? 1 : 0;
}
// No frame of its own: the station name of its position, in decimal.
Words SetStationNumber(IDatabaseContextFace* self, Words number, Words, Words, Words, Words, Words) {
  const std::string digits = std::to_string(int32_t(number));
  const std::u16string name(digits.begin(), digits.end());
  return self->pOperations[kSetStationName](self, Words(name.c_str()), 0, 0, 0, 0, 0);
}
// (text).
Words SetTextSettingAll(IDatabaseContextFace* self, Words text, Words, Words, Words, Words, Words) {
  return Context(self).SetTextSettingAll(Text(text)) ? 1 : 0;
}
// (file name or "*", text).
Words SetTextSetting(IDatabaseContextFace* self, Words name, Words text, Words, Words, Words, Words) {
  return Context(self).SetTextSetting(Text(name), Text(text)) ? 1 : 0;
}

}  // namespace

void InstallSettingTextOperations(ContextOperation* table) noexcept {
  table[106] = SetStationNumber;
  table[kSetStationName] = SetStationName;
  table[236] = SetTextSettingAll;
  table[238] = SetTextSetting;
}
