// Access nodes read back from a description stream: the node's own data
// after a sized block, or a rebuild item by item after a second block, with
// object items resolved by the object service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/memberpaths/NodeStream.h"

namespace {

constexpr uint32_t kOwnMagic = 0x4E4F4445;

// Own data: the magic word and a value. Items: a count, then per item a u32
// type and a u16 character; the rebuild stops at the first refused item.
class CTestNode final : public IStreamedNode {
 public:
  bool bReadOwnData(CBinaryStream& stream, CExecContext*, CXError*) noexcept override {
    if (stream.nRemaining() < 8 || stream.ReadInt32() != kOwnMagic) return false;
    nValue = stream.ReadInt32();
    return true;
  }
  bool bRebuildFromItems(CBinaryStream& stream, INodeItemSink& sink, CExecContext* pContext,
                         CXError*) noexcept override {
    bRebuilt = true;
    const uint8_t nItems = stream.ReadByte();
    for (uint8_t i = 0; i < nItems; ++i) {
      SNodeStreamItem item;
      item.nType = stream.ReadInt32();
      item.cCharacter = char16_t(stream.ReadInt16());
      if (stream.bReadPastEnd() || !sink.bAcceptItem(item, pContext)) return false;
      accepted += item.cCharacter;
    }
    return true;
  }
  uint32_t nValue = 0;
  bool bRebuilt = false;
  std::u16string accepted;
};

std::u16string g_served;
bool g_bServiceAgrees = true;
bool bTestService(char16_t c, CExecContext*) noexcept {
  g_served += c;
  return g_bServiceAgrees;
}

// A sized block of n filler bytes (the size counts its own 4 bytes), or a
// size word that claims more than is there.
void WriteBlock(CBinaryStream& s, uint32_t n, bool bCut = false) {
  s.WriteInt32(bCut ? n + 100 : n + 4);
  for (uint32_t i = 0; i < n; ++i) s.WriteByte(0xAB);
}
void WriteItems(CBinaryStream& s, const std::vector<std::pair<uint32_t, char16_t>>& items) {
  s.WriteByte(uint8_t(items.size()));
  for (auto [nType, c] : items) {
    s.WriteInt32(nType);
    s.WriteInt16(c);
  }
}

TEST(NodeStream, OwnDataOrRebuildItemByItem) {
  SetNodeObjectService(bTestService);
  struct SCase {
    const char* pszName;
    bool bOwnData;      // own data valid (else a rebuild follows a second block)
    bool bCutFirst;     // first block claims more than is there
    bool bServiceAgrees;
    bool bOk;
    bool bRebuilt;
    std::u16string accepted, served;
  };
  const SCase cases[] = {
      {"own data", true, false, true, true, false, u"", u""},
      {"rebuilt, objects served", false, false, true, true, true, u"abcd", u"bc"},
      {"rebuilt, object refused", false, false, false, false, true, u"a", u"b"},
      {"first block cut short", true, true, true, false, false, u"", u""},
  };
  for (const SCase& c : cases) {
    CBinaryStream stream;
    WriteBlock(stream, 3, c.bCutFirst);
    if (c.bOwnData) {
      stream.WriteInt32(kOwnMagic);
      stream.WriteInt32(77);
    } else {
      WriteBlock(stream, 5);
      WriteItems(stream, {{0x1, u'a'}, {0x4, u'b'}, {0x8 | 0x2, u'c'}, {0x10, u'd'}});
    }
    stream.nRewind();
    g_served.clear();
    g_bServiceAgrees = c.bServiceAgrees;
    CTestNode node;
    EXPECT_EQ(bReadNodeFromStream(node, stream, nullptr, nullptr), c.bOk) << c.pszName;
    EXPECT_EQ(node.bRebuilt, c.bRebuilt) << c.pszName;
    EXPECT_EQ(node.accepted, c.accepted) << c.pszName;
    EXPECT_EQ(g_served, c.served) << c.pszName;
    if (c.bOk && c.bOwnData) {
      EXPECT_EQ(node.nValue, 77u) << c.pszName;
    }
  }
  SetNodeObjectService(nullptr);
}

TEST(NodeStream, SecondBlockCutShortAndObjectsWithoutAServiceFail) {
  {
    CBinaryStream stream;
    WriteBlock(stream, 2);
    WriteBlock(stream, 2, true);
    stream.nRewind();
    CTestNode node;
    EXPECT_FALSE(bReadNodeFromStream(node, stream, nullptr, nullptr));
    EXPECT_FALSE(node.bRebuilt);
  }
  SNodeStreamItem object;
  object.nType = 0x4;
  SNodeStreamItem plain;
  plain.nType = 0x3;
  EXPECT_FALSE(bAcceptNodeItem(object, nullptr));
  EXPECT_TRUE(bAcceptNodeItem(plain, nullptr));
}

}  // namespace
