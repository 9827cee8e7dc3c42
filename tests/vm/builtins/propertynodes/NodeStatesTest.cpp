#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypedValueRecord.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/builtins/propertynodes/AccessNodes.h"

namespace {

// Reads back what a node wrote (little-endian).
struct SReader {
  explicit SReader(const CBinaryStream& stream) : p(stream.pData()), n(stream.nSize()) {}
  template <class T>
  T Get() {
    T value{};
    EXPECT_LE(pos + sizeof value, n);
    if (pos + sizeof value <= n) std::memcpy(&value, p + pos, sizeof value);
    pos += sizeof value;
    return value;
  }
  // A sized block's count, checked against the bytes left; the block's end.
  size_t Block() {
    const size_t start = pos;
    const uint32_t size = Get<uint32_t>();
    EXPECT_GE(size, 4u);
    EXPECT_LE(start + size, n);
    return start + size;
  }
  const uint8_t* p;
  size_t n;
  size_t pos = 0;
};

// The string record of a name, as the stream writes one.
std::vector<uint8_t> NameRecord(const char16_t* name) {
  CBinaryStream stream;
  EXPECT_TRUE(stream.WriteStringRecord(name));
  return {stream.pData(), stream.pData() + stream.nSize()};
}

// The leading part of a node's state: its tag, the empty block, the name,
// the second empty block; answers the end of the node's block.
size_t ReadHeader(SReader& reader, uint32_t tag, const char16_t* name) {
  if (tag) {
    EXPECT_EQ(reader.Get<uint32_t>(), tag);
  }
  const size_t end = reader.Block();
  EXPECT_EQ(reader.Get<uint32_t>(), 4u) << "the first empty block";
  const size_t nameEnd = reader.Block();
  const size_t textEnd = reader.Block();
  const std::vector<uint8_t> record = NameRecord(name);
  EXPECT_EQ(textEnd - reader.pos, record.size());
  EXPECT_EQ(textEnd, nameEnd);
  if (textEnd - reader.pos == record.size()) {
    EXPECT_EQ(std::memcmp(reader.p + reader.pos, record.data(), record.size()), 0);
  }
  reader.pos = nameEnd;
  EXPECT_EQ(reader.Get<uint32_t>(), 4u) << "the second empty block";
  return end;
}

// The property block: the ids written and their values as 32-bit numbers
// (texts as their first character).
std::vector<std::pair<int32_t, int32_t>> ReadProperties(SReader& reader, int32_t* pnHighest) {
  const size_t end = reader.Block();
  const uint32_t count = reader.Get<uint32_t>();
  *pnHighest = reader.Get<int32_t>();
  std::vector<std::pair<int32_t, int32_t>> written;
  for (uint32_t i = 0; i < count && reader.pos < end; ++i) {
    const size_t propertyEnd = reader.Block();
    const int32_t id = reader.Get<uint16_t>();
    CTypedValue value;
    size_t pos = reader.pos;
    EXPECT_EQ(nReadTypedValueRecord(&value, reader.p, propertyEnd, &pos), 0);
    EXPECT_EQ(pos, propertyEnd) << "the value fills the property's block";
    int32_t n = 0;
    if (value.nLowType() == 16) {
      const char16_t* text = nullptr;
      value.nGetTextW(&text);
      n = text ? text[0] : 0;
    } else {
      value.nGetInt32(&n);
    }
    written.emplace_back(id, n);
    reader.pos = propertyEnd;
  }
  EXPECT_EQ(reader.pos, end);
  return written;
}

// Properties 0 .. 56 of both families, available by rows of three object
// types: 0 readable by types 1 and 2, 1 writable by type 2 only, 2 with
// other bits only, 3 and 5 by all (3 has no value), 56 by all but never
// saved.
struct STables {
  STables() {
    for (auto& d : descriptors) d.declaredType = 8;
    const uint8_t rows[][kTypes] = {{0, 8, 8}, {0, 0, 4}, {1, 2, 0x10}, {12, 12, 12}, {0, 0, 0}, {8, 8, 8}};
    std::memcpy(availability, rows, sizeof rows);
    std::memset(availability[56], 8, kTypes);
    InstallPropertyTable(kFamilyGate, &table);
    InstallPropertyTable(kFamilyOwnProperty, &table);
  }
  ~STables() {
    InstallPropertyTable(kFamilyGate, nullptr);
    InstallPropertyTable(kFamilyOwnProperty, nullptr);
  }
  static constexpr uint32_t kTypes = 3;
  SNodePropertyDescriptor descriptors[57];
  uint8_t availability[57][kTypes] = {};
  SPropertyTable table{56, descriptors, &availability[0][0], kTypes};
};

TEST(NodeStates, ANodeSavesTheReadablePropertiesOfItsTargetsType) {
  STables tables;
  const struct {
    const char* name;
    bool gate;
    bool gateBound;
    uint32_t controlType;
    std::vector<std::pair<int32_t, int32_t>> written;
    int32_t highest;
  } cases[] = {
      {"own properties, type 2", false, false, 2, {{0, 5}, {1, 'x'}, {5, 7}}, 5},
      {"own properties, type 1", false, false, 1, {{0, 5}, {5, 7}}, 5},
      {"own properties, type 0", false, false, 0, {{5, 7}}, 5},
      {"a type past the rows", false, false, 3, {}, -1},
      {"through the gate", true, true, 2, {{0, 5}, {1, 'x'}, {5, 7}}, 5},
      {"no gate bound", true, false, 2, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoundFakeGate gate;
    if (!c.gateBound) gate.Unbind();
    FakeTarget object{u"OBJ", c.gate ? kTargetFamilyControl : kTargetFamilyOwnProperties, c.controlType};
    object.SetInt(0, 5);
    object.SetText(1, u"x");
    object.SetInt(2, 2);
    object.SetInt(5, 7);
    object.SetInt(56, 56);
    object.AddRef();
    CAccessNode* pNode = c.gate ? pNewControlNode(&object, 0) : pNewObjectNode(&object, 0);
    CBinaryStream stream;
    ASSERT_EQ(pNode->nSaveState(stream), 0);
    SReader reader(stream);
    const size_t end = ReadHeader(reader, 0, u"OBJ");
    int32_t highest = 0;
    EXPECT_EQ(ReadProperties(reader, &highest), c.written);
    EXPECT_EQ(highest, c.highest);
    EXPECT_EQ(reader.pos, end);
    EXPECT_EQ(end, stream.nSize());
    pNode->Release();
    EXPECT_EQ(object.refs, 1);
  }
}

struct Window final : IWindowRecord {
  explicit Window(FakeTarget& target) : target(target) {}
  ILanguageTarget* pWindowTarget() noexcept override { return &target; }
  void EnumerateWindowChildren(IChildVisitor& visitor) noexcept override { FakeTarget::Enumerate(listed, visitor); }
  FakeTarget& target;
  std::vector<FakeTarget::SListed> listed;
};

// Children of a context object (its own enumeration) and of a window (its
// record's): each one written names an object of a control or of its own
// properties, and is saved by a node made for it, then dropped.
TEST(NodeStates, AWindowAndAContextObjectSaveTheirChildren) {
  STables tables;
  BoundFakeGate gate;  // the control's properties go through it
  FakeTarget control{u"C1", kTargetFamilyControl, 2};
  control.SetInt(0, 11);
  FakeTarget object{u"C4", kTargetFamilyOwnProperties, 2};
  object.SetInt(5, 44);
  FakeTarget button{u"B", kTargetFamilyControl, 1};
  FakeTarget plain{u"P", kTargetFamilyControl, 0};
  FakeTarget series{u"S", kTargetFamilyChartSeries, 2};
  const std::vector<FakeTarget::SListed> listed = {
      {{&control, 101, 201}, false}, {{&button, 102, 202}, false}, {{&plain, 103, 203}, true},
      {{nullptr, 104, 0}, false},    {{&object, 105, 205}, true},  {{&series, 106, 206}, false},
  };
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "context object");
    FakeTarget parent{u"FEN", kTargetFamilyOwnProperties, 2};
    parent.enumerated = listed;
    Window record{parent};
    record.listed = listed;
    CAccessNode* pNode = window ? pNewWindowNode(&record) : pNewContextObjectNode(&parent);
    CBinaryStream stream;
    ASSERT_EQ(pNode->nSaveState(stream), 0);
    SReader reader(stream);
    const size_t end = ReadHeader(reader, window ? 1 : 4, u"FEN");
    const struct {
      uint64_t identity;
      uint64_t objectIdentity;
      const char16_t* name;
      std::vector<std::pair<int32_t, int32_t>> written;
    } expected[] = {{101, 201, u"C1", {{0, 11}}}, {105, 205, u"C4", {{5, 44}}}};
    for (const auto& e : expected) {
      EXPECT_EQ(reader.Get<uint32_t>(), 2u) << "a child's tag";
      const size_t childEnd = reader.Block();
      EXPECT_EQ(reader.Get<uint64_t>(), e.identity);
      EXPECT_EQ(reader.Get<uint64_t>(), e.objectIdentity);
      const size_t nodeEnd = ReadHeader(reader, 0, e.name);
      int32_t highest = 0;
      EXPECT_EQ(ReadProperties(reader, &highest), e.written);
      EXPECT_EQ(reader.pos, nodeEnd);
      EXPECT_EQ(nodeEnd, childEnd);
      reader.pos = childEnd;
    }
    EXPECT_EQ(reader.Get<uint32_t>(), 0u) << "the end of the children";
    EXPECT_EQ(reader.pos, end);
    EXPECT_EQ(end, stream.nSize());
    pNode->Release();
    EXPECT_EQ(parent.refs, 1);
    for (const FakeTarget* child : {&control, &object, &button, &plain, &series}) EXPECT_EQ(child->refs, 1) << child->name.size();
  }
}

}  // namespace
