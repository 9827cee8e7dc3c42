// The analysis file: written by the fixture kit, read back whole; a small
// golden file written by hand from the documented layout; the version
// rules at their boundaries; damaged files one byte and one field short.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

fixture::AnalysisItem Item(const char16_t* name, uint16_t type, uint16_t size, uint16_t keyWord = 0) {
  fixture::AnalysisItem item;
  item.name = name;
  item.type = type;
  item.size = size;
  item.keyWord = keyWord;
  return item;
}

// The checksum made right again after a change of the body.
void Rechecksum(fixture::Bytes& bytes) {
  // Cuts off the old 4-byte sum. The body starts after the 20 bytes of the header and is added up
  // as 32-bit words, low byte first, wrapping on overflow; up to three bytes left over are added
  // singly. The bytes must include a whole header and a sum, or the unsigned subtractions would
  // wrap.
  bytes.resize(bytes.size() - 4);
  uint32_t sum = 0;
  size_t i = 20;
  for (; bytes.size() - i >= 4; i += 4)
    sum += uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24;
  for (; i < bytes.size(); ++i) sum += bytes[i];
  fixture::AppendU32(bytes, sum);
}

fixture::AnalysisSpec Sales() {
  fixture::AnalysisSpec spec;
  spec.name = u"Sales";
  spec.number = 77;
  fixture::AnalysisConnection server;
  server.name = u"Server";
  server.provider = u"NodraSQL Client/Server";
  server.source = u"host:4900";
  server.user = u"admin";
  server.database = u"sales";
  server.access = 0x80000000u;
  spec.connections.push_back(server);
  fixture::AnalysisFile customer;
  customer.name = u"Customer";
  customer.physicalName = u"cust";
  customer.number = 1;
  customer.flags = 1;
  customer.options = 1u << 23;
  customer.items = {Item(u"Name", 2, 30, 0x2000), Item(u"City", 2, 20), Item(u"Notes", 40, 0),
                    Item(u"NameCity", 2, 0, 0x1000 | 0x4000)};
  // The sizes include the terminators: 30 + 1 for Name and 20 + 1 for City, so the key is 52
  // bytes. The word 0x400 on the second component is read back as its order flag.
  customer.items[3].components = {{0, 31, 0}, {1, 21, 0x400}};
  fixture::AnalysisFile order;
  order.name = u"Order";
  order.connection = u"Server";
  order.number = 2;
  order.items = {Item(u"Customer", 2, 30, 0x2000), Item(u"Amount", 41, 16)};
  order.items[1].precision = 18;
  order.items[1].scale = 2;
  spec.files = {customer, order};
  fixture::AnalysisLinkSpec link;
  link.name = u"Customer_Order";
  link.sourceFile = u"Customer";
  link.sourceItem = u"Name";
  link.targetFile = u"Order";
  link.targetItem = u"Customer";
  link.sourceMaximum = 1;
  link.flags = 0x10 | 0x02;
  spec.links = {link};
  // The group is the last part of the written body and Order its last member. The test of damaged
  // files cuts exactly that text off the end, so a change here must be followed there.
  spec.groups = {{u"All", {u"Customer", u"Order"}}};
  return spec;
}

// The analysis is read from memory. The path is only passed along; no file is written for the
// tests that use this.
CAnalysis* Open(const fixture::Bytes& bytes, CXError* error, bool temporary = false) {
  return CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"\\App\\sales.wdd", error, temporary);
}

