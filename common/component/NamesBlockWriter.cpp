#include "common/component/NamesBlockWriter.h"

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint8_t kFrontMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'S', 0x01};
constexpr uint8_t kBackMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'N', 'D'};

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

CNamesBlockWriter::CNamesBlockWriter(uint32_t count) : m_count(count), m_head(4 + 4 * size_t(count)) {
  PutU32(m_head, 0, count);
}

void CNamesBlockWriter::EndNumber() {
  if (m_number > 0) m_data.push_back(0);
}

void CNamesBlockWriter::NextNumber() {
  EndNumber();
  ++m_number;
  if (m_number <= m_count) PutU32(m_head, 4 * m_number, uint32_t(m_data.size()));
}

void CNamesBlockWriter::AddName(uint8_t column, std::u16string_view name) {
  const uint8_t columnByte = uint8_t(column + 1);
  m_data.insert(m_data.end(), {columnByte, columnByte, columnByte, 0});
  for (char16_t unit : name) m_data.insert(m_data.end(), {uint8_t(unit), uint8_t(unit >> 8)});
  m_data.insert(m_data.end(), {0, 0});
}

std::vector<uint8_t> CNamesBlockWriter::Sealed() {
  while (m_number < m_count) NextNumber();
  EndNumber();
  m_number = m_count + 1;  // closed
  std::vector<uint8_t> opened = m_head;
  opened.insert(opened.end(), m_data.begin(), m_data.end());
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

std::vector<uint8_t> CNamesBlockWriter::SealSameInEveryColumn(uint32_t count,
                                                             std::span<const CNumberedName> names) noexcept {
  try {
    CNamesBlockWriter writer(count);
    size_t next = 0;
    for (uint32_t number = 1; number <= count; ++number) {
      writer.NextNumber();
      if (next < names.size() && names[next].number == number) {
        for (uint8_t column = 0; column < 3; ++column) writer.AddName(column, names[next].name);
        ++next;
      }
    }
    return writer.Sealed();
  } catch (...) {
    return {};
  }
}
