#pragma once
// Attribute lists for the tests, written in the stored chunk form.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/classes/AttributeList.h"

namespace testattributes {

// {kind, text value} per attribute; an empty text gives an empty value.
inline CAttributeList* MakeList(const std::vector<std::pair<uint32_t, std::u16string>>& attributes) {
  std::vector<uint8_t> records;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) records.push_back(uint8_t(v >> (8 * i)));
  };
  for (const auto& [kind, text] : attributes) {
    put32(kind);
    put32(uint32_t(text.size() * 2));
    for (char16_t c : text) {
      records.push_back(uint8_t(c));
      records.push_back(uint8_t(c >> 8));
    }
  }
  CBinaryStream stream;
  stream.WriteInt32(uint32_t(records.size() + 4));
  stream.WriteInt32(uint32_t(attributes.size()));
  if (!records.empty()) stream.WriteBytes(records.data(), uint32_t(records.size()));
  stream.bSetPosition(0);
  CAttributeList* list = nullptr;
  CAttributeList::bRead(&list, stream);
  return list;
}

}  // namespace testattributes
