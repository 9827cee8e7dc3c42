// The date and time parts of an item's value taken from damaged storage: a
// value of any of the item forms holding any bytes is read, assigned and
// moved part by part without a fault, and a value taken into the form of a
// storage kind from any 8-bit text stays within its room.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/builtins/propertynodes/ItemParts.h"
#include "vm/types/state/StackEntry.h"

namespace {

constexpr uint16_t kForms[] = {24, 25, 26, 27};
constexpr uint32_t kStorageKinds[] = {kItemStorageTime, kItemStorageDate, kItemStorageDateTime, kItemStorageDuration};

CStackEntry Value(uint16_t code, const uint8_t* data, size_t size) {
  uint8_t storage[20] = {};
  std::memcpy(storage, data, size < sizeof storage ? size : sizeof storage);
  CStackEntry entry{};
  entry.SetRaw(code, storage, sizeof storage, 0);
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const uint16_t code = kForms[data[0] % 4];
  const int32_t property = kItemPartYear + data[1] % (kItemPartTime - kItemPartYear + 1);
  int32_t number = 0;
  std::memcpy(&number, data + 2, sizeof number);
  data += 6;
  size -= 6;
  CXError error;
  CStackEntry value = Value(code, data, size), out{};
  bReadItemPart(property, value, &out, &error);
  out.Clear(nullptr);
  CStackEntry source{};
  source.SetInt32(number);
  bAssignItemPart(property, value, source, &error);
  CTypedValue amount;
  amount.SetInt32(number);
  int result = 0;
  bMoveItemPart(property, value, &amount, 1, &result, &error);
  bMoveItemPart(property, value, nullptr, -1, &result, &error);

  char text[32] = {};
  std::memcpy(text, data, size < sizeof text - 1 ? size : sizeof text - 1);
  CTypedValue stored;
  stored.SetAnsiText(text);
  CStackEntry item{};
  if (item.bFromTypedValue(stored)) {
    bToPartForm(item, kStorageKinds[code % 4], nullptr, &error);
    bReadItemPart(property, item, &out, &error);
    out.Clear(nullptr);
  }
  item.Clear(nullptr);
  return 0;
}
