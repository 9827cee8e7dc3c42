#include "vm/code/project/EmbeddingValues.h"

#include <algorithm>
#include <cstring>

#include "common/strings/CRefString.h"
#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"

namespace {

constexpr uint32_t kValue32 = 2;
constexpr uint32_t kValue64 = 6;
constexpr uint32_t kReal = 14;
constexpr uint32_t kWidePointer = 22;
constexpr uint32_t kBufferPointer = 26;
constexpr uint32_t kValueFlag = 30;
constexpr uint32_t kAnsiPointer = 34;

constexpr uint16_t kArrayOfValues = 139;
constexpr uint16_t kArrayOfValuesFlagged = 395;
constexpr uint16_t kHolderOfValues = 146;

uint32_t nReadU32(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

void WriteU32(uint8_t* bytes, uint32_t value) { std::memcpy(bytes, &value, 4); }

}  // namespace

void CHostValue::SetType(uint16_t type) {
  m_bytes[0] = static_cast<uint8_t>(type);
  m_bytes[1] = static_cast<uint8_t>(type >> 8);
}
void CHostValue::SetU32(uint32_t offset, uint32_t value) { WriteU32(m_bytes + offset, value); }
void CHostValue::SetU64(uint32_t offset, uint64_t value) { std::memcpy(m_bytes + offset, &value, 8); }
void CHostValue::SetPointer(uint32_t offset, const void* pointer) {
  SetU32(offset, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)));
}

void CHostValue::ClearRecord() {
  std::memset(m_bytes, 0, sizeof m_bytes);
  m_ansi.clear();
  m_wide.clear();
  m_buffer.clear();
}

void CHostValue::ClearAll() {
  ClearRecord();
  for (CHostValue* further : m_further) delete further;
  m_further.clear();
}

void CHostValue::SetAnsiText(const std::string& text, uint32_t flags) {
  ClearRecord();
  m_ansi = text;
  SetType(kHostAnsiText);
  SetU32(kValue32, static_cast<uint32_t>(m_ansi.size()));
  SetPointer(kAnsiPointer, m_ansi.c_str());
  SetU32(kValueFlag, flags);
}

void CHostValue::SetWideText(const std::u16string& text, uint32_t flags) {
  ClearRecord();
  m_wide = text;
  SetType(kHostWideText);
  SetU32(kValue32, static_cast<uint32_t>(m_wide.size()));
  SetPointer(kWidePointer, m_wide.c_str());
  SetU32(kValueFlag, flags);
}

void CHostValue::SetStringValue(const CRefString& string, uint32_t flags) {
  const char16_t* text = string.pszGet();
  SetWideText(text ? std::u16string(text, string.nWideLength()) : std::u16string(), flags);
}

const char16_t* CHostValue::pWideText() {
  if (nReadU32(m_bytes + kWidePointer) == 0) {
    m_wide.clear();
    for (unsigned char c : m_ansi) m_wide.push_back(nAnsi1252ToWideChar(c));
    SetPointer(kWidePointer, m_wide.c_str());
  }
  return m_wide.c_str();
}

