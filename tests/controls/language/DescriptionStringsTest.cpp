// Texts of control descriptions: the code page of a string record and the
// versioned text item, with damaged items.
#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/DescriptionStrings.h"
#include "controls/objectmodel/language/LanguageObject.h"

namespace {

class CCodePageObject final : public CLanguageObject {
 public:
  uint32_t nGetControlType() noexcept override { return 5; }
  uint32_t nDescriptionCodePage() noexcept override {
    ++asked;
    return 1251;
  }
  int asked = 0;
};

// An item: version word, text record, length word, then further bytes of
// the record.
void WriteItem(CBinaryStream& stream, int32_t version, const char16_t* text, uint32_t length, uint32_t padding) {
  stream.WriteInt32(uint32_t(version));
  stream.WriteStringRecord(text);
  stream.WriteInt32(length);
  for (uint32_t i = 0; i < padding; ++i) stream.WriteByte(0xEE);
}

void ExpectPending(uint32_t code) {
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(uint32_t(pending->nCode), code);
  pending->Release();
}

TEST(DescriptionStrings, TheObjectNamesTheCodePageExceptForFormatOne) {
  auto* object = new CCodePageObject;
  for (uint32_t format : {1u, 2u}) {
    CBinaryStream stream;
    stream.WriteStringRecord(u"Caption");
    stream.nRewind();
    DescriptionStream description{stream, format};
    char16_t* text = nullptr;
    ASSERT_TRUE(ReadDescString(object, description, &text));
    EXPECT_EQ(std::u16string(text), u"Caption");
    HStrFree(&text);
  }
  EXPECT_EQ(object->asked, 1);  // format 2 only
  object->nReleaseReference();
}

TEST(DescriptionStrings, OldEightBitTextsAreReadInTheDescriptionsCodePage) {
  auto* object = new CCodePageObject;
  struct Row {
    uint32_t format;
    char16_t expected;
  } rows[] = {{1, u'\u00C0'}, {2, u'\u0410'}};  // byte 0xC0 in code pages 1252 and 1251
  for (const Row& row : rows) {
    CBinaryStream stream;
    stream.WriteByte(0xC0);
    stream.WriteByte(0);
    stream.nRewind();
    DescriptionStream description{stream, row.format};
    char16_t* text = nullptr;
    ASSERT_TRUE(ReadDescString(object, description, &text));
    EXPECT_EQ(std::u16string(text), std::u16string(1, row.expected)) << row.format;
    HStrFree(&text);
  }
  object->nReleaseReference();
}

TEST(DescriptionStrings, AnItemMovesToTheEndOfItsRecord) {
  auto* owner = new CCodePageObject;
  for (ILanguageObject* itemOwner : {static_cast<ILanguageObject*>(nullptr), static_cast<ILanguageObject*>(owner)}) {
    CBinaryStream stream;
    WriteItem(stream, 101, u"Title", 4 + 3, 3);  // three bytes of a newer version
    stream.WriteInt32(77);
    stream.nRewind();
    DescriptionStream description{stream, 2};
    DescStringItem item{itemOwner};
    ASSERT_TRUE(ReadDescStringItem(description, item));
    EXPECT_EQ(std::u16string(item.text), u"Title");
    EXPECT_EQ(stream.ReadInt32(), 77u);
    HStrFree(&item.text);
  }
  EXPECT_EQ(owner->asked, 1);  // the owner's reading names the code page
  owner->nReleaseReference();
}

TEST(DescriptionStrings, VersionsOutsideTheRangeSetThePendingErrorOnce) {
  struct Row {
    int32_t version;
    uint32_t code;
  } rows[] = {{0, kErrDescriptionTooOld}, {-1, kErrDescriptionTooOld}, {102, kErrDescriptionTooNew}};
  for (const Row& row : rows) {
    CBinaryStream stream;
    WriteItem(stream, row.version, u"x", 0, 0);
    stream.nRewind();
    DescriptionStream description{stream, 2};
    DescStringItem item;
    EXPECT_FALSE(ReadDescStringItem(description, item));
    EXPECT_EQ(item.text, nullptr);
    EXPECT_EQ(stream.nPosition(), 4u);  // nothing more is read
    ExpectPending(row.code);
  }
  SetPendingError(kErrTimerOtherThread);
  CBinaryStream stream;
  WriteItem(stream, 0, u"x", 0, 0);
  stream.nRewind();
  DescriptionStream description{stream, 2};
  DescStringItem item;
  EXPECT_FALSE(ReadDescStringItem(description, item));
  ExpectPending(kErrTimerOtherThread);  // the earlier error stays
}

TEST(DescriptionStrings, DamagedItemsAreRefused) {
  CBinaryStream whole;
  WriteItem(whole, 1, u"Name", 4 + 2, 2);
  uint32_t size = whole.nSize();
  struct Row {
    uint32_t keep;
    const char* why;
  } rows[] = {{3, "one byte short of the version"}, {size - 3, "inside the length word"}, {size - 1, "a byte of the record missing"}};
  for (const Row& row : rows) {
    CBinaryStream stream;
    stream.WriteBytes(whole.pData(), row.keep);
    stream.nRewind();
    DescriptionStream description{stream, 2};
    DescStringItem item;
    EXPECT_FALSE(ReadDescStringItem(description, item)) << row.why;
    HStrFree(&item.text);
    EXPECT_FALSE(bHasPendingError()) << row.why;
  }
}

}  // namespace
