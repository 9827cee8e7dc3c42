#pragma once
// Bytes of the binary form built by hand from its stored layout: names,
// class entries and the header around the class table and value area.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/text/Utf8.h"

namespace binarylayout {

// Builds bytes as the stored layout gives them.
struct CBytes {
  std::vector<uint8_t> b;
  CBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  CBytes& U16(uint16_t v) { return b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)), *this; }
  CBytes& Tag(const char* t) { return b.insert(b.end(), t, t + 4), *this; }
  CBytes& Name(const std::u16string& name) {
    const std::string utf8 = Utf16ToUtf8(name);
    U32(0xF188CEFF).U32(uint32_t(utf8.size() + 13));
    b.insert(b.end(), utf8.begin(), utf8.end());
    return b.push_back(0), U32(0xE198EDFE);
  }
  CBytes& Block(const CBytes& content) { return U32(uint32_t(content.b.size() + 4)), Append(content); }
  CBytes& Append(const CBytes& other) { return b.insert(b.end(), other.b.begin(), other.b.end()), *this; }
};

// A named member block: name and 16-bit type code.
inline CBytes Member(const std::u16string& name, uint16_t code) { return CBytes().Name(name).U16(code); }

// A structure entry with members, no bases, no object or collection members.
inline CBytes StructureEntry(uint32_t id, const std::u16string& name, const std::vector<std::pair<std::u16string, uint16_t>>& members) {
  CBytes e;
  e.U32(id).Name(name).U32(uint32_t(members.size()));
  for (const auto& [n, c] : members) e.Block(Member(n, c));
  return e.U32(0).U32(0).U32(0).Name(name);
}

// An object-class entry: members in the object part, named collection slots.
inline CBytes ObjectEntry(uint32_t id, const std::u16string& name, const std::u16string& qualified,
                   const std::vector<std::pair<std::u16string, uint16_t>>& members,
                   const std::vector<std::u16string>& collections) {
  CBytes e;
  e.U32(id).Name(name).U32(0).U32(0).U32(uint32_t(members.size()));
  for (const auto& [n, c] : members) e.Block(Member(n, c));
  e.U32(uint32_t(collections.size()));
  for (const auto& n : collections) e.Block(CBytes().Name(n));
  return e.Name(qualified);
}

inline CBytes Container(const std::vector<CBytes>& entries, const CBytes& values) {
  CBytes table;
  table.U32(uint32_t(entries.size()));
  for (const CBytes& e : entries) table.Block(e);
  CBytes whole;
  whole.Tag("MRV");  // "MRV" and its zero byte
  whole.U32(6).U32(5).U32(0).U32(uint32_t(table.b.size())).U32(uint32_t(values.b.size()));
  return whole.Append(table).Append(values);
}

}  // namespace binarylayout