bool CHostValue::bSetFromValue(const CTypedValue& given) {
  ClearRecord();
  CTypedValue value(given);
  const uint16_t code = value.nType() & 0xFEFF;
  const uint32_t flag = (value.nType() & 0x100) ? 1 : 0;
  int32_t small = 0;
  int64_t wide = 0;
  double real = 0;
  switch (code) {
    case 0:
    case 138:
    case 0xFE00:
      return true;
    case 1:
      value.nGetInt32(&small);
      SetType(kHostBoolean);
      SetU32(kValue32, static_cast<uint32_t>(small));
      SetU64(kValue64, static_cast<uint64_t>(small));
      break;
    case 8:
    case 14:
    case 15:
      if (value.nConvert(8, 0, nullptr) != 0) return false;
      std::memcpy(&small, value.pData(), 4);
      SetType(kHostInteger);
      SetU32(kValue32, static_cast<uint32_t>(small));
      SetU64(kValue64, static_cast<uint64_t>(static_cast<int64_t>(small)));
      break;
    case 4:
    case 5:
    case 9:
      if (value.nConvert(9, 0, nullptr) != 0) return false;
      std::memcpy(&wide, value.pData(), 8);
      SetType(kHostInteger64);
      SetU32(kValue32, static_cast<uint32_t>(wide));
      SetU64(kValue64, static_cast<uint64_t>(wide));
      break;
    case 10:
    case 11:
    case 12:
      if (value.nConvert(12, 0, nullptr) != 0) return false;
      std::memcpy(&real, value.pData(), 8);
      SetType(kHostReal);
      std::memcpy(m_bytes + kReal, &real, 8);
      break;
    case 17:
    case 19:
    case 128:
    case 129: {
      const char* text = nullptr;
      value.nGetTextA(&text);
      SetAnsiText(text ? text : "", flag);
      break;
    }
    case 16:
    case 24:
    case 25:
    case 30:
    case 81: {
      const char16_t* text = nullptr;
      value.nGetTextW(&text);
      SetWideText(text ? text : u"", flag);
      break;
    }
    case 28: {
      uint32_t size = 0;
      const void* content = nullptr;
      value.nGetContentSize(&size);
      value.nGetContentPtr(&content);
      m_buffer.assign(static_cast<const uint8_t*>(content), static_cast<const uint8_t*>(content) + (content ? size : 0));
      SetType(kHostBuffer);
      SetU32(kValue32, static_cast<uint32_t>(m_buffer.size()));
      SetPointer(kBufferPointer, m_buffer.data());
      break;
    }
    default:
      return false;
  }
  SetU32(kValueFlag, flag);
  return true;
}

bool CHostValue::bSetFromValueOrArray(const CTypedValue& value) {
  ClearAll();
  if ((value.nType() & 0xFEFF) == kHolderOfValues) return false;
  if (value.nType() != kArrayOfValues && value.nType() != kArrayOfValuesFlagged) return bSetFromValue(value);
  CValueArray array;
  std::memcpy(&array, value.pData(), sizeof array);
  if (array.nCount == 0) return true;
  if (!bSetFromValue(array.pElements[0])) return false;
  for (uint32_t i = 1; i < array.nCount; ++i) {
    m_further.push_back(new CHostValue);
    if (!m_further.back()->bSetFromValue(array.pElements[i])) return false;
  }
  return true;
}

namespace {

uint32_t nHostCapacity(const uint8_t* result) {
  const uint16_t version = static_cast<uint16_t>(result[0] | result[1] << 8);
  return version <= 15 ? 1 : nReadU32(result + 26);
}

uint8_t* pHostRecords(const uint8_t* result) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(nReadU32(result + 6)));
}

}  // namespace

void CHostValue::CopyToResult(uint8_t* result) const {
  const uint32_t capacity = nHostCapacity(result);
  uint8_t* records = pHostRecords(result);
  // A host structure without a record array gets no records.
  const uint32_t count = records ? std::min<uint32_t>(capacity, 1 + static_cast<uint32_t>(m_further.size())) : 0;
  WriteU32(result + 22, count);
  if (!records) return;
  for (uint32_t i = 0; i < capacity; ++i) {
    uint8_t* target = records + i * kHostValueSize;
    if (i >= count)
      std::memset(target, 0, kHostValueSize);
    else
      std::memcpy(target, i == 0 ? m_bytes : m_further[i - 1]->m_bytes, kHostValueSize);
  }
}

void CHostValue::ClearResult(uint8_t* result) {
  const uint32_t capacity = nHostCapacity(result);
  WriteU32(result + 22, 0);
  if (uint8_t* records = pHostRecords(result)) std::memset(records, 0, capacity * kHostValueSize);
}
