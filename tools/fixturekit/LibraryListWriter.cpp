/*
 * Serialises library lists in two forms. The versioned list stores plain records, each behind a
 * size word; the launcher's list has no sizes and goes through EncodeContainerBlock as a whole,
 * count included. Both take their texts from StringRecord.
 */
#include "tools/fixturekit/LibraryListWriter.h"

#include "tools/fixturekit/ContainerWriter.h"

namespace fixture {

namespace {

void AppendBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes RecordBytes(uint32_t version, const LibraryListRecord& record) {
  Bytes body;
  AppendBytes(body, StringRecord(record.name));
  AppendBytes(body, StringRecord(record.path));
  AppendBytes(body, StringRecord(record.third));
  AppendU32(body, record.number);
  if (version >= 2) {
    AppendU32(body, record.flags);
    AppendU32(body, 0);
    AppendU32(body, 0);
  }
  if (version >= 3) AppendBytes(body, StringRecord(record.identity));
  AppendBytes(body, record.tail);
  Bytes out;
  // The body is built first because its size goes in front, and the size counts its own 4 bytes: a
  // body of 40 bytes is stored behind 44. The tail is part of it.
  AppendU32(out, static_cast<uint32_t>(body.size() + 4));
  AppendBytes(out, body);
  return out;
}

} // namespace

Bytes WriteLibraryList(uint32_t version, const std::vector<LibraryListRecord>& records) {
  Bytes out;
  AppendU32(out, version);
  AppendU32(out, static_cast<uint32_t>(records.size()));
  for (const LibraryListRecord& record : records) AppendBytes(out, RecordBytes(version, record));
  return out;
}

Bytes WriteLauncherLibraryList(const std::vector<std::u16string>& names) {
  Bytes plain;
  AppendU32(plain, 0);
  AppendU32(plain, static_cast<uint32_t>(names.size()));
  for (const std::u16string& name : names) {
    AppendU32(plain, 0);
    AppendBytes(plain, StringRecord(name));
  }
  return EncodeContainerBlock(plain, true, true);
}

} // namespace fixture
