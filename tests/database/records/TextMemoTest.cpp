// The text memo value over a memo file held in memory by the test (the
// local file engine's memo files are not built yet): block size classes at
// their boundaries, reading back, damaged chains, the stream form.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"
#include "database/records/TextMemo.h"

namespace {

// Chains at increasing positions; each chain of a memo links to the next.
class MemoryMemoFile final : public IMemoBlockFile {
 public:
  // The block takes 2 to the power of sizeClass bytes in the file, however few are stored; next is
  // -1 at the end of a memo.
  struct SChain {
    std::vector<uint8_t> bytes;
    uint32_t sizeClass;
    int64_t next = -1;
  };
  // The end counts whole blocks, not the bytes stored in them.
  int64_t nGetSize() noexcept override { return m_end; }
  // Only the exact start of a chain is found; a position inside a block fails.
  bool bReadChain(int64_t position, std::vector<uint8_t>* bytes, int64_t* next) noexcept override {
    const auto at = chains.find(position);
    if (at == chains.end()) return false;
    *bytes = at->second.bytes;
    *next = at->second.next;
    return true;
  }
  // Appends at the end and links the previous chain of the same memo to the new one. For classes
  // 20 and 7 in an empty file, the first chain lies at 0 and the second at 1048576, which becomes
  // the first one's next; the end is then 1048704.
  int64_t nWriteChain(const uint8_t* bytes, uint32_t n, uint32_t sizeClass, bool first, bool last) noexcept override {
    const int64_t position = m_end;
    chains[position] = SChain{std::vector<uint8_t>(bytes, bytes + n), sizeClass};
    if (!first && m_previous >= 0) chains[m_previous].next = position;
    // Forgotten after the last chain, so that the next memo does not link to this one.
    m_previous = last ? -1 : position;
    m_end += int64_t(1) << sizeClass;
    return position;
  }
  // Callers give a position behind the block's prefix, while the map is keyed by the block's
  // start. Only the first bytes of a chain can be overwritten, and a write longer than the stored
  // bytes is refused.
  bool bWriteAt(int64_t position, const void* bytes, uint32_t n) noexcept override {
    const auto at = chains.find(position - CTextMemo::kBlockPrefix);
    if (at == chains.end() || at->second.bytes.size() < n) return false;
    std::memcpy(at->second.bytes.data(), bytes, n);
    return true;
  }
  bool bReadAt(int64_t position, void* bytes, uint32_t n) noexcept override {
    const auto at = chains.find(position - CTextMemo::kBlockPrefix);
    if (at == chains.end() || at->second.bytes.size() < n) return false;
    std::memcpy(bytes, at->second.bytes.data(), n);
    return true;
  }
  const std::u16string& Name() const noexcept override { return m_name; }

  std::map<int64_t, SChain> chains;

