#pragma once
// Builders of the stored inputs the start-up reads: library list blocks and
// message files.
#include <cstdint>
#include <string>
#include <vector>

#include "common/kvfile/FileHeader.h"

struct ListEntry {
  uint8_t flags;
  std::string name;
  uint16_t number;
  uint16_t libraryIndex;
};

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A library list block of a version; UTF-8 names unless flags say otherwise.
inline std::vector<uint8_t> DllListBlock(const std::vector<ListEntry>& entries, uint16_t version = 0x5901,
                                        uint16_t flags = 1) {
  std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>("***KSL list***"),
                           reinterpret_cast<const uint8_t*>("***KSL list***") + 14);
  PutU16(out, version);
  PutU16(out, flags);
  const size_t trailing = (version > 0x5800 ? 4 : 0) + (version > 0x5900 ? 4 : 0);
  for (const ListEntry& e : entries) {
    out.push_back(e.flags);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.push_back(0);
    PutU16(out, e.number);
    PutU16(out, e.libraryIndex);
    out.insert(out.end(), trailing, 0);
  }
  out.push_back(0x80);
  return out;
}

struct FileMessage {
  uint32_t number;
  std::string bytes;  // in the file's code page
};

// A message file of a format version; messages sorted by number.
inline std::vector<uint8_t> MessageFile(uint32_t formatVersion, const std::vector<FileMessage>& messages,
                                        uint32_t fileType = 0x100001) {
  std::vector<uint8_t> out(kFileHeaderSize);
  SFileHeader header;
  header.fileType = fileType;
  BuildFileHeader(header, out.data());
  PutU32(out, formatVersion);
  PutU32(out, 0);  // the index follows at once
  PutU32(out, uint32_t(messages.size()));
  std::vector<uint8_t> texts;
  for (const FileMessage& m : messages) {
    PutU32(out, m.number);
    PutU32(out, uint32_t(texts.size()));
    PutU32(out, 0);
    texts.push_back(0xEE);
    PutU32(texts, uint32_t(m.bytes.size()));
    texts.insert(texts.end(), m.bytes.begin(), m.bytes.end());
  }
  out.insert(out.end(), texts.begin(), texts.end());
  return out;
}