TEST(Analysis, ReadsWhatTheFixtureKitWrites) {
  CXError error;
  CAnalysis* analysis = Open(fixture::WriteAnalysis(Sales()), &error);
  ASSERT_NE(analysis, nullptr) << error.nCode;
  EXPECT_EQ(analysis->Name(), u"Sales");
  EXPECT_EQ(analysis->nNumber(), 77u);
  EXPECT_EQ(analysis->nVersion(), 1547u);
  EXPECT_EQ(analysis->nFileCount(), 2u);

  SAnalysisFileRecord record;
  ASSERT_TRUE(analysis->bGetFileRecord(u"CUSTOMER", &record));
  EXPECT_EQ(record.physicalName, u"cust");
  EXPECT_EQ(record.flags, 1u);
  EXPECT_FALSE(analysis->bGetFileRecord(u"Missing", &record));

  CFileDescription* customer = pGetAnalysisFileByName(*analysis, u"customer");
  EXPECT_EQ(customer->nGetItemCount(), 4u);
  EXPECT_EQ(customer->Extension(), u".fic");
  EXPECT_TRUE(customer->bManagesNulls());
  const CItemDescription* key = customer->pFindItem(u"namecity");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->Components().size(), 2u);
  EXPECT_EQ(key->Components()[1].item, customer->pFindItem(u"City"));
  EXPECT_EQ(key->nGetKeySize(), 52u);
  EXPECT_TRUE(key->bHasKeyOrderFlag(1));
  // 31 and 21 are the two texts with their terminators. The 52 bytes of NameCity don't appear,
  // because a composite key takes no room in the record.
  EXPECT_EQ(customer->nGetStoredRecordSize(), 8u + 1u + 31u + 21u + 8u);
  customer->Release();

  CFileDescription* order = pGetAnalysisFileByName(*analysis, u"Order");
  EXPECT_EQ(order->pFindItem(u"Amount")->nScale(), 2);
  order->Release();

  const CConnectionDescription* server = analysis->pFindConnection(u"server");
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->nGetProviderKind(), uint32_t(kProviderServer));
  EXPECT_EQ(server->access, 0x80000000u);
  EXPECT_FALSE(analysis->bHasConnection(u"Other"));

  CAnalysisLink link;
  ASSERT_TRUE(analysis->bGetLink(0, &link));
  EXPECT_EQ(link.targetFile, u"Order");
  EXPECT_EQ(link.nDeleteRule(), uint32_t(kRuleCascade));
  EXPECT_EQ(link.nModifyRule(), uint32_t(kRuleRefuse));
  EXPECT_FALSE(analysis->bGetLink(1, &link));

  ASSERT_NE(analysis->pFindGroup(u"ALL"), nullptr);
  EXPECT_EQ(analysis->pFindGroup(u"ALL")->members.size(), 2u);
  std::vector<std::u16string> names;
  EXPECT_TRUE(analysis->bIsFileList(u"Customer, order", &names, nullptr));
  // The list is split at the commas and the blanks are dropped, but the names stay as the caller
  // spelled them: "order" isn't changed to the analysis's "Order".
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Customer", u"order"}));
  EXPECT_FALSE(analysis->bIsFileList(u"Customer,Nope", &names, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrUnknownFileInList));

  try {
    // Asking for an unknown file by name raises, while bGetFileRecord only answers false. The
    // raised error carries the analysis and the file name as items 5 and 6.
    pGetAnalysisFileByName(*analysis, u"Nope");
    ADD_FAILURE() << "no such file";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrFileNotInAnalysis));
    const char16_t* text = nullptr;
    ASSERT_TRUE(raised.Error().bGetInfoItem(5, &text));
    EXPECT_EQ(std::u16string(text), u"Sales");
    ASSERT_TRUE(raised.Error().bGetInfoItem(6, &text));
    EXPECT_EQ(std::u16string(text), u"Nope");
  }
  // The count falls to 0 only if nothing else still holds the analysis; the file descriptions were
  // released before.
  EXPECT_EQ(analysis->Release(), 0u);
}

