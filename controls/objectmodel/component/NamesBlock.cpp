#include "controls/objectmodel/component/NamesBlock.h"

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/properties/PropertyNames.h"
#include "controls/windows/boxes/BoxElements.h"
#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

constexpr uint8_t kFrontMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'S', 0x01};
constexpr uint8_t kBackMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'N', 'D'};

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

void AppendItem(std::vector<uint8_t>& data, uint8_t column, std::u16string_view name) {
  uint8_t columnByte = uint8_t(column + 1);
  data.insert(data.end(), {columnByte, columnByte, columnByte, 0});
  for (char16_t unit : name) data.insert(data.end(), {uint8_t(unit), uint8_t(unit >> 8)});
  data.insert(data.end(), {0, 0});
}

// Elements of the library that have no names yet keep an empty list.
std::vector<uint8_t> BuildOpened() {
  std::vector<uint8_t> head(4 + 4 * kNamedElementCount);
  std::vector<uint8_t> data;
  PutU32(head, 0, kNamedElementCount);
  for (uint32_t element = 1; element <= kNamedElementCount; ++element) {
    PutU32(head, 4 * element, uint32_t(data.size()));
    if (element >= kFirstPropertyNameNumber && element < kFirstPropertyNameNumber + kPropertyCount)
      for (uint8_t column = 0; column < kNameColumnCount; ++column) {
        std::u16string_view name = PropertyNameIn(element - kFirstPropertyNameNumber, NameColumn(column));
        if (!name.empty()) AppendItem(data, column, name);
      }
    // The functions: name number = element + 1.
    else if (const char16_t* name = pszBoxElementName(element - 1))
      for (uint8_t column = 0; column < kNameColumnCount; ++column) AppendItem(data, column, name);
    data.push_back(0);
  }
  head.insert(head.end(), data.begin(), data.end());
  return head;
}

std::vector<uint8_t> BuildSealed() {
  std::vector<uint8_t> opened = BuildOpened();
  CBinaryStream stream;
  if (!stream.Init(1, 0, 0, 0, nullptr) || !stream.WriteBytes(opened.data(), uint32_t(opened.size())) ||
      !stream.Encode())
    return {};
  std::vector<uint8_t> sealed(kFrontMarker, kFrontMarker + 8);
  sealed.resize(12);
  PutU32(sealed, 8, stream.nSize());
  sealed.insert(sealed.end(), stream.pData(), stream.pData() + stream.nSize());
  sealed.insert(sealed.end(), kBackMarker, kBackMarker + 8);
  return sealed;
}

}  // namespace

std::span<const uint8_t> ControlsNamesBlock() noexcept {
  static const std::vector<uint8_t> sealed = [] {
    try {
      return BuildSealed();
    } catch (...) {
      return std::vector<uint8_t>{};
    }
  }();
  return sealed;
}
