/*
 * Exercises CTextSource, a stream over a named block that its owner supplies when opened for
 * reading and receives when written to. A stream is opened in one mode, used, and closed or
 * released; reads and seeks work on the block fetched by bOpen, while a write is handed straight
 * to the owner. COwner plays that owner and keeps what it was asked for and given, so the tests
 * can look at both sides.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/containers/TextSource.h"

namespace {

class COwner final : public ITextSourceOwner {
 public:
  // The pointer handed out refers to the block string itself, so the owner must outlive the open
  // stream and the string must not change meanwhile.
  bool bGetNamedBlock(const char16_t* name1, const char16_t* name2, const uint8_t** start,
                      uint32_t* size) noexcept override {
    asked = std::u16string(name1) + u"/" + name2;
    if (!hasBlock) return false;
    *start = reinterpret_cast<const uint8_t*>(block.data());
    *size = uint32_t(block.size());
    return true;
  }
  bool bStoreNamedBlock(const char16_t* name1, const char16_t* name2, const void* data,
                        uint32_t length) noexcept override {
    if (!accepts) return false;
    stored = std::string(static_cast<const char*>(data), length);
    asked = std::u16string(name1) + u"/" + name2;
    return true;
  }
  std::string block = "abcdef";
  bool hasBlock = true;
  bool accepts = true;
  std::string stored;
  std::u16string asked;
};

TEST(TextSource, ReadsTheOwnersBlock) {
  COwner owner;
  auto* stream = new CTextSource(&owner, u"Win", u"Image");
  ASSERT_TRUE(stream->bOpen(u"p", GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(owner.asked, u"Win/Image");
  EXPECT_EQ(std::u16string(stream->pszPath()), u"p");
  EXPECT_EQ(stream->nGetLength(), 6);
  char buffer[8] = {};
  ASSERT_TRUE(stream->bRead(buffer, 4, nullptr));
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(stream->nGetPosition(), 4);
  EXPECT_FALSE(stream->bRead(buffer, 3, nullptr));  // past the end without an out length
  // The preset 9 shows that the length is overwritten: from position 4 of 6, a request for 3 bytes
  // yields the remaining 2 and succeeds because the caller can learn the count.
  uint32_t read = 9;
  ASSERT_TRUE(stream->bRead(buffer, 3, &read));
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_FALSE(stream->bWrite("x", 1, nullptr));
  stream->Release();
}

TEST(TextSource, SeekStaysInsideTheBlock) {
  COwner owner;
  auto* stream = new CTextSource(&owner, u"a", u"b");
  ASSERT_TRUE(stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));
  // The rows share one stream, so each starts where the last one ended. Position 5 is the last
  // reachable byte of six: 6 from the beginning and 0 from the end are both refused, and a refused
  // seek keeps the position.
  struct Row {
    int64_t distance;
    uint32_t method;
    bool moves;
    int64_t at;
  } rows[] = {
      {5, kSeekBegin, true, 5},    {6, kSeekBegin, false, 5},  {-1, kSeekBegin, false, 5},
      {-5, kSeekCurrent, true, 0}, {-1, kSeekEnd, true, 5},    {0, kSeekEnd, false, 5},
      {2, 7, false, 5},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(stream->bSeek(row.distance, row.method), row.moves) << row.distance << " " << row.method;
    EXPECT_EQ(stream->nGetPosition(), row.at) << row.distance << " " << row.method;
  }
  stream->Release();
}

TEST(TextSource, WritesGoToTheOwner) {
  COwner owner;
  auto* stream = new CTextSource(&owner, u"Win", u"Text");
  ASSERT_TRUE(stream->bOpen(nullptr, GENERIC_WRITE, 0, OPEN_EXISTING, 0, nullptr));
  uint32_t written = 0;
  ASSERT_TRUE(stream->bWrite("hello", 5, &written));
  EXPECT_EQ(written, 5u);
  EXPECT_EQ(owner.stored, "hello");
  owner.accepts = false;
  // A preset value that is neither 0 nor 1 shows that a refused write resets the count.
  written = 7;
  EXPECT_FALSE(stream->bWrite("x", 1, &written));
  EXPECT_EQ(written, 0u);
  char buffer[2];
  EXPECT_FALSE(stream->bRead(buffer, 1, nullptr));
  EXPECT_FALSE(stream->bSeek(0, kSeekBegin));
  stream->Release();
}

TEST(TextSource, OpensOnlyOnceOnlyExistingAndOnlyOneMode) {
  COwner owner;
  auto* stream = new CTextSource(&owner, u"a", u"b");
  EXPECT_FALSE(stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_ALWAYS, 0, nullptr));
  EXPECT_FALSE(stream->bOpen(nullptr, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(stream->bIsOpen());
  ASSERT_TRUE(stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));  // already open
  stream->Close();
  // The block is asked for during bOpen, so the owner must lose it before this call for the
  // failure to show.
  owner.hasBlock = false;
  EXPECT_FALSE(stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(stream->bIsOpen());  // open, but neither readable nor writable
  char buffer[1];
  uint32_t read = 0;
  EXPECT_FALSE(stream->bRead(buffer, 1, &read));
  EXPECT_FALSE(stream->bWrite("x", 1, nullptr));
  EXPECT_EQ(stream->nGetAccessMode(), 0u);
  stream->Release();
}

}  // namespace
