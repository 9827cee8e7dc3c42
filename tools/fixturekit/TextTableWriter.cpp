#include "tools/fixturekit/TextTableWriter.h"

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"

namespace fixture {

Bytes WriteTextTable(const TextTableSpec& spec) {
  CBinaryStream stream;
  const bool enciphered = spec.version >= 4;
  stream.Init(enciphered ? 1 : 0, enciphered ? 1 : 0, 0, 0, nullptr);
  if (enciphered) {
    stream.SetKeyFromPassword(secrets::TextTablePassword().c_str(), nullptr);
    stream.SetPlainPrefix(4);
  }
  const bool sized = spec.version >= 5;
  stream.WriteInt32(spec.version);
  if (sized) stream.WriteInt32(spec.subVersion);
  uint32_t block = sized ? stream.nBeginSizedBlock() : 0;
  stream.WriteInt64(spec.resourceId);
  if (spec.version >= 3) stream.WriteStringRecord(u"dropped");
  stream.WriteInt32(spec.count.value_or(uint32_t(spec.texts.size())));
  if (spec.version >= 2) stream.WriteInt32(spec.base);
  stream.WriteInt32(spec.highest);
  if (spec.version >= 7) stream.WriteInt32(spec.codePage);
  if (sized) stream.nEndSizedBlock(block);
  uint32_t total = 0;
  for (const auto& text : spec.texts) total += uint32_t(text.second.size()) + 1;
  stream.WriteInt32(total);
  for (const auto& [number, text] : spec.texts) {
    block = sized ? stream.nBeginSizedBlock() : 0;
    stream.WriteInt32(number);
    stream.WriteInt32(uint32_t(text.size()));
    if (spec.version >= 6) {
      stream.WriteStringRecord(text);
    } else {
      for (char16_t unit : text) stream.WriteByte(uint8_t(unit));
      stream.WriteByte(0);
    }
    if (sized) stream.nEndSizedBlock(block);
  }
  if (enciphered) stream.Encode();
  return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

TextTableSpec TextTableOf(std::vector<std::pair<uint32_t, std::u16string>> texts) {
  TextTableSpec table;
  table.highest = 0;
  for (const auto& text : texts) table.highest = std::max(table.highest, text.first);
  table.texts = std::move(texts);
  return table;
}

}  // namespace fixture
