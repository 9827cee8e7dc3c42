#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"

// The stored forms of a typed value (little-endian). The tagged record:
// tag 0x8001, u32 size of what follows, u16 header length (4), u16 type code
// with its marker bits, then the data of the type. The untagged form: u16
// type code, then (unless the type is empty) a u32 byte count and the bytes.
constexpr uint16_t kTypedValueTag = 0x8001;

// Appends the tagged record; false when memory runs out.
bool bWriteTypedValueRecord(const CTypedValue& value, std::vector<uint8_t>* pOut) noexcept;

// Reads one record at *pPos (tagged, or untagged when the first word is not
// a tag) and moves *pPos past it. 114 when the bytes end inside the record:
// the value is then empty and *pPos at the end of the data.
int nReadTypedValueRecord(CTypedValue* pValue, const uint8_t* pData, size_t nSize, size_t* pPos) noexcept;
int nReadUntaggedTypedValue(CTypedValue* pValue, const uint8_t* pData, size_t nSize, size_t* pPos) noexcept;