// Written by hand from the layout: version 1547, number 5, name "A", no
// connection, one file "F" with one 1-byte integer item "I", no link, no
// group, and the checksum of the body.
TEST(Analysis, ReadsAGoldenFile) {
  // Numbers have their low byte first: 0x0B, 0x06 in the header is 1547. A text is a 16-bit count
  // of characters followed by the characters, so "A" takes 4 bytes and an empty text 2.
  std::vector<uint8_t> bytes = {
      'M', 'R', 'V', 0, 20, 0, 0, 0, 0x41, 0x4E, 0, 0, 0, 0, 20, 6, 0x0B, 0x06, 0x09, 0x04,  // header
      5, 0, 0, 0, 1, 0, 'A', 0,                                                               // number, name
      0, 0,                                                                                   // connections
      1, 0,                                                                                   // one file
      1, 0, 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                   // five texts
      3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                     // number, flags, options
      1, 0, 1, 0, 'I', 0, 4, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                        // one item
      0, 0, 0, 0,                                                                             // links, groups
  };
  // The sum is worked out here because Rechecksum would first cut off four bytes, and there is no
  // sum yet. The body of 61 bytes gives 15 words and one single byte.
  uint32_t sum = 0;
  size_t i = 20;
  for (; bytes.size() - i >= 4; i += 4)
    sum += uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24;
  for (; i < bytes.size(); ++i) sum += bytes[i];
  for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(sum >> (8 * k)));
  // Compares the writer with the hand-made bytes as well. If the writer and the reader shared a
  // mistake, the round trip above would not show it.
  EXPECT_EQ(bytes, fixture::WriteAnalysis([] {
              fixture::AnalysisSpec spec;
              spec.number = 5;
              spec.name = u"A";
              fixture::AnalysisFile file;
              file.name = u"F";
              file.number = 3;
              file.items = {Item(u"I", 4, 1)};
              spec.files = {file};
              return spec;
            }()))
      << "the fixture kit writes the documented bytes";
  CXError error;
  CAnalysis* analysis = CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"golden", &error);
  ASSERT_NE(analysis, nullptr) << error.nCode;
  CFileDescription* file = analysis->pFindFile(u"f");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->pGetItem(0)->nKind(), uint32_t(kKindInt8));
  EXPECT_EQ(file->nGetStoredRecordSize(), 8u + 1u + 8u);
  file->Release();
  analysis->Release();
}

TEST(Analysis, KeepsTheVersionRules) {
  const struct {
    uint16_t version;
    bool opens;
    bool opensTemporary;
  } cases[] = {
      {1279, false, false}, {1280, true, false}, {1546, true, false}, {1547, true, true},
      {3071, true, true},   {3072, true, false}, {8223, true, false}, {8224, false, false},
  };
  for (const auto& c : cases) {
    fixture::AnalysisSpec spec = Sales();
    spec.version = c.version;
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    EXPECT_EQ(bIsRefusedAnalysisVersion(c.version), !c.opens) << c.version;
    for (const bool temporary : {false, true}) {
      CXError error;
      CAnalysis* analysis = Open(bytes, &error, temporary);
      EXPECT_EQ(analysis != nullptr, temporary ? c.opensTemporary : c.opens) << c.version << " " << temporary;
      if (analysis) analysis->Release();
      else EXPECT_EQ(error.nCode, int32_t(kErrAnalysisVersion)) << c.version;
    }
  }
}

TEST(Analysis, RefusesDamagedFiles) {
  const fixture::Bytes good = fixture::WriteAnalysis(Sales());
  std::vector<fixture::Bytes> damaged;
  damaged.push_back(fixture::Bytes(good.begin(), good.end() - 1));  // one byte short
  damaged.push_back(fixture::Bytes(good.begin(), good.begin() + 19));  // the header one byte short
  fixture::Bytes longer = good;
  longer.push_back(0);  // a byte after the checksum
  damaged.push_back(longer);
  fixture::Bytes flipped = good;
  // Byte 40 lies past the 20-byte header, so it is the sum over the body that no longer fits.
  flipped[40] ^= 1;  // the checksum no longer agrees
  damaged.push_back(flipped);
  // One field short: the last member's text ("Order", 12 bytes) left out,
  // the checksum made right.
  fixture::Bytes fieldShort = good;
  // Counted from the end: 4 bytes of checksum, and before them 2 for the length of "Order" and 10
  // for its five characters.
  fieldShort.erase(fieldShort.end() - 4 - 12, fieldShort.end() - 4);
  Rechecksum(fieldShort);
  damaged.push_back(fieldShort);
  // A count of groups with no bytes for them.
  fixture::AnalysisSpec plain = Sales();
  plain.groups.clear();
  fixture::Bytes countTooLarge = fixture::WriteAnalysis(plain);
  // Without groups the body ends with their 16-bit count, which is 0. Its low byte becomes 1, so
  // the reader looks for a group where the body is over.
  countTooLarge[countTooLarge.size() - 4 - 2] = 1;
  Rechecksum(countTooLarge);
  damaged.push_back(countTooLarge);
  for (size_t i = 0; i < damaged.size(); ++i) {
    CXError error;
    CAnalysis* analysis = Open(damaged[i], &error);
    EXPECT_EQ(analysis, nullptr) << i;
    if (analysis) analysis->Release();
    EXPECT_EQ(error.nCode, int32_t(kErrAnalysisUnreadable)) << i;
  }
}

