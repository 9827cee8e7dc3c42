#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "vm/code/project/WindowImage.h"

namespace {

class Items : public IItemEnumeration, public IItemFlags {
 public:
  bool bEnumerate(uint32_t kind, IItemVisitor& visitor) noexcept override {
    EXPECT_EQ(kind, 1u);
    for (uint16_t item : {uint16_t{5}, uint16_t{35}, uint16_t{9}})
      if (visitor.nWriteItem(item) != 0) return false;
    return true;
  }
  SItemFlags Flags(uint16_t item) noexcept override {
    switch (item) {
      case 5: return {0x04, 0x08};
      case 35: return {0x08, 0x04};
      default: return {0x01, 0x02};  // neither field nor member item
    }
  }
};

class ValueObject : public IImageValueObject {
 public:
  void Release() noexcept override { ++releases; }
  bool bHasItem(uint16_t) noexcept override { return true; }
  bool bReadItem(uint16_t item, CTypedValue& value) noexcept override {
    value.SetInt32(item * 100);
    return true;
  }
  void EndAccess() noexcept override {}
  int releases = 0;
};

class Window : public IImageWindow {
 public:
  void BeginRead() noexcept override { ++reads; }
  void EndRead() noexcept override { --reads; }
  SWindowValues Values() noexcept override {
    SWindowValues values;
    values.presence = 0x1F;
    values.value64 = 0x1122334455667788ull;
    values.values[0] = 1;
    values.text = u"Title";
    return values;
  }
  std::vector<std::u16string> FieldNames(uint32_t) noexcept override { return {u"F1", u"F2"}; }
  void FillFieldRecord(const std::u16string& field, uint32_t option, SFieldRecord& record) noexcept override {
    record.name = field;
    record.kind = 7;
    record.word = option;
    record.text = u"text of " + field;
    record.members = {u"M1", u"M2"};
  }
  int32_t nReadFieldItem(const std::u16string&, uint16_t item, CTypedValue& value) noexcept override {
    value.SetInt32(item);
    return 0;
  }
  int32_t nMemberValue(const std::u16string& field, const std::u16string& member, IImageValueObject** out,
                       SMemberRecord& record) noexcept override {
    if (member == u"M2") return field == stopAtField ? 2 : 1;
    *out = &object;
    record.text = u"t";
    return 0;
  }
  int reads = 0;
  ValueObject object;
  std::u16string stopAtField;
};

// Reads the image back by its documented layout.
class Reader {
 public:
  explicit Reader(const CBinaryStream& stream) : data_(stream.pData()), size_(stream.nSize()) {}
  uint32_t U32() {
    uint32_t value = 0;
    std::memcpy(&value, data_ + at_, 4);
    at_ += 4;
    return value;
  }
  std::string Utf8() {
    std::string text(reinterpret_cast<const char*>(data_ + at_));
    at_ += text.size() + 1;
    return text;
  }
  size_t at_ = 0;
  const uint8_t* data_;
  size_t size_;
};

TEST(WindowImageTest, FieldsAndMembersWithTheirItems) {
  Window window;
  Items items;
  CBinaryStream stream;
  ASSERT_EQ(nWriteWindowImage(window, items, items, 0, stream), 0);
  EXPECT_EQ(window.reads, 0);
  Reader in(stream);
  EXPECT_EQ(in.U32(), stream.nSize());
  in.at_ += in.U32() - 4;  // the values block
  EXPECT_EQ(in.U32(), 2u);  // fields
  for (const char* field : {"F1", "F2"}) {
    const size_t start = in.at_;
    const uint32_t fieldSize = in.U32();
    EXPECT_EQ(in.U32(), 4 + 3 + 8u);  // name block
    EXPECT_EQ(in.Utf8(), field);
    EXPECT_EQ(in.U32(), 7u);
    EXPECT_EQ(in.U32(), 0u);
    const size_t items = in.at_;
    const uint32_t itemsSize = in.U32();
    EXPECT_EQ(in.U32(), 2u);   // items 5 and 35 (first flag byte 0x0C)
    EXPECT_EQ(in.U32(), 35u);  // the highest
    in.at_ = items + itemsSize;
    EXPECT_EQ(in.U32(), 2u);  // members
    const size_t member = in.at_;
    const uint32_t memberSize = in.U32();
    in.at_ += in.U32() - 4;  // the member's names and value
    in.U32();
    EXPECT_EQ(in.U32(), 1u);  // item 35 is never written for a member; 9 has no flag
    EXPECT_EQ(in.U32(), 5u);
    in.at_ = member + memberSize;  // M2 had no value object: nothing written
    EXPECT_EQ(in.at_, start + fieldSize);
  }
  EXPECT_EQ(in.at_, stream.nSize());
  EXPECT_EQ(window.object.releases, 2);
}

TEST(WindowImageTest, AMemberThatStopsEndsTheImageWithItsBlocksClosed) {
  Window window;
  window.stopAtField = u"F1";
  Items items;
  CBinaryStream stream;
  EXPECT_EQ(nWriteWindowImage(window, items, items, 0, stream), 1);
  Reader in(stream);
  EXPECT_EQ(in.U32(), stream.nSize());
  in.at_ += in.U32() - 4;
  EXPECT_EQ(in.U32(), 2u);
  EXPECT_EQ(in.U32() + in.at_ - 4, stream.nSize());  // F1's block closes the image: F2 is not written
}

TEST(WindowImageTest, CopyFieldRecordTakesNameWordsAndTextButNotTheMembers) {
  Window window;
  SFieldRecord out;
  out.members = {u"Own"};
  CopyFieldRecord(window, out, u"F1", 6);
  EXPECT_EQ(out.name, u"F1");
  EXPECT_EQ(out.kind, 7u);
  EXPECT_EQ(out.word, 6u);  // the option reached the window
  EXPECT_EQ(out.text, u"text of F1");
  EXPECT_EQ(out.members, std::vector<std::u16string>{u"Own"});
}

}  // namespace
