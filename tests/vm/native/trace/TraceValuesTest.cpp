// The traced form of values: codes and data, the cut of long texts at the
// exact boundary, and language objects traced by their value.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/trace/TraceRecords.h"
#include "tests/vm/native/trace/TraceFixture.h"

namespace {

using tracetest::Bytes;

Bytes Traced(CStackEntry& slot) {
  Bytes bytes;
  SerializeTraceValue(nullptr, bytes, &slot);
  if (slot.m_nOwns) slot.Clear(nullptr);
  return bytes;
}

CStackEntry Raw(uint16_t code, uint64_t data) {
  CStackEntry slot{};
  slot.SetEmpty();
  slot.SetRaw(code, &data, sizeof data, 0);
  return slot;
}

TEST(TraceValues, PlainCodesCarryTheirWidth) {
  struct Case {
    uint16_t code;
    size_t dataBytes;
  } cases[] = {{1, 4}, {2, 1}, {6, 1}, {3, 2}, {7, 2}, {4, 4}, {8, 4}, {11, 4},
               {5, 8}, {9, 8}, {12, 8}, {26, 0}, {0, 0}};
  const uint64_t data = 0x0807060504030201ull;
  for (const Case& c : cases) {
    CStackEntry slot = Raw(c.code, data);
    Bytes expected{uint8_t(c.code), 0};
    for (size_t i = 0; i < c.dataBytes; ++i) expected.push_back(uint8_t(i + 1));
    EXPECT_EQ(Traced(slot), expected) << c.code;
  }
}

TEST(TraceValues, TextsAreCutPast1024Units) {
  struct Case {
    uint16_t code;
    uint32_t length;
    uint16_t tracedLength;
    uint32_t keptUnits;
  } cases[] = {{16, 0, 0, 0},       {16, 1023, 1023, 1023}, {16, 1024, 1024, 1024}, {16, 1025, 1027, 1024},
               {16, 3000, 1027, 1024}, {19, 1024, 1024, 1024}, {19, 1025, 1027, 1024}, {19, 5, 5, 5}};
  for (const Case& c : cases) {
    const size_t unit = c.code == 16 ? 2 : 1;
    std::u16string wide;
    std::string ansi;
    for (uint32_t i = 0; i < c.length; ++i) wide += char16_t(0x100 + i % 7), ansi += char('a' + i % 7);
    CRefString text;
    if (unit == 2) ASSERT_EQ(text.nAssignWide(wide.c_str(), int32_t(wide.size())), 0);
    else ASSERT_EQ(text.nAssignBytes(ansi.data(), int32_t(ansi.size())), 0);
    CStackEntry slot{};
    slot.SetEmpty();
    slot.SetString(text, c.code);
    const Bytes bytes = Traced(slot);
    const bool cut = c.tracedLength != c.length;
    ASSERT_EQ(bytes.size(), 4 + c.keptUnits * unit + (cut ? 3 * unit : 0)) << c.code << " " << c.length;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, c.code);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, c.tracedLength);
    const uint8_t* first = text.pBytes();
    EXPECT_TRUE(std::equal(bytes.begin() + 4, bytes.begin() + 4 + long(c.keptUnits * unit), first));
    if (cut)
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bytes[4 + c.keptUnits * unit + i * unit], '.');
        if (unit == 2) EXPECT_EQ(bytes[5 + c.keptUnits * unit + i * unit], 0);
      }
  }
}

// A slot kind whose objects read as the integer 42, or fail to read.
constexpr uint16_t kReadableKind = 0xfe71;
constexpr uint16_t kUnreadableKind = 0xfe72;
int gReleases = 0;

void ReleaseObject(CStackEntry*, CExecContext*) noexcept { ++gReleases; }
void AddObjectReference(CStackEntry*) noexcept {}
int nReadObject(CStackEntry* entry, uint32_t, CExecContext*, CXError*) noexcept {
  if (entry->nCode() == kUnreadableKind) return 0;
  entry->SetInt32(42);
  return 2;
}
constexpr SStackObjectKind kObjectKind = {ReleaseObject, AddObjectReference, nReadObject};

TEST(TraceValues, ALanguageObjectIsTracedByItsValueOrBareWhenUnreadable) {
  RegisterStackObjectKind(kReadableKind, &kObjectKind);
  RegisterStackObjectKind(kUnreadableKind, &kObjectKind);
  CStackEntry readable = Raw(kReadableKind, 0);
  readable.m_nOwns = 1;
  EXPECT_EQ(Traced(readable), (Bytes{8, 0, 42, 0, 0, 0}));
  CStackEntry unreadable = Raw(kUnreadableKind, 0);
  unreadable.m_nOwns = 1;
  gReleases = 0;
  EXPECT_EQ(Traced(unreadable), (Bytes{kTraceUnreadObject, 0}));
  // The temporary copies are cleared, the traced slots too (by Traced).
  EXPECT_EQ(gReleases, 2);
  RegisterStackObjectKind(kReadableKind, nullptr);
  RegisterStackObjectKind(kUnreadableKind, nullptr);
}

}  // namespace
