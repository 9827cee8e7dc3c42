#pragma once
// The records of a memory report as a test reads them back: its blocks
// and links, or its objects.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/dump/MemoryStateProject.h"

namespace reportrecords {

struct SSeen {
  uint32_t kind;
  uint64_t first;   // a block's address, a link's source
  uint64_t second;  // a block's size, a link's target
  uint32_t type;    // a block's type
  bool operator==(const SSeen& o) const {
    return kind == o.kind && first == o.first && second == o.second && type == o.type;
  }
};

inline std::ostream& operator<<(std::ostream& out, const SSeen& s) {
  return out << "{" << s.kind << ", " << std::hex << s.first << ", " << s.second << ", " << std::dec << s.type << "}";
}

inline uint64_t U64(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}
inline uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The records after the opening chunk header: blocks {size, kind, {size,
// address, category, size, name, type}}, links {size, 3, from, to}.
inline std::vector<SSeen> Records(CMemoryReport& report) {
  CBinaryStream& stream = report.Stream();
  std::vector<SSeen> seen;
  uint32_t offset = kChunkHeaderSize;
  while (offset + 8 <= stream.nSize()) {
    const uint8_t* p = stream.pData() + offset;
    const uint32_t size = U32(p);
    const uint32_t kind = U32(p + 4);
    if (size < 8 || offset + size > stream.nSize()) break;
    if (kind == kRecordLink)
      seen.push_back({kind, U64(p + 8), U64(p + 16), 0});
    else
      seen.push_back({kind, U64(p + 12), U64(p + 24), U32(p + size - 4)});
    offset += size;
  }
  return seen;
}

struct SObject {
  uint32_t tag;
  uint64_t address;
  uint32_t category;
  uint32_t kind;
  std::vector<uint8_t> name;  // its string record
  bool operator==(const SObject&) const = default;
};

inline std::vector<uint8_t> NameRecord(const std::u16string& name) {
  CBinaryStream stream;
  EXPECT_TRUE(stream.WriteStringRecord(name));
  return {stream.pData(), stream.pData() + stream.nSize()};
}

// Object records {size, tag, {size, address, category, 0, name, kind}},
// each followed by its description block {size, 32 bytes}.
inline std::vector<SObject> Objects(CMemoryReport& report) {
  CBinaryStream& stream = report.Stream();
  std::vector<SObject> seen;
  uint32_t offset = kChunkHeaderSize;
  while (offset + 8 <= stream.nSize()) {
    const uint8_t* p = stream.pData() + offset;
    const uint32_t size = U32(p);
    if (size < 8 || offset + size > stream.nSize()) break;
    const uint32_t tag = U32(p + 4);
    EXPECT_TRUE(tag == kProjectObjectTag || tag == kElementObjectTag) << tag;
    EXPECT_EQ(U64(p + 24), 0u);
    seen.push_back({tag, U64(p + 12), U32(p + 20), U32(p + size - 4), {p + 32, p + size - 4}});
    offset += size;
    EXPECT_EQ(U32(stream.pData() + offset), 4u + 32u) << "the object's description block";
    offset += 4 + 32;
  }
  EXPECT_EQ(offset, stream.nSize());
  return seen;
}

}  // namespace reportrecords
