/*
 * Writes a window and its fields as nested sized blocks; each opened block is closed, innermost
 * first, even when the image is cut short. nWriteWindowImage writes the window's values and walks
 * the fields, and nWriteFieldImage adds each member. Both pick items through a callback that
 * answers 0 for a value that was read and 1 for an item to pass over. A result of 1 ends the loops
 * and reaches the caller.
 */
#include "vm/code/project/WindowImage.h"

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"

namespace {

constexpr uint32_t kImageItemKind = 1;
constexpr uint8_t kImageItemBits = 0x0C;
constexpr uint16_t kMemberItemNeverWritten = 35;

// Every value is written whatever the presence bits say, so the order of the block stays fixed and
// its reader consults the bits.
void WriteValuesBlock(IImageWindow& window, CBinaryStream& stream) {
  window.BeginRead();
  const SWindowValues values = window.Values();
  const uint32_t block = stream.nBeginSizedBlock();
  stream.WriteInt32(values.presence);
  stream.WriteInt64(values.value64);
  for (uint32_t value : values.values) stream.WriteInt32(value);
  stream.WriteStringRecord(values.text);
  stream.nEndSizedBlock(block);
  window.EndRead();
}

}  // namespace

int32_t nWriteFieldImage(IImageWindow& window, IItemEnumeration& items, IItemFlags& flags, const std::u16string& field,
                         const std::u16string& member, CBinaryStream& stream) {
  IImageValueObject* object = nullptr;
  SMemberRecord record;
  const int32_t answer = window.nMemberValue(field, member, &object, record);
  // Decided before a block is opened, so there is none to close, but an object handed out with
  // such an answer still has to be released.
  if (answer != 0) {
    if (object) object->Release();
    return answer == 2 ? 1 : 0;
  }
  const uint32_t block = stream.nBeginSizedBlock();
  const uint32_t names = stream.nBeginSizedBlock();
  stream.WriteUtf8Z(member);
  stream.WriteInt32(0);
  stream.WriteInt32(0);
  stream.WriteUtf8Z(record.text);
  if (record.value) {
    record.value->WriteToStream(stream);
  } else {
    // A member without a value gets a default-constructed one, so that something always stands at
    // this place in the block.
    CTypedValue none;
    none.WriteToStream(stream);
  }
  stream.nEndSizedBlock(names);
  const bool stopped = !bWriteItemImage(stream, kImageItemKind, items, [&](uint16_t item, CTypedValue& value) -> int32_t {
    // A member can be found without a value object, so the null test must come before bHasItem. A
    // second byte of 0x04 lets the item through, while 0x03 & 0x0C is 0 and passes it over.
    if (!(flags.Flags(item).second & kImageItemBits) || item == kMemberItemNeverWritten || !object ||
        !object->bHasItem(item))
      return 1;
    const bool read = object->bReadItem(item, value);
    // Follows each bReadItem, whether or not a value was read.
    object->EndAccess();
    return read ? 0 : 1;
  });
  stream.nEndSizedBlock(block);
  if (object) object->Release();
  return stopped ? 1 : 0;
}

void CopyFieldRecord(IImageWindow& window, SFieldRecord& out, const std::u16string& field, uint32_t option) {
  // The window fills a separate record, because filling out directly could change its members.
  SFieldRecord filled;
  window.FillFieldRecord(field, option, filled);
  out.name = std::move(filled.name);
  out.kind = filled.kind;
  out.word = filled.word;
  out.text = std::move(filled.text);
}

int32_t nWriteWindowImage(IImageWindow& window, IItemEnumeration& items, IItemFlags& flags, uint32_t option,
                          CBinaryStream& stream) {
  const uint32_t image = stream.nBeginSizedBlock();
  WriteValuesBlock(window, stream);
  const std::vector<std::u16string> fields = window.FieldNames(option);
  stream.WriteInt32(static_cast<uint32_t>(fields.size()));
  int32_t result = 0;
  for (const std::u16string& name : fields) {
    SFieldRecord record;
    window.FillFieldRecord(name, option, record);
    const uint32_t block = stream.nBeginSizedBlock();
    const uint32_t header = stream.nBeginSizedBlock();
    stream.WriteUtf8Z(record.name);
    stream.WriteInt32(record.kind);
    stream.WriteInt32(0);
    stream.nEndSizedBlock(header);
    // An item enumeration that did not run to its end stops the image.
    if (!bWriteItemImage(stream, kImageItemKind, items, [&](uint16_t item, CTypedValue& value) -> int32_t {
          if (!(flags.Flags(item).first & kImageItemBits)) return 1;
          return window.nReadFieldItem(record.name, item, value) == 0 ? 0 : 1;
        }))
      result = 1;
    // After a stopped item image the member count is left out as well; the block is still closed
    // before the loop ends.
    if (result == 0) {
      stream.WriteInt32(static_cast<uint32_t>(record.members.size()));
      for (const std::u16string& member : record.members)
        if ((result = nWriteFieldImage(window, items, flags, record.name, member, stream)) != 0) break;
    }
    stream.nEndSizedBlock(block);
    if (result != 0) break;
  }
  stream.nEndSizedBlock(image);
  return result;
}
