/*
 * Lays out the byte blocks that go with a launcher program. The application record is written into
 * a zeroed buffer at fixed offsets, so its fields can be set in any order and the gaps between
 * them stay 0. The resource, library list and text writers grow their output by appending, so
 * there the order of the statements is the layout. Each public function builds and returns its own
 * buffer, and nothing is kept between calls.
 */
#include "tools/fixturekit/LauncherBlockWriter.h"

#include <algorithm>
#include <cstring>

namespace fixture {

namespace {

void PutU32(Bytes& out, size_t at, uint32_t value) {
  // Lowest byte first whatever the host's byte order: 0x1234 becomes 34 12 00 00. The caller keeps
  // at + 4 within the buffer.
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

void PutU64(Bytes& out, size_t at, uint64_t value) {
  PutU32(out, at, uint32_t(value));
  PutU32(out, at + 4, uint32_t(value >> 32));
}

// A text in a field of `chars` UTF-16 units, the last one always 0.
void PutText(Bytes& out, size_t at, std::u16string_view text, size_t chars) {
  // The last unit is left untouched and counts on the buffer being zeroed; chars must be at least
  // 1. A field of 4 units takes "jpeg" as "jpe".
  const size_t kept = std::min(text.size(), chars - 1);
  for (size_t i = 0; i < kept; ++i) {
    out[at + 2 * i] = uint8_t(text[i]);
    out[at + 2 * i + 1] = uint8_t(text[i] >> 8);
  }
}

void PutStyle(Bytes& out, size_t at, const LauncherTextStyle& style) {
  PutU32(out, at, uint32_t(style.left));
  PutU32(out, at + 4, uint32_t(style.top));
  PutText(out, at + 8, style.face, 261);
  // 8 bytes of position and 261 * 2 of face end at 530. The whole style takes 546 bytes (0x222),
  // so the one at 0x8aa ends where splashText starts, 0xacc.
  PutU32(out, at + 530, style.pointSize);
  PutU32(out, at + 534, style.bold);
  PutU32(out, at + 538, style.colour);
  PutU32(out, at + 542, style.rightAligned);
}

void AppendU64(Bytes& out, uint64_t value) {
  AppendU32(out, uint32_t(value));
  AppendU32(out, uint32_t(value >> 32));
}

}  // namespace

Bytes WriteLauncherRecord(const LauncherRecord& r) {
  Bytes out(kLauncherRecordBytes, 0);
  PutU64(out, 0x000, r.externalOffset);
  PutText(out, 0x008, r.vmFileName, 261);
  PutText(out, 0x212, r.imageFileName, 261);
  PutText(out, 0x41c, r.containerPath, 261);
  PutU64(out, 0x626, r.containerOffset);
  PutU32(out, 0x62e, r.containerSize);
  PutU32(out, 0x632, r.containerEnd);
  PutU32(out, 0x63a, r.besideProgramOnly);
  PutU32(out, 0x642, r.libraryListSize);
  PutU32(out, 0x646, r.externalSize);
  PutU32(out, 0x64e, r.severalInstances);
  PutText(out, 0x652, r.applicationName, 261);
  PutU64(out, 0x85c, r.splashOffset);
  PutU32(out, 0x864, r.splashSize);
  PutText(out, 0x868, r.splashImageName, 4);
  PutU32(out, 0x874, uint32_t(r.language));
  PutU32(out, 0x878, r.registrySearch);
  PutText(out, 0x87c, r.requiredVersion, 23);
  PutStyle(out, 0x8aa, r.splashStyle);
  PutText(out, 0xacc, r.splashText, 101);
  PutStyle(out, 0xb96, r.secondStyle);
  PutStyle(out, 0xdb8, r.versionStyle);
  PutText(out, 0xfda, r.versionText, 101);
  PutU32(out, 0x10a4, r.splashWithTexts);
  PutU32(out, 0x10ac, r.fullScreenSplash);
  PutU32(out, 0x10b8, r.launcherParameter);
  return out;
}

Bytes WriteLauncherResources(uint64_t startOffset, const std::vector<LauncherResource>& resources) {
  Bytes out;
  std::vector<uint64_t> offsets;
  for (const LauncherResource& resource : resources) {
    // Taken before the bytes go in, and counted from the start of the program file: with
    // startOffset 1000 and sizes 10 and 5 the offsets are 1000 and 1010, and the directory lies at
    // 1015.
    offsets.push_back(startOffset + out.size());
    out.insert(out.end(), resource.bytes.begin(), resource.bytes.end());
  }
  const uint64_t directory = startOffset + out.size();
  for (size_t i = 0; i < resources.size(); ++i) {
    char type[16] = {};
    // A type of 16 characters fills the field and has no terminator; a shorter one is padded with
    // 0.
    std::memcpy(type, resources[i].type.data(), std::min<size_t>(resources[i].type.size(), sizeof type));
    out.insert(out.end(), type, type + sizeof type);
    AppendU32(out, resources[i].name);
    AppendU64(out, offsets[i]);
    AppendU32(out, uint32_t(resources[i].bytes.size()));
  }
  const char marker[8] = {'K', 'V', 'E', 'X', 'E', 'R', 'E', 'S'};
  out.insert(out.end(), marker, marker + sizeof marker);
  AppendU32(out, 1);
  AppendU32(out, uint32_t(resources.size()));
  AppendU64(out, directory);
  return out;
}

Bytes WriteLibraryListBlock(uint16_t version, uint16_t flags, const std::vector<LibraryBlockEntry>& entries) {
  const char signature[] = "***KSL list***";
  Bytes out(signature, signature + 14);
  AppendU16(out, version);
  AppendU16(out, flags);
  for (const LibraryBlockEntry& entry : entries) {
    out.push_back(entry.flags);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.push_back(0);
    AppendU16(out, entry.component);
    AppendU16(out, entry.libraryIndex);
    // Both tests are strict: version 0x5900 adds one word, 0x5901 adds two.
    if (version > 0x5800) AppendU32(out, 0);
    if (version > 0x5900) AppendU32(out, 0);
  }
  // Stands where the flags byte of a next entry would.
  out.push_back(0x80);
  return out;
}

Bytes Utf16TextResource(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) AppendU16(out, c);
  AppendU16(out, 0);
  return out;
}

}  // namespace fixture