// Items whose bytes add up past the 32-bit range would wrap the record
// layout (a record of 8 bytes with an item 2 GB into it).
TEST(Analysis, RefusesAFileWhoseRecordCannotBeLaidOut) {
  const auto itemOf = [](uint16_t type, uint16_t size, uint16_t dimension) {
    fixture::AnalysisItem item = Item(u"Wide", type, size);
    item.dimension = dimension;
    return item;
  };
  const struct {
    std::vector<fixture::AnalysisItem> items;
    bool opens;
  } cases[] = {
      {{itemOf(2, 65535, 32768), itemOf(2, 65535, 32768)}, false},  // 2 x 2^31 bytes
      {{itemOf(39, 65535, 65535)}, false},                          // 2^17 bytes x 65535
      {{itemOf(2, 65535, 255), itemOf(2, 65535, 255)}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    fixture::AnalysisSpec spec = Sales();
    // The link still names the item Customer, which the new items lack. The third case opens
    // nevertheless, so only the size of the record decides here.
    spec.files[1].items = cases[i].items;
    CXError error;
    CAnalysis* analysis = Open(fixture::WriteAnalysis(spec), &error);
    EXPECT_EQ(analysis != nullptr, cases[i].opens) << i;
    if (!analysis) {
      EXPECT_EQ(error.nCode, int32_t(kErrAnalysisUnreadable)) << i;
      continue;
    }
    CFileDescription* order = analysis->pFindFile(u"Order");
    ASSERT_NE(order, nullptr);
    const CItemDescription* last = order->pGetItem(order->nGetItemCount() - 1);
    // The sum is made in 64 bits; in 32 bits it could wrap and pass the very case it is meant to
    // catch.
    EXPECT_LE(uint64_t(last->nOffset()) + last->nItemSize(), order->nGetDataSize()) << i;
    order->Release();
    analysis->Release();
  }
}

fixture::AnalysisSpec IndexedSales() {
  fixture::AnalysisSpec spec = Sales();
  fixture::AnalysisFullTextIndex index;
  index.file = 0;
  index.name = u"Words";
  index.identifier = 4;
  // Notes comes before Name: the index has an order of its own, which must survive the reading.
  // The numbers are positions among the items of file 0, Customer.
  index.items = {2, 0};
  index.options = {{0, 0, {}}, {2, 3, {}}};
  spec.fullTextIndexes = {index};
  return spec;
}

TEST(Analysis, ReadsTheFullTextIndexesOfItsFiles) {
  CXError error;
  CAnalysis* analysis = Open(fixture::WriteAnalysis(IndexedSales()), &error);
  ASSERT_NE(analysis, nullptr) << error.nCode;
  CFileDescription* customer = analysis->pFindFile(u"Customer");
  ASSERT_EQ(customer->FullTextIndexes().size(), 1u);
  const CFullTextDescription& index = customer->FullTextIndexes()[0];
  EXPECT_EQ(index.GetName(), u"Words");
  EXPECT_EQ(index.nIdentifier(), 4u);
  ASSERT_EQ(index.Items().size(), 2u);
  EXPECT_EQ(index.Items()[0], customer->pGetItem(2));
  EXPECT_EQ(index.Items()[1], customer->pGetItem(0));
  ASSERT_NE(index.pFindOption(kFullTextMinLength), nullptr);
  EXPECT_EQ(index.pFindOption(kFullTextMinLength)->value, 3u);
  EXPECT_NE(index.pFindOption(kFullTextIgnoreCase), nullptr);
  // A copy of the description keeps the index over its own items.
  CFileDescription* copy = customer->pCopy();
  ASSERT_EQ(copy->FullTextIndexes().size(), 1u);
  // The copied index must point to the copy's own items. Pointers to the original's items would be
  // left hanging once the original is released.
  EXPECT_EQ(copy->FullTextIndexes()[0].Items()[0], copy->pGetItem(2));
  copy->Release();
  customer->Release();
  CFileDescription* order = analysis->pFindFile(u"Order");
  EXPECT_TRUE(order->FullTextIndexes().empty());
  order->Release();
  analysis->Release();
}

TEST(Analysis, RefusesDamagedFullTextIndexes) {
  // Each case is written out afresh with a correct checksum, so it can only be refused for the one
  // entry that was changed.
  const auto with = [](const std::function<void(fixture::AnalysisFullTextIndex&)>& change) {
    fixture::AnalysisSpec spec = IndexedSales();
    change(spec.fullTextIndexes[0]);
    return fixture::WriteAnalysis(spec);
  };
  std::vector<fixture::Bytes> damaged = {
      with([](auto& index) { index.file = 2; }),                       // no such file
      with([](auto& index) { index.items = {4}; }),                    // no such item
      with([](auto& index) { index.options = {{9, 0, {}}}; }),         // no such option
      with([](auto& index) { index.options = {{5, 0, {1}}}; }),        // an option the engine refuses
      with([](auto& index) { index.options = {{1, 0, {}}, {7, 1, {}}}; }),  // options that conflict
  };
  // One field short: the last option's block length left out.
  fixture::Bytes fieldShort = fixture::WriteAnalysis(IndexedSales());
  // The last option has an empty block, so the 2 bytes of its length are the last ones before the
  // checksum.
  fieldShort.erase(fieldShort.end() - 4 - 2, fieldShort.end() - 4);
  Rechecksum(fieldShort);
  damaged.push_back(fieldShort);
  // One byte short inside the section.
  fixture::Bytes byteShort = fixture::WriteAnalysis(IndexedSales());
  byteShort.erase(byteShort.end() - 4 - 1);
  Rechecksum(byteShort);
  damaged.push_back(byteShort);
  for (size_t i = 0; i < damaged.size(); ++i) {
    CXError error;
    CAnalysis* analysis = Open(damaged[i], &error);
    EXPECT_EQ(analysis, nullptr) << i;
    if (analysis) analysis->Release();
    EXPECT_EQ(error.nCode, int32_t(kErrAnalysisUnreadable)) << i;
  }
}

class AnalysisFiles : public DeviceRootTest {};

TEST_F(AnalysisFiles, OpensFromTheDeviceAndReadsTheVersion) {
  fixture::AnalysisSpec spec = Sales();
  // Differs from the 1547 that the writer uses by default, so the version read back must come from
  // the file.
  spec.version = 2000;
  ASSERT_TRUE(fixture::WriteFileBytes(root_ + "/App/sales.wdd", fixture::WriteAnalysis(spec)));
  uint32_t version = 0;
  // Written as /App/sales.wdd below the root and found as \App\SALES.WDD: device paths use
  // backslashes and ignore case.
  ASSERT_TRUE(bReadAnalysisVersion(u"\\App\\SALES.WDD", &version));
  EXPECT_EQ(version, 2000u);
  EXPECT_FALSE(bReadAnalysisVersion(u"\\App\\none.wdd", &version));
  CXError error;
  CAnalysis* analysis = CAnalysis::pOpen(u"\\App\\sales.wdd", &error);
  ASSERT_NE(analysis, nullptr) << error.nCode;
  analysis->Release();
  // A file that isn't there gives the same code as a damaged one.
  EXPECT_EQ(CAnalysis::pOpen(u"\\App\\none.wdd", &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrAnalysisUnreadable));
}

}  // namespace
