/*
 * Exercises three kinds of stream through the same open, read, write, seek and close calls: a
 * proxy that makes its inner stream when first opened, a memory stream over its own or an attached
 * block, and a read-only stream over a container element. The proxy test works in the temporary
 * device root that DeviceRootTest sets up, so files written below \App can be checked from the
 * host with ReadHost. The read-only stream gets its bytes from TextElement, whose public fields
 * show the test what reached it. Calls report success as a bool, and pGetError gives the message
 * number of a refusal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"
#include "common/streams/ReadOnlyStream.h"
#include "common/streams/StreamProxy.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

constexpr uint32_t kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

class ProxyTest : public DeviceRootTest {};

TEST_F(ProxyTest, CreatesItsFileStreamOnFirstOpenAndForwards) {
  CStreamProxy proxy;
  EXPECT_EQ(proxy.pGetError(), nullptr);
  EXPECT_EQ(proxy.nGetAccessMode(), 0u);
  // Closing a proxy that has no inner stream yet counts as success, while reading fails and the
  // length is -1.
  EXPECT_TRUE(proxy.Close());
  char byte;
  EXPECT_FALSE(proxy.bRead(&byte, 1, nullptr));
  EXPECT_EQ(proxy.nGetLength(), -1);

  ASSERT_TRUE(proxy.bOpen(u"\\App\\p.txt", GENERIC_READ | GENERIC_WRITE, kShare, CREATE_ALWAYS, 0, nullptr));
  EXPECT_TRUE(proxy.bOwnsInner());
  ASSERT_NE(proxy.pInner(), nullptr);
  EXPECT_EQ(proxy.nGetAccessMode(), GENERIC_READ | GENERIC_WRITE);
  ASSERT_TRUE(proxy.bWriteFormatA("%s\r\n%s", "first", "second"));
  ASSERT_TRUE(proxy.bSeek(0, kSeekBegin));
  char line[16];
  ASSERT_TRUE(proxy.bReadLineA(line, sizeof line, nullptr, 0));
  EXPECT_STREQ(line, "first");

  CStreamProxy copy;
  ASSERT_TRUE(copy.bOpen(u"\\App\\q.txt", GENERIC_READ | GENERIC_WRITE, kShare, CREATE_ALWAYS, 0, nullptr));
  // The line read before left the position at 7, behind "first" and its two line-break bytes. With
  // -1 the copy takes all that follows from there, so the target gets "second" and not the whole
  // file.
  ASSERT_TRUE(proxy.bCopyTo(&copy, -1));
  EXPECT_TRUE(proxy.Close());
  EXPECT_TRUE(copy.Close());
  // The host reads the file after both streams are closed, so nothing of it can still be waiting
  // in a stream.
  EXPECT_EQ(ReadHost("App/q.txt"), "second");

  EXPECT_FALSE(proxy.bOpen(u"\\App\\none.txt", GENERIC_READ, kShare, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(proxy.pGetError()->nMessageId(0), 28139u);
  // The error is fetched before this call, because the inner stream is gone afterwards.
  EXPECT_EQ(proxy.ReleaseInner(), 0);
  EXPECT_EQ(proxy.pInner(), nullptr);
}

TEST(MemoryStream, OwnedBlockGrowsByWhatIsMissing) {
  CMemoryStream stream;
  // An access value with neither the read nor the write bit is refused, even though CREATE_ALWAYS
  // needs no existing block.
  EXPECT_FALSE(stream.bOpen(u"m", 0x20000000, 0, CREATE_ALWAYS, 0, nullptr));
  EXPECT_FALSE(stream.bOpen(u"m", GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));  // nothing attached
  bool created = false;
  ASSERT_TRUE(stream.bOpen(u"mem", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, 0, &created));
  EXPECT_TRUE(created);
  EXPECT_EQ(std::u16string(stream.pszPath()), u"mem");
  EXPECT_EQ(stream.nGetAccessMode(), GENERIC_READ | GENERIC_WRITE);
  ASSERT_TRUE(stream.bWrite("hello", 5, nullptr));
  // Overwrites from offset 3, turning "hello" into "help!". The write ends at 3 + 2 = 5, exactly
  // the old end, so the length stays 5.
  ASSERT_TRUE(stream.bWriteAt(3, "p!", 2, nullptr));
  EXPECT_EQ(stream.nGetLength(), 5);
  // The position is 5 by now, so the digit lands behind the text and the block has to grow to 6
  // bytes.
  ASSERT_TRUE(stream.bWriteFormatA("%d", 7));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.pBlock()), 6), "help!7");

  char buffer[8];
  ASSERT_TRUE(stream.bSeek(0, kSeekEnd));
  EXPECT_FALSE(stream.bSeek(1, kSeekCurrent));  // never past the size
  ASSERT_TRUE(stream.bSeek(2, kSeekEnd));       // a positive offset counts back from the end
  // The size is 6 and the seek went back 2, which gives 4.
  EXPECT_EQ(stream.nGetPosition(), 4);
  // The failed read must leave the position at 4: the next read still gets both remaining bytes,
  // "!7".
  EXPECT_FALSE(stream.bRead(buffer, 4, nullptr));  // an exact read needs all of it
  uint32_t read = 0;
  ASSERT_TRUE(stream.bRead(buffer, 4, &read));
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(std::string(buffer, 2), "!7");
  char line[8];
  ASSERT_TRUE(stream.bSeek(0, kSeekBegin));
  // The text has no line break, so the end of the data ends the line. Its 6 characters and the
  // terminator fit the 8-byte buffer.
  ASSERT_TRUE(stream.bReadLineA(line, sizeof line, nullptr, 0));
  EXPECT_STREQ(line, "help!7");
  EXPECT_TRUE(stream.Close());
  EXPECT_FALSE(stream.bIsOpen());
}

TEST(MemoryStream, AttachedBlockIsNeverGrown) {
  char block[4] = {'a', 'b', 'c', 'd'};
  CMemoryStream stream;
  ASSERT_TRUE(stream.bAttach(reinterpret_cast<uint8_t*>(block), 4));
  // OPEN_EXISTING succeeds here because a block is attached; on an empty stream the same
  // disposition is refused.
  ASSERT_TRUE(stream.bOpen(u"", GENERIC_WRITE, 0, OPEN_EXISTING, 0, nullptr));
  char buffer[2];
  EXPECT_FALSE(stream.bRead(buffer, 1, nullptr));  // no read access
  EXPECT_FALSE(stream.bAttach(nullptr, 0));        // only while closed
  ASSERT_TRUE(stream.bSeek(2, kSeekBegin));
  // From position 2 only two bytes of the block are left. Without a count pointer a partial write
  // is a failure, and it must not move the position, since the next write still starts at 2.
  EXPECT_FALSE(stream.bWrite("XYZ", 3, nullptr));
  uint32_t written = 0;
  // With a count pointer the same write succeeds, stores what fits and reports 2.
  ASSERT_TRUE(stream.bWrite("XYZ", 3, &written));
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(std::string(block, 4), "abXY");
}

// A block the caller attached stays the caller's when the stream is then
// created anew: the stream grows a block of its own and never frees or
// reallocates the caller's (AddressSanitizer catches either).
TEST(MemoryStream, CreatingForgetsAnAttachedBlock) {
  char block[4] = {'a', 'b', 'c', 'd'};
  {
    // The stream lives in an inner scope, so its destructor has run before the block is compared
    // for the last time.
    CMemoryStream stream;
    ASSERT_TRUE(stream.bAttach(reinterpret_cast<uint8_t*>(block), 4));
    bool created = false;
    ASSERT_TRUE(stream.bOpen(u"m", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, 0, &created));
    EXPECT_TRUE(created);
    // Creating anew starts from length 0; the four attached bytes don't become content of the new
    // stream.
    EXPECT_EQ(stream.nGetLength(), 0);
    // Six bytes are more than the attached array holds, so writing them there would overrun it.
    ASSERT_TRUE(stream.bWrite("123456", 6, nullptr));
    EXPECT_NE(stream.pBlock(), reinterpret_cast<uint8_t*>(block));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.pBlock()), 6), "123456");
  }
  EXPECT_EQ(std::string(block, 4), "abcd");
}

// A container element over a fixed text, counting its opens.
class TextElement : public IContainerElement {
 public:
  void Reserved2() noexcept override {}
  void Reserved3() noexcept override {}
  // Keeps just the access mode and the open flag. The position is not reset, so an element opened
  // again goes on where the last read stopped.
  bool bOpen(CXError*, const char16_t*, uint32_t access, uint32_t, uint32_t, uint32_t, uint32_t) noexcept override {
    lastAccess = access;
    open = true;
    return true;
  }
  // The assignment yields false, so its negation clears the flag and returns true in one
  // expression.
  bool Close(CXError*) noexcept override { return !(open = false); }
  bool bReopen(CXError* error, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
               uint32_t) noexcept override {
    return bOpen(error, nullptr, access, share, disposition, flags, 0);
  }
  bool bRead(CXError*, void* buffer, uint32_t count, uint32_t* read) noexcept override {
    // Cuts the count to what is left. The subtraction is unsigned and relies on the position being
    // no greater than the text size.
    uint32_t n = count < text.size() - position ? count : static_cast<uint32_t>(text.size() - position);
    std::memcpy(buffer, text.data() + position, n);
    position += n;
    if (read) *read = n;
    // A short read counts as success just when the caller can learn its size: at position 10 of
    // 18, asking for 20 bytes gives 8, which is true with a count pointer and false without.
    return read || n == count;
  }
  bool bReadAt(CXError* error, int64_t at, void* buffer, uint32_t count, uint32_t* read) noexcept override {
    position = static_cast<size_t>(at);
    return bRead(error, buffer, count, read);
  }
  bool bSeek(CXError*, int64_t offset, uint32_t origin) noexcept override {
    // Origin 0 counts from the start, 1 from the current position and any other value from the
    // end. The offset is added in each case, so -8 from the end gives 18 - 8 = 10.
    position = static_cast<size_t>(origin == 0 ? offset : origin == 1 ? position + offset : text.size() + offset);
    return true;
  }
  int64_t nGetLength(CXError*) noexcept override { return static_cast<int64_t>(text.size()); }
  int64_t nSeekToEnd(CXError*) noexcept override { return static_cast<int64_t>(position = text.size()); }
  // Always fails; the line in the test below is read with bReadLineA, which doesn't depend on this
  // one.
  bool bReadLineW(CXError*, char16_t*, uint32_t, bool*, uint32_t) noexcept override { return false; }
  const char16_t* pszPath(CXError*) noexcept override { return u"lib.kvl:element"; }
  int64_t nGetPosition(CXError*) noexcept override { return static_cast<int64_t>(position); }
  bool bIsOpen(CXError*) noexcept override { return open; }

  std::string text = "line one\r\nline two";
  size_t position = 0;
  uint32_t lastAccess = 0;
  bool open = false;
};

TEST(ReadOnlyStream, ReadsTheElementAndRefusesWrites) {
  auto* element = new TextElement;
  auto* stream = new CReadOnlyStream(element);
  element->Release();  // the stream holds its own reference

  EXPECT_FALSE(stream->bOpen(u"x", GENERIC_READ | GENERIC_WRITE, kShare, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(stream->pGetError()->nMessageId(0), 28996u);
  // The stream refuses write access before it opens the element, so the flag is still false.
  EXPECT_FALSE(element->open);
  ASSERT_TRUE(stream->bOpen(u"x", GENERIC_READ, kShare, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(element->lastAccess, GENERIC_READ);
  EXPECT_EQ(stream->nGetAccessMode(), GENERIC_READ);

  char line[32];
  ASSERT_TRUE(stream->bReadLineA(line, sizeof line, nullptr, 0));
  EXPECT_STREQ(line, "line one");
  // "line one" has 8 characters and the line break 2, so the next read starts at 10, however many
  // bytes were fetched to find the break.
  EXPECT_EQ(stream->nGetPosition(), 10);
  EXPECT_EQ(stream->nGetLength(), 18);

  EXPECT_FALSE(stream->bWrite("x", 1, nullptr));
  EXPECT_EQ(stream->pGetError()->nMessageId(0), 28881u);
  EXPECT_EQ(stream->pGetError()->nLevel, 3);
  EXPECT_FALSE(stream->bWriteFormatA("%d", 1));
  EXPECT_FALSE(stream->bSetLength(0, 0));
  // Flushing succeeds although writing is refused, so code that flushes before closing works on
  // this stream too.
  EXPECT_TRUE(stream->bFlush());
  EXPECT_TRUE(stream->Close());
  // Gives up the test's reference to the stream. The element was kept alive by the stream alone,
  // so its pointer must not be used after this.
  stream->Release();
}

}  // namespace