 private:
  int64_t m_end = 0;
  int64_t m_previous = -1;
  std::u16string m_name = u"\\App\\data.mmo";
};

// A repeating alphabet, so that text read back one byte off does not match.
std::vector<uint8_t> Text(size_t n) {
  std::vector<uint8_t> text(n);
  for (size_t i = 0; i < n; ++i) text[i] = uint8_t('a' + i % 26);
  return text;
}

// The first block spends 40 bytes on its own data: 89 + 40 = 129 no longer fits in 128 and takes
// class 8. A text of 2^20 + 3000 bytes leaves 3040 for a second block, too many for 2048, hence
// class 12. Three full blocks cannot hold 3 * 2^20 bytes of text, so a small fourth one follows.
TEST(TextMemo, ChoosesBlockSizesAndReadsBack) {
  const struct {
    size_t length;
    std::vector<uint32_t> classes;  // of the chains written
  } cases[] = {
      {1, {7}},
      {88, {7}},   // 88 + 19 + 21 = 128
      {89, {8}},
      {(1u << 20) - 40, {20}},
      {(1u << 20) - 39, {20, 7}},  // one byte more than the largest first block
      {(1u << 20) + 3000, {20, 12}},
      {(3u << 20), {20, 20, 20, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    MemoryMemoFile file;
    CTextMemo* memo = new CTextMemo(&file);
    const std::vector<uint8_t> text = Text(c.length);
    memo->SetText(text.data(), uint32_t(text.size()));
    EXPECT_TRUE(memo->bIsModified());
    ASSERT_TRUE(memo->Write());
    EXPECT_FALSE(memo->bIsModified());
    EXPECT_EQ(memo->llGetPosition(), 0);
    EXPECT_EQ(memo->nGetCounter(), 1u);
    std::vector<uint32_t> classes;
    // The map is ordered by position, and positions only grow, so the classes come out in the
    // order written.
    for (const auto& [position, chain] : file.chains) classes.push_back(chain.sizeClass);
    EXPECT_EQ(classes, c.classes);
    // A second object reads the memo, so the text can only come from the file.
    CTextMemo* read = new CTextMemo(&file);
    ASSERT_TRUE(read->Read(0));
    EXPECT_EQ(read->Text(), text);
    EXPECT_EQ(read->nValueLength(), c.length);
    EXPECT_EQ(read->nSerialisedSize(), 77 + c.length);
    read->Release();
    memo->Release();
  }
}

TEST(TextMemo, HandlesEmptyAbsentAndDamagedMemos) {
  MemoryMemoFile file;
  CTextMemo* memo = new CTextMemo(&file);
  ASSERT_TRUE(memo->Write());
  EXPECT_EQ(memo->llGetPosition(), -1) << "an empty text is never written";
  EXPECT_TRUE(file.chains.empty());
  // The file is still empty, so any position lies past its end. This counts as success, not as an
  // error.
  ASSERT_TRUE(memo->Read(5000));
  EXPECT_EQ(memo->llGetPosition(), -1) << "past the file's end: absent";
  EXPECT_EQ(memo->llGetReference(), -1);

  const std::vector<uint8_t> text = Text(200);
  memo->SetText(text.data(), 200);
  ASSERT_TRUE(memo->Write());
  file.chains[0].bytes[4] = 13;  // not a text memo's kind byte
  // With no further chain, the unknown kind is simply read as an empty text.
  file.chains[0].next = -1;
  CTextMemo* read = new CTextMemo(&file);
  ASSERT_TRUE(read->Read(0));
  EXPECT_TRUE(read->Text().empty()) << "read as an empty memo";

  // The kind byte is still wrong, but now another chain follows, and that turns the quiet empty
  // result into a raised error.
  file.chains[0].next = 0;  // a continuation without its first block
  try {
    read->Read(0);
    ADD_FAILURE() << "broken chain";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrBrokenMemoChain));
  }
  read->Release();
  memo->Release();
}

TEST(TextMemo, KeepsItsHeaderAndStreamsItself) {
  MemoryMemoFile file;
  CTextMemo* memo = new CTextMemo(&file);
  const std::vector<uint8_t> text = Text(50);
  memo->SetText(text.data(), 50);
  memo->SetWord(0xBEEF);
  ASSERT_TRUE(memo->Write());
  ASSERT_TRUE(memo->Write());
  EXPECT_EQ(memo->nGetCounter(), 2u) << "one more at every write";
  // The number needs more than 32 bits, so a shortened reference would show.
  memo->SetReference(0x0102030405);
  // Puts the new reference into the stored memo without a full Write(); the fresh reader below
  // must find it there.
  ASSERT_TRUE(memo->bWriteHeader());
  CTextMemo* read = new CTextMemo(&file);
  ASSERT_TRUE(read->Read(memo->llGetPosition()));
  EXPECT_EQ(read->llGetReference(), 0x0102030405);
  EXPECT_EQ(read->nGetWord(), 0xBEEF);

  CBinaryStream stream;
  ASSERT_TRUE(memo->bWriteToStream(stream));
  const std::vector<uint8_t> form(stream.pData(), stream.pData() + stream.nSize());
  // Writing left the stream at its end; reading has to start from the beginning.
  stream.nRewind();
  CTextMemo* copy = CTextMemo::pReadFromStream(stream, &file);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Text(), text);
  EXPECT_EQ(copy->nGetWord(), 0xBEEF);
  EXPECT_EQ(copy->llGetPosition(), memo->llGetPosition());
  // Drops 1, 10, 19 and so on bytes from the end. Each shortened form must give null and not a
  // partly filled memo.
  for (size_t cut = 1; cut <= form.size(); cut += 9) {
    CBinaryStream shorter;
    shorter.WriteBytes(form.data(), uint32_t(form.size() - cut));
    shorter.nRewind();
    EXPECT_EQ(CTextMemo::pReadFromStream(shorter, &file), nullptr) << cut;
  }
  IRecordMemo* clone = memo->pClone(true);
  EXPECT_EQ(static_cast<CTextMemo*>(clone)->Text(), text);
  IRecordMemo* empty = memo->pClone(false);
  EXPECT_TRUE(static_cast<CTextMemo*>(empty)->Text().empty());
  // Each object must be down to its last reference, so a count above 0 reveals one kept by
  // reading, streaming or cloning.
  for (IRecordMemo* m : {static_cast<IRecordMemo*>(memo), static_cast<IRecordMemo*>(read),
                         static_cast<IRecordMemo*>(copy), clone, empty})
    EXPECT_EQ(m->Release(), 0u);
}

}  // namespace
