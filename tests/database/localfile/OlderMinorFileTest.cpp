// Data files written by engines of older minor versions, whose description
// blocks lack the later sections: they open, and a header rewrite stores
// them in the newest form under the newest minor version, keeping every
// item, setting and record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineFileStream.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

constexpr uint8_t kKey[kRecordKeySize] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
const std::u16string kPath = u"\\App\\ledger.fic";
constexpr int64_t kDescriptionPosition = kHeaderBlockPosition + kHeaderBlockSize;

CFileDescription* MakeLedger() {
  auto* file = new CFileDescription();
  file->SetName(u"Ledger");
  file->SetFolder(u"\\Books");
  file->Stored().directoryA = u"Dir A";
  file->Stored().directoryB = u"Dir B";
  const struct {
    const char16_t* name;
    uint32_t type, size, dimension;
  } items[] = {{u"Label", 2, 10, 2}, {u"Amount", 5, 4, 1}, {u"Id", 24, 8, 1}};
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, i.dimension);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  return file;
}

// The end of a counted code page 1252 text starting at the offset.
size_t nTextEnd(const std::vector<uint8_t>& b, size_t at, uint32_t countWidth, bool alwaysEnded) {
  const uint32_t n = b[at] | (countWidth == 2 ? uint32_t(b[at + 1]) << 8 : 0u);
  return at + countWidth + n + (alwaysEnded || n > 0 ? 1 : 0);
}

// The plain block of a level-5 file of this test's items (no keys) as an
// engine of minor 3 or 10 stored it: minor 3 lacks the identity, text F,
// the item options, the attached-description byte and the user word;
// minor 10 ends after the user word.
std::vector<uint8_t> OlderForm(const std::vector<uint8_t>& plain, uint32_t minor) {
  std::vector<uint8_t> out(plain.begin(), plain.begin() + 2 + kPasswordCheckSize);
  size_t at = out.size();
  const auto keep = [&](size_t end) {
    out.insert(out.end(), plain.begin() + long(at), plain.begin() + long(end));
    at = end;
  };
  const auto keepFrom4 = [&](size_t end) {
    if (minor >= 4) keep(end);
    at = end;
  };
  keepFrom4(at + 16);  // identity
  keep(nTextEnd(plain, at, 1, true));
  for (int text = 0; text < 3; ++text) keep(nTextEnd(plain, at, 2, true));
  keepFrom4(nTextEnd(plain, at, 2, true));  // text F
  const uint32_t items = plain[at + 7] | uint32_t(plain[at + 8]) << 8;
  keep(at + 13);
  for (uint32_t i = 0; i < items; ++i) {
    keep(nTextEnd(plain, at, 1, true));
    keep(at + 2 + 2 + 33 + 2);
    keepFrom4(at + 2);  // item options
    const uint32_t elements = plain[at];
    keep(at + 1 + 2 + 2 + elements);
  }
  keepFrom4(at + 1);  // no attached description
  keep(nTextEnd(plain, at, 2, false));
  keep(nTextEnd(plain, at, 2, false));
  if (minor > 9) keep(at + 4);
  const uint16_t checksum = wChecksum16(out.data() + 2, uint32_t(out.size() - 2));
  out[0] = uint8_t(checksum);
  out[1] = uint8_t(checksum >> 8);
  return out;
}

// Replaces the open file's description block by its older form and its
// version word by that minor's.
void StoreOlderForm(CDataFile& file, uint32_t minor) {
  CBinaryStream header;
  ASSERT_TRUE(bInitHeaderStream(header, kHeaderBlockPosition));
  ASSERT_TRUE(ReadFromStream(header, file.Stream(), kHeaderBlockSize, kHeaderBlockPosition));
  uint8_t bytes[kHeaderBlockSize];
  ASSERT_TRUE(header.ReadBytes(bytes, kHeaderBlockSize));
  SHeaderBlock block = DecodeHeaderBlock(bytes);

  CBinaryStream description;
  ASSERT_TRUE(bInitHeaderStream(description, kHeaderBlockPosition));
  ASSERT_TRUE(ReadFromStream(description, file.Stream(), block.used, kDescriptionPosition));
  description.nRewind();
  const std::vector<uint8_t> plain(description.pData(), description.pData() + description.nSize());
  const std::vector<uint8_t> older = OlderForm(plain, minor);

  CBinaryStream encoded;
  ASSERT_TRUE(bInitHeaderStream(encoded, kHeaderBlockPosition));
  encoded.WriteBytes(older.data(), uint32_t(older.size()));
  block.used = encoded.nGetEncoded();
  ASSERT_TRUE(WriteToStream(encoded, file.Stream(), kDescriptionPosition));
  block.version = nFeatureLevel(block.version) << 16 | minor;
  EncodeHeaderBlock(block, bytes);
  CBinaryStream rewritten;
  ASSERT_TRUE(bInitHeaderStream(rewritten, kHeaderBlockPosition));
  rewritten.WriteBytes(bytes, kHeaderBlockSize);
  ASSERT_TRUE(WriteToStream(rewritten, file.Stream(), kHeaderBlockPosition));
}

