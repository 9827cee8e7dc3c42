// Element streams: reads and seeks stay inside the element's range.
#include "ContainerTestSupport.h"
#include "common/streams/ReadOnlyStream.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/ElementStream.h"

namespace containertest {
namespace {

// Hundred is written between two elements of letters while its own data are digits, so a read that
// left its range would show at once.
class ElementStreamTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    KvlContainer c;
    c.elements.push_back(Element(u"Before", u"b", 3, std::string(37, 'b')));
    std::string hundred;
    // The byte at offset i is the digit i % 10, so the bytes read tell where they came from:
    // offset 90 gives '0'.
    for (int i = 0; i < 100; ++i) hundred.push_back(static_cast<char>('0' + i % 10));
    c.elements.push_back(Element(u"Hundred", u"h", 3, hundred));
    c.elements.push_back(Element(u"After", u"a", 3, std::string(50, 'a')));
    KvlElement empty = Element(u"Empty", u"e", 3, "");
    // Takes out the part that Element() put in; an empty part would still be a part.
    empty.mainParts.clear();
    c.elements.push_back(empty);
    path_ = Put("s.kvl", c);
    ASSERT_TRUE(container_.bOpen(path_.c_str(), 0));
  }
  // The caller owns the stream and must Release it. It still needs a bOpen, which is left to the
  // tests.
  CXKVLElement* Open(const char16_t* name) {
    CXKVLElement* stream = container_.pCreateElementStream(container_.pFindElementByNameOrPath(name, nullptr), nullptr);
    EXPECT_NE(stream, nullptr);
    return stream;
  }
  std::u16string path_;
  CLibraryContainer container_;
};

TEST_F(ElementStreamTest, ReadsAreCutOrRefusedAtTheEndOfTheRange) {
  CXKVLElement* stream = Open(u"Hundred");
  CXError error;
  ASSERT_TRUE(stream->bOpen(&error, u"hundred", GENERIC_READ, 0, OPEN_EXISTING, 0, 0));
  EXPECT_EQ(stream->nGetLength(&error), 100);
  char buffer[32] = {};
  uint32_t got = 99;
  // 100 - 90 leaves 10 bytes, so 20 asked become 10 read, reported through got. The same read
  // without a count has nowhere to report a short result and is refused instead.
  ASSERT_TRUE(stream->bReadAt(&error, 90, buffer, 20, &got));
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(std::string(buffer, got), "0123456789");
  EXPECT_FALSE(stream->bReadAt(&error, 90, buffer, 20, nullptr));
  EXPECT_EQ(error.nMessageIdCount() > 0 ? error.nMessageId(0) : 0u, kvl::kMsgReadBeyond);
  std::u16string details = error.pszDebug ? error.pszDebug : u"";
  for (const char16_t* line : {u"CXKVLElement::bRead -> lecture dans un element de KVL",
                               u" - taille de l'element : 100", u" - offset de lecture : 90", u" - taille a lire : 20"})
    EXPECT_NE(details.find(line), std::u16string::npos) << std::string(line, line + 10);
  got = 5;
  // Reading exactly at the end with a count to fill is no failure and gives 0 bytes; got starts at
  // 5 to show that it is written.
  EXPECT_TRUE(stream->bReadAt(&error, 100, buffer, 4, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(stream->bReadAt(&error, -1, buffer, 4, &got));
  stream->Release();
}

TEST_F(ElementStreamTest, SeeksStayInsideTheRange) {
  CXKVLElement* stream = Open(u"Hundred");
  CXError error;
  ASSERT_TRUE(stream->bOpen(&error, u"hundred", GENERIC_READ, 0, OPEN_EXISTING, 0, 0));
  // Position 100 is refused although a read there can succeed: the last position a seek accepts is
  // 99.
  EXPECT_FALSE(stream->bSeek(&error, 100, kSeekBegin));
  EXPECT_EQ(error.nMessageIdCount() > 0 ? error.nMessageId(0) : 0u, kvl::kMsgSeekBeyond);
  ASSERT_TRUE(stream->bSeek(&error, 99, kSeekBegin));
  EXPECT_EQ(stream->nGetPosition(&error), 99);
  // From the end the distance counts backwards: 100 - 1 = 99. Then -9 from the current position
  // gives 90, whose byte is '0'.
  ASSERT_TRUE(stream->bSeek(&error, 1, kSeekEnd));
  EXPECT_EQ(stream->nGetPosition(&error), 99);
  ASSERT_TRUE(stream->bSeek(&error, -9, kSeekCurrent));
  char c = 0;
  ASSERT_TRUE(stream->bRead(&error, &c, 1, nullptr));
  EXPECT_EQ(c, '0');
  EXPECT_FALSE(stream->bSeek(&error, -1, kSeekBegin));
  stream->Release();
}

TEST_F(ElementStreamTest, AnElementWithoutPartsHasNoData) {
  CXKVLElement* stream = Open(u"Empty");
  CXError error;
  char c;
  EXPECT_FALSE(stream->bOpen(&error, u"e", GENERIC_READ, 0, OPEN_EXISTING, 0, 0));
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kvl::kErrNoData));
  // Cleared between calls so that each failure has to set the code itself.
  error.Reset();
  EXPECT_FALSE(stream->bReadAt(&error, 0, &c, 1, nullptr));
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kvl::kErrNoData));
  error.Reset();
  EXPECT_FALSE(stream->bSeek(&error, 0, kSeekBegin));
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kvl::kErrNoData));
  EXPECT_EQ(stream->nGetLength(&error), -1);
  stream->Release();
}

TEST_F(ElementStreamTest, CloseAllInvalidatesStreamsHandedOutEarlier) {
  CXKVLElement* stream = Open(u"Hundred");
  CXError error;
  ASSERT_TRUE(stream->bOpen(&error, u"hundred", GENERIC_READ, 0, OPEN_EXISTING, 0, 0));
  // The stream object outlives this, as the test holds its reference, but its data do not: reads
  // answer as for an element without parts, and Release is still due.
  container_.CloseAll();
  char c;
  EXPECT_FALSE(stream->bReadAt(&error, 0, &c, 1, nullptr));
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kvl::kErrNoData));
  stream->Release();
}

// Through the common library's read-only adapter the element reads like a
// file of its own.
TEST_F(ElementStreamTest, ReadsAsAStreamThroughTheAdapter) {
  CXKVLElement* element = Open(u"Hundred");
  auto* stream = new CReadOnlyStream(element);
  // The adapter holds the element by a reference of its own, so this one can go before the first
  // read.
  element->Release();
  ASSERT_TRUE(stream->bOpen(u"hundred", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, nullptr));
  char buffer[4] = {};
  ASSERT_TRUE(stream->bReadAt(10, buffer, 4, nullptr));
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_FALSE(stream->bWrite("x", 1, nullptr));
  stream->Release();
}

}  // namespace
}  // namespace containertest
