// Reading JSON into an array of structures that already holds elements: the
// kept elements are refilled in place, yet no old member survives a read
// that fails half-way, and a reference into an element keeps what it saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/variables/serialization/SerializerErrors.h"

using namespace sertest;
using namespace testclasses;

namespace {

struct SRowValue {
  int32_t id;
  std::u16string name;
  bool operator==(const SRowValue&) const = default;
};

void PrintTo(const SRowValue& row, std::ostream* out) {
  *out << "{" << row.id << ", \"" << std::string(row.name.begin(), row.name.end()) << "\"}";
}

// The root is a dynamic array of Row { Id, Name }, three rows read in first.
class JsonRefill : public ::testing::Test {
 protected:
  void SetUp() override {
    IJsonFactory* pFactory = NewFactory();
    ASSERT_NE(pFactory, nullptr) << dlerror();
    pFactory->Free();
    row = NewClass(u"Row", {});
    AddMember(row, u"Id", CValueType(8, 0));
    AddMember(row, u"Name", CValueType(16, 0));
    Finish(row);
    CValueType rowType(kVtStructure, 0);
    rowType.SetDescription(row);
    CArray* rows = pNewArray(kArrayInstantiated, rowType);
    rowType.Release();
    StoreStorage(slot, rows);
    const int32_t none = 0;
    ASSERT_TRUE(rows->bInitDimensions(1, &none, kArrayInstantiated, nullptr, nullptr, &error));
    ASSERT_TRUE(Read(R"([ {"Id": 1, "Name": "a"}, {"Id": 2, "Name": "b"}, {"Id": 3, "Name": "c"} ])"))
        << error.nCode;
  }
  void TearDown() override {
    if (CArray* rows = Rows()) rows->Release(nullptr);
    type.Release();
    Free({row});
  }
  CArray* Rows() { return LoadStorage<CArray*>(slot); }
  bool Read(const std::string& json) {
    buffer.bytes.assign(json.begin(), json.end());
    error.Reset();
    CJsonSerializer reader(nullptr, &error, kSerializeJson, NewFactory());
    return reader.bDeserialize(&buffer, slot, type);
  }
  SRowValue ValueAt(uint8_t* element) {
    CTypedValue name = Get(MemberAt(row, element, u"Name"), MemberType(row, u"Name"));
    const char16_t* text = nullptr;
    EXPECT_EQ(name.nGetTextW(&text), 0);
    return {LoadStorage<int32_t>(MemberAt(row, element, u"Id")), text ? text : u""};
  }
  std::vector<SRowValue> Values() {
    std::vector<SRowValue> values;
    for (uint32_t i = 0; i < Rows()->nCount(); ++i) values.push_back(ValueAt(Rows()->pElementAtLinear(i)));
    return values;
  }

  CClassDescription* row = nullptr;
  uint8_t slot[4] = {};
  CValueType type{kVtDynamicArray, 0};
  CBytesVariable buffer;
  CXError error;
};

// A failure stops the read; the elements it did not finish hold initial
// values, as if every kept element had been reset before the read began.
TEST_F(JsonRefill, AFailedReadLeavesNoOldMember) {
  struct SCase {
    const char* json;
    uint32_t error;
    std::vector<SRowValue> rows;
  };
  const SCase cases[] = {
      {R"([ {"Name": "p"}, {"Id": 4}, 5 ])", kErrJsonNotObject, {{0, u"p"}, {4, u""}, {0, u""}}},
      {R"([ {"Id": 6}, 7, {"Id": 8} ])", kErrJsonNotObject, {{6, u""}, {0, u""}, {0, u""}}},
      {R"([ {"Id": 9, "Name": null}, {"Id": 1}, {"Id": 2} ])", kErrJsonMemberFailed, {{9, u""}, {0, u""}, {0, u""}}},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(Read(R"([ {"Id": 1, "Name": "a"}, {"Id": 2, "Name": "b"}, {"Id": 3, "Name": "c"} ])"));
    EXPECT_FALSE(Read(c.json)) << c.json;
    EXPECT_EQ(error.nCode, int32_t(c.error)) << c.json;
    EXPECT_EQ(Values(), c.rows) << c.json;
  }
}

// An element some reference points into is handed over to that reference
// before the read gives the element its new values.
TEST_F(JsonRefill, AReferenceIntoAnElementKeepsItsOldValues) {
  uint8_t* first = Rows()->pElementAtLinear(0);
  CStructRef* reference = CStructRef::pFind(first, row);
  ASSERT_NE(reference, nullptr);
  ASSERT_TRUE(Read(R"([ {"Id": 7}, {"Name": "y", "Id": 8} ])")) << error.nCode;
  EXPECT_EQ(Values(), (std::vector<SRowValue>{{7, u""}, {8, u"y"}}));
  ASSERT_NE(reference->pData(), nullptr);
  EXPECT_NE(reference->pData(), Rows()->pElementAtLinear(0));
  EXPECT_EQ(ValueAt(reference->pData()), (SRowValue{1, u"a"}));
  reference->Release(nullptr);
  EXPECT_EQ(CStructRef::nLiveReferences(), 0u);
}

}  // namespace