int32_t nAmountOf(CDataFile& file, int64_t number) {
  SAccessContext context;
  CRecordBuffer* record = file.ReadRecord(context, number, nullptr);
  int32_t amount = 0;
  std::memcpy(&amount, record->pGetItemValue(*file.pGetDescription()->pGetItem(1), 0), 4);
  record->Release();
  return amount;
}

void ExpectLedger(CDataFile& file, const char* when) {
  const CFileDescription& d = *file.pGetDescription();
  ASSERT_EQ(d.nGetItemCount(), 3u) << when;
  EXPECT_EQ(d.pGetItem(0)->Name(), u"Label") << when;
  EXPECT_EQ(d.pGetItem(0)->nDimension(), 2u) << when;
  EXPECT_EQ(d.pGetItem(2)->Name(), u"Id") << when;
  EXPECT_EQ(d.Folder(), u"\\Books") << when;
  EXPECT_EQ(d.Stored().directoryA, u"Dir A") << when;
  EXPECT_EQ(d.Stored().directoryB, u"Dir B") << when;
  EXPECT_EQ(file.Counters().active, 4) << when;
  for (int64_t n = 1; n <= 4; ++n) EXPECT_EQ(nAmountOf(file, n), int32_t(n * 100)) << when << " record " << n;
}

class OlderMinorFileTest : public DeviceRootTest {};

TEST_F(OlderMinorFileTest, ARewrittenOlderFileTakesTheNewestMinorAndKeepsItsContents) {
  const struct {
    uint32_t minor;
    bool userWord;  // rewritten through the user word, else directly
  } cases[] = {{3, false}, {10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    CFileDescription* ledger = MakeLedger();
    {
      CDataFile file(ledger);
      file.Create(kPath, kKey);
      SAccessContext context;
      for (int32_t amount = 100; amount <= 400; amount += 100) {
        CRecordBuffer* record = CRecordBuffer::pCreate(*ledger);
        uint8_t bytes[4];
        std::memcpy(bytes, &amount, 4);
        record->WriteRawValue(*ledger->pGetItem(1), bytes, 4, 0);
        file.AddRecord(context, *record, 0);
        record->Release();
      }
      StoreOlderForm(file, c.minor);
    }
    ledger->Release();

    CDataFile file(nullptr);
    file.Open(kPath, false);
    EXPECT_EQ(file.nGetVersion(), 0x50000u | c.minor);
    ExpectLedger(file, "as stored by the older engine");
    // Settings only the newer sections carry, stored by the rewrite.
    file.pGetDescription()->Stored().directoryC = u"Backup";
    file.pGetDescription()->Stored().textD = u"Text D";
    if (c.userWord) {
      file.SetUserWord(77);
    } else {
      uint32_t refused = 0;
      try {
        file.SetUserWord(77);
      } catch (const _CXErrorModule7& raised) {
        refused = uint32_t(raised.Error().nCode);
      }
      EXPECT_EQ(refused, uint32_t(kErrUserWordMinor));
      file.RewriteHeader(nullptr);
    }
    file.Close();

    CDataFile read(nullptr);
    read.Open(kPath, false);
    EXPECT_EQ(read.nGetVersion(), nVersionWord(kLowestFeatureLevel));
    ExpectLedger(read, "after the rewrite");
    EXPECT_EQ(read.pGetDescription()->Stored().directoryC, u"Backup");
    EXPECT_EQ(read.pGetDescription()->Stored().textD, u"Text D");
    EXPECT_EQ(read.nGetUserWord(), c.userWord ? 77u : 0u);
  }
}

}  // namespace
