#include "compiler/attributes/AttributeListForm.h"

#include "common/binarystream/BinaryStream.h"

void WriteAttributeList(CBinaryStream& stream, const AttributeValues& values) noexcept {
  CBinaryStream items;
  for (const auto& value : values) {
    items.WriteInt32(value->nGetId());
    switch (value->nGetKind()) {
      case kAttributeKindFlag:
        items.WriteInt32(0);
        break;
      case kAttributeKindInteger:
        items.WriteInt32(4);
        items.WriteInt32(uint32_t(value->nGetInt()));
        break;
      default: {
        const std::u16string text = value->Text();
        items.WriteInt32(uint32_t(2 * text.size()));
        for (const char16_t unit : text) items.WriteInt16(uint16_t(unit));
        break;
      }
    }
  }
  stream.WriteInt32(4 + items.nPosition());
  stream.WriteInt32(uint32_t(values.size()));
  if (items.nPosition()) stream.WriteBytes(items.pData(), items.nPosition());
}
