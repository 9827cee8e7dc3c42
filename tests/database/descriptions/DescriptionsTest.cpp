// Item types and kinds, item and file descriptions with their record
// layout, connection texts and link rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/descriptions/KeyCollation.h"

namespace {

// Builds item, file, connection and link descriptions in memory and compares what they compute
// with worked values, mostly from tables of cases. MakeCustomer supplies the six-item file that
// the layout and lookup tests share; its items are addressed by the order in which they were
// added. Files, items and connections are counted by reference, so a test gives up its own
// reference to an item once the file holds one, and releases the file at the end.
TEST(ItemTypes, MapTypesToKindsValueTypesAndSizes) {
  const struct {
    uint32_t type;
    uint32_t kind;
    uint32_t valueType;
    uint32_t storage;  // for a declared size of 20
  } cases[] = {
      {2, kKindText, 18, 21},         {23, kKindText, 18, 21},     {3, kKindInt16, 7, 2},
      {5, kKindInt32, 8, 4},          {38, kKindInt32, 8, 4},      {24, kKindInt64, 9, 8},
      {7, kKindReal8, 12, 8},         {13, kKindReal8, 12, 8},     {8, kKindUInt16, 3, 2},
      {15, kKindBinaryMemo, 19, 4},   {18, kKindObjectMemo, 29, 4}, {17, kKindCurrency, 10, 10},
      {28, kKindBinary, 28, 50},      {12, kKindCharacter, 17, 1}, {39, kKindUnicode, 110, 50},
      {40, kKindTextMemo, 16, 8},     {41, kKindNumeric, 13, 16},  {43, kKindConverted24, 136, 4},
      {1, kKindNone, 0, 0},           {20, kKindNone, 0, 0},       {44, kKindNone, 0, 20},
  };
  // The same declared size of 20 goes to each type. Type 2 adds a terminator and gives 21, type 5
  // ignores the size and gives 4, and type 44 keeps 20 although it has neither a kind nor a value
  // type.
  for (const auto& c : cases) {
    EXPECT_EQ(nItemKindOfStoredType(c.type), c.kind) << c.type;
    EXPECT_EQ(nItemTypeToValueType(c.type), c.valueType) << c.type;
    EXPECT_EQ(nGetItemStorageSize(20, 0, c.type), c.storage) << c.type;
  }
  // Types 2 and 23 share value type 18, so the way back has to settle on one of them: it gives 2.
  EXPECT_EQ(nItemTypeCode(18), 2u);
  EXPECT_EQ(nItemTypeCode(110), 39u);
  EXPECT_EQ(CItemTypeCatalogue::nRowCount(), 36u);
  const SItemTypeRow* row = CItemTypeCatalogue::pFind(17);
  // The row is read just below, so a missing one must end the test here.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->digits, 17);
  EXPECT_EQ(row->decimals, 6);
  EXPECT_EQ(CItemTypeCatalogue::pFind(19), nullptr);
  // A text key part counts its terminator: 20 + 1 = 21.
  EXPECT_EQ(nKeyPartSize(20, 2), 21u);
}

// A file of a text, an integer array, a memo, a Unicode text, a binary and
// a composite key over the text and the integer.
CFileDescription* MakeCustomer() {
  auto* file = new CFileDescription;
  file->SetName(u"Customer");
  const struct {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
    uint32_t dimension;
    uint16_t keyWord;
  } items[] = {
      {u"Name", 2, 10, 1, kKeyWithDuplicates},
      {u"Codes", 5, 4, 3, 0},
      {u"Notes", 40, 0, 1, 0},
      {u"Label", 39, 4, 1, 0},
      {u"Blob", 28, 8, 1, 0},
      {u"NameCode", 2, 0, 1, kKeyComposite | kKeyUnique},
  };
  // The position in this table becomes the item's index in the file; the tests rely on it, for
  // instance 5 for the composite key.
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, i.dimension, i.keyWord);
    file->AddItem(item);
    // The file keeps its own reference, so the item outlives this release.
    item->Release();
  }
  // The parts are items of the same file, so they can be attached only after those have been
  // added. The text counts 11 bytes, terminator included, although 0 is passed for it, and the
  // array counts one element of 4 rather than its whole 12 bytes: the key is 15 bytes long.
  CItemDescription* key = file->pGetItem(5);
  key->AddComponent(0, file->pGetItem(0), 0);
  key->AddComponent(1, file->pGetItem(1), 4);
  // Sets the order flag of part 1 alone; part 0 stays without it.
  key->SetKeyOrder(false, 1);
  file->FinishLayout();
  // The caller owns the returned reference and has to release it.
  return file;
}

// Serves only as a recognisable address: the test compares the pointer and does not use the
// result.
int OwnCollation(const uint8_t*, const uint8_t*, uint32_t) { return 0; }

// Each collated text, key or not, and each collated part of a composite
// key, has its comparison once the file is laid out; other items have
// none, and a collation already given stays.
TEST(FileDescription, GivesEveryCollatedTextItsComparison) {
  auto* file = new CFileDescription;
  const struct {
    const char16_t* name;
    uint32_t type;
    uint16_t keyWord;
  } items[] = {
      {u"Title", 39, kKeyWithDuplicates},         {u"Fast", 39, kKeyWithDuplicates | kKeyFastWideText},
      {u"Binary", 39, kKeyUnique | kKeyBinaryWideText}, {u"Component", 39, 0},
      {u"Loose", 39, 0},                          {u"Code", 5, kKeyUnique},
      {u"Own", 39, kKeyWithDuplicates},           {u"PieceCode", 2, kKeyComposite | kKeyUnique},
  };
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, 8, 1, i.keyWord);
    // The collation is set before the item joins the file, so that the layout finds it already
    // there.
    if (std::u16string(i.name) == u"Own") item->SetCollation(OwnCollation);
    // This item is last in the table, so items 3 and 5 are already in the file when they are taken
    // as parts.
    if (std::u16string(i.name) == u"PieceCode") {
      item->AddComponent(0, file->pGetItem(3), 18);
      item->AddComponent(1, file->pGetItem(5), 4);
    }
    file->AddItem(item);
    item->Release();
  }
  // Indexed like the items. The fast and binary key words leave a type 39 text without a
  // comparison, while Component has one without being a key itself.
  const KeyCollator expected[] = {nCollateKeyTexts, nullptr, nullptr,      nCollateKeyTexts,
                                  nCollateKeyTexts, nullptr, OwnCollation, nullptr};
  for (uint32_t i = 0; i < file->nGetItemCount(); ++i)
    EXPECT_EQ(file->pGetItem(i)->pGetCollation(), expected[i]) << Utf16ToUtf8(file->pGetItem(i)->Name());
  file->Release();
}

// A damaged description may give two composite keys each other as parts:
// laying the file out still ends, and their collated parts are prepared.
TEST(FileDescription, CompositeKeysNamingEachOtherAsPartsAreLaidOut) {
  auto* file = new CFileDescription;
  for (const char16_t* name : {u"Text", u"First", u"Second"}) {
    const bool composite = std::u16string(name) != u"Text";
    auto* item = new CItemDescription(name, composite ? 2 : 39, 8, 1,
                                      composite ? uint16_t(kKeyComposite | kKeyUnique) : uint16_t(0));
    file->AddItem(item);
    item->Release();
  }
  CItemDescription* first = file->pGetItem(1);
  CItemDescription* second = file->pGetItem(2);
  // Two loops arise: First and Second name each other, and Second also names itself. The plain
  // text comes after the looping part in First, so a walk over the parts must leave the loop and
  // still go on to the next part.
  first->AddComponent(0, second, 8);
  second->AddComponent(0, first, 8);
  second->AddComponent(1, second, 8);
  first->AddComponent(1, file->pGetItem(0), 8);
  file->FinishLayout();
  EXPECT_EQ(file->pGetItem(0)->pGetCollation(), nCollateKeyTexts);
  EXPECT_EQ(first->pGetCollation(), nullptr);
  file->Release();
}

TEST(KeyCollation, OrdersUnicodeKeysByTheEnginesCollation) {
  // Gives a fixed key image of 16 bytes. A text of 2 units fills 4 bytes and leaves 12 zeros; one
  // of 8 units fills it all and leaves no terminator.
  const auto image = [](const std::u16string& text) {
    std::vector<uint8_t> bytes(16, 0);  // 8 units, zero-filled
    // The cap of 8 units keeps a longer text from running past the buffer.
    std::memcpy(bytes.data(), text.data(), std::min<size_t>(text.size(), 8) * 2);
    return bytes;
  };
  // Plain code unit order would fail here: Z is 0x5A and a is 0x61, so Zoo would precede abc, and
  // É (0xC9) would put École after Eve.
  const struct {
    std::u16string a, b;
    int order;
  } rows[] = {
      {u"abc", u"ecole", -1},      {u"ecole", u"École", -1}, {u"École", u"Eve", -1},  {u"zèbre", u"Zoo", -1},
      {u"Zoo", u"abc", 1},         {u"École", u"École", 0},  {u"", u"a", -1},          {u"", u"", 0},
      {u"abcdefgh", u"abcdefgi", -1},  // no terminator: the whole length
  };
  for (const auto& row : rows) {
    const std::vector<uint8_t> a = image(row.a), b = image(row.b);
    const int order = nCollateKeyTexts(a.data(), b.data(), uint32_t(a.size()));
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before the comparison.
    EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, row.order) << Utf16ToUtf8(row.a) << " " << Utf16ToUtf8(row.b);
  }
  // The length is in bytes: 2 covers just the first unit, the a that both texts share, and leaves
  // out the b and c that differ.
  const std::vector<uint8_t> a = image(u"ab"), b = image(u"ac");
  EXPECT_EQ(nCollateKeyTexts(a.data(), b.data(), 2), 0) << "only the length given is compared";
}

TEST(FileDescription, LaysOutTheRecordImage) {
  CFileDescription* file = MakeCustomer();
  // Each offset is the previous one plus the previous item size: 0 + 11 = 11, + 12 = 23, + 8 = 31,
  // + 10 = 41. The rank column holds the key rank for keys and the slot for memos, each counted
  // from 0, and -1 for items that are neither.
  const struct {
    uint32_t index;
    uint32_t offset;
    uint32_t elementSize;
    uint32_t itemSize;
    int32_t rank;
  } places[] = {
      {0, 0, 11, 11, 0},   // text: declared size and its terminator; the first key
      {1, 11, 4, 12, -1},  // three 4-byte elements
      {2, 23, 8, 8, 0},    // the memo's 8-byte address; memo slot 0
      {3, 31, 10, 10, -1}, // four UTF-16 characters and the terminator
      {4, 41, 10, 10, -1}, // 2-byte length and 8 bytes
      {5, 0, 1, 1, 1},     // composite: no bytes of its own in the record; the second key
  };
  for (const auto& p : places) {
    const CItemDescription* item = file->pGetItem(p.index);
    EXPECT_EQ(item->nOffset(), p.offset) << p.index;
    EXPECT_EQ(item->nElementSize(), p.elementSize) << p.index;
    EXPECT_EQ(item->nItemSize(), p.itemSize) << p.index;
    EXPECT_EQ(item->nBitIndex(), int32_t(p.index));
    EXPECT_EQ(file->nGetKeyRank(p.index), p.rank) << p.index;
  }
  // The last item starts at 41 and takes 10 bytes, which makes 51; the composite key adds nothing.
  EXPECT_EQ(file->nGetDataSize(), 51u);
  // The six items have bits 0 to 5, which fit in one byte.
  EXPECT_EQ(file->nGetNullBitmapSize(), 1u);
  // The stored record is a header of 8, the bitmap of 1 and the data of 51, so 60 bytes.
  EXPECT_EQ(file->nGetStoredRecordSize(), 8u + 1u + 51u);
  EXPECT_EQ(file->nGetMemoCount(), 1u);
  EXPECT_EQ(file->nGetKeyCount(), 2u);
  EXPECT_EQ(file->nGetNullableCount(), 4u) << "not the array, not the composite key";
  EXPECT_EQ(file->pGetItem(5)->nGetKeySize(), 15u);
  EXPECT_TRUE(file->pGetItem(5)->bHasKeyOrderFlag(1));
  EXPECT_FALSE(file->pGetItem(5)->bHasKeyOrderFlag(0));
  EXPECT_FALSE(file->pGetItem(5)->bHasKeyOrderFlag(2)) << "no such component";
  EXPECT_TRUE(file->pGetItem(5)->bRefusesDuplicates());
  EXPECT_EQ(file->pGetItem(4)->nGetKeySize(), 16u) << "(size - 2) x 2 for the length-prefixed kind";
  // Release returns the references left; 0 shows that nothing else still holds the file.
  EXPECT_EQ(file->Release(), 0u);

}

TEST(FileDescription, FindsItemsByFoldedNameAndAlias) {
  CFileDescription* file = MakeCustomer();
  file->AddAlias(u"Nom", u"Name");
  EXPECT_EQ(file->pFindItem(u"NAME"), file->pGetItem(0));
  // The lookup folds case and accents, finds the alias Nom, and goes on to the item it stands for.
  EXPECT_EQ(file->pFindItem(u"nôm"), file->pGetItem(0)) << "alias, accents ignored";
  EXPECT_EQ(file->pFindItemByName(u"Nom"), nullptr) << "no alias resolution";
  EXPECT_EQ(file->pFindItemExact(u"name"), nullptr);
  EXPECT_EQ(file->pFindItemExact(u"Name"), file->pGetItem(0));
  EXPECT_EQ(file->pFindItem(u"Missing"), nullptr);

  CFileDescription* copy = file->pCopy();
  EXPECT_TRUE(file->bCompare(*copy, kCompareNames | kCompareItems | kCompareKeys, nullptr));
  // A part still pointing into the source would follow the source's item rather than the copy's
  // own.
  EXPECT_EQ(copy->pGetItem(5)->Components()[0].item, copy->pGetItem(0)) << "components point into the copy";
  EXPECT_EQ(copy->nGetStoredRecordSize(), file->nGetStoredRecordSize());
  // One item is changed and another added, so that the comparison has two differences to report.
  // Both lines are expected, so it must not stop at the first.
  copy->pGetItem(1)->SetType(7, 8);
  auto* extra = new CItemDescription(u"Extra", 37, 1);
  copy->AddItem(extra);
  extra->Release();
  CXError error;
  EXPECT_FALSE(file->bCompare(*copy, kCompareItems, &error));
  const std::u16string lines = error.pszDebug;
  EXPECT_NE(lines.find(u"item changed: Codes"), std::u16string::npos) << std::string(lines.begin(), lines.end());
  EXPECT_NE(lines.find(u"item added: Extra"), std::u16string::npos);
  // The flags choose what is compared: with names alone, the changed and added items do not count.
  EXPECT_TRUE(file->bCompare(*copy, kCompareNames, nullptr));
  copy->Release();
  file->Release();
}

TEST(FileDescription, CompletesItsNamesAndPlaces) {
  CFileDescription* file = new CFileDescription;
  file->SetPhysicalName(u"cust");
  // Only the physical name is set so far; the logical name is taken from it, and the extension and
  // folder get their defaults.
  file->CompleteDefaults();
  EXPECT_EQ(file->Name(), u"cust");
  EXPECT_EQ(file->Extension(), u".fic");
  EXPECT_EQ(file->Folder(), u".\\");
  // A missing dot is put in front of the extension.
  file->SetExtension(u"dat");
  EXPECT_EQ(file->Extension(), u".dat");
  // The short code is cut to two characters.
  file->SetShortCode(u"CUS");
  EXPECT_EQ(file->ShortCode(), u"CU");
  file->SetFolder(u"data/sub");
  EXPECT_EQ(file->Folder(), u"data\\sub");
  EXPECT_EQ(file->nGetDataSize(), 8u) << "at least 8 bytes of data";
  // With no items there is no bitmap byte, so the size is the header of 8 plus the minimum data of
  // 8.
  EXPECT_EQ(file->nGetStoredRecordSize(), 16u) << "0 items: header of 8";
  file->Release();
}

TEST(ConnectionDescription, BuildsItsTextsAndKinds) {
  CConnectionDescription* c = new CConnectionDescription;
  c->source = u"srv";
  c->user = u"me";
  c->password = u"secret";
  c->provider = u"MySQL";
  c->database = u"base";
  // No access was set, so the RW here is what a new description starts with.
  EXPECT_EQ(c->pszBuildConnectionText(),
            u"Data source=srv;user id=me;password=secret;provider=MySQL;accès=RW;DefaultDataBase=base");
  EXPECT_EQ(c->pszGetConnectionText(), u"Data source=srv;user id=me;provider=MySQL;accès=RW;DefaultDataBase=base")
      << "no password in the text of messages";
  EXPECT_EQ(c->nGetProviderKind(), uint32_t(kProviderMySql));
  c->access = kAccessRead;
  c->extended = u"x";
  EXPECT_EQ(c->pszGetConnectionText(), u"Data source=srv;user id=me;provider=MySQL;accès=R;ExtendedInfo=x;DefaultDataBase=base");
  c->access = 0;
  // An access value that is neither read nor read-write still yields a text, with XX in its place.
  EXPECT_NE(c->pszGetConnectionText().find(u"accès=XX"), std::u16string::npos);
  c->provider = u"MSDASQL.1";
  EXPECT_EQ(c->nGetProviderKind(), uint32_t(kProviderOleDb));
  // The bracketed name comes from the connection and loses its .1 suffix; SQLite needs no
  // connection, so null is passed below.
  EXPECT_EQ(pszGetProviderName(kProviderOleDb, c), u"ODBC/OLEDB (provider=MSDASQL)");
  EXPECT_EQ(pszGetProviderName(kProviderSqlite, nullptr), u"SQLite");
  c->contextNumber = 3;
  c->name = u"Main";
  // The context number is written directly before the name: 3 and Main give 3Main.
  EXPECT_EQ(c->KeyText(), u"3Main");

  CConnectionDescription* a = new CConnectionDescription;
  CConnectionDescription* b = new CConnectionDescription;
  a->provider = b->provider = u"NodraSQL Client/Server";
  a->source = u"Server1";
  b->source = u"SERVER1";
  // The sources differ only in case and count as the same server.
  EXPECT_TRUE(bSameServer(*a, *b));
  b->source = u"Other";
  EXPECT_FALSE(bSameServer(*a, *b));
  EXPECT_FALSE(bSameServer(*a, *c)) << "not on the engine's server";
  EXPECT_EQ(nAccessKindOfProviderName(u"nodrasql client/server"), uint32_t(kProviderServer));
  CConnectionDescription* copy = a->pCopy();
  EXPECT_EQ(copy->source, u"Server1");
  // Each count must reach 0 on its own, the copy's too, since it starts with a reference separate
  // from that of a.
  for (CConnectionDescription* d : {a, b, c, copy}) EXPECT_EQ(d->Release(), 0u);
}

TEST(AnalysisLink, GivesRuleValuesFromTheFlags) {
  const struct {
    uint32_t flags;
    uint32_t deletion;
    uint32_t modification;
  } cases[] = {
      {0, kRuleNone, kRuleNone},
      {kLinkDeleteCascade | kLinkDeleteRefuse, kRuleCascade, kRuleNone},  // cascade first
      {kLinkDeleteRefuse, kRuleRefuse, kRuleNone},
      {kLinkDeleteClear | kLinkModifyCascade, kRuleClear, kRuleCascade},
      {kLinkModifyRefuse | kLinkModifyClear, kRuleNone, kRuleRefuse},
      {kLinkModifyClear, kRuleNone, kRuleClear},
  };
  // Deletion and modification are read from separate flags, so clearing on one side can go with a
  // cascade on the other. If several flags of one side are set, a single rule wins: cascade over
  // refuse in the deletion case, refuse over clear in the modification case.
  for (const auto& c : cases) {
    CAnalysisLink link;
    link.flags = c.flags;
    EXPECT_EQ(link.nDeleteRule(), c.deletion) << c.flags;
    EXPECT_EQ(link.nModifyRule(), c.modification) << c.flags;
  }
  CAnalysisLink skipped;
  skipped.flags = kLinkSkipped;
  EXPECT_TRUE(skipped.bSkipped());
}

}  // namespace

namespace {

TEST(ItemDescription, GivesTheLengthsOfKeyBounds) {
  auto* text = new CItemDescription(u"T", 2, 5);        // key size 6
  auto* wide = new CItemDescription(u"W", 39, 3);       // 8 bytes
  auto* binary = new CItemDescription(u"B", 28, 8);     // 10 bytes, key size 16
  auto* number = new CItemDescription(u"N", 5, 4);
  auto* memo = new CItemDescription(u"M", 40, 0);
  const uint8_t shortText[] = "ab";
  const uint8_t longText[] = "abcdefgh";
  const char16_t wideText[] = u"xy";
  // The first two bytes are the length, low byte first: 3, 0 means that 3 bytes follow.
  const uint8_t prefixed[] = {3, 0, 1, 2, 3};
  struct SLengthCase {
    const CItemDescription* item;
    const uint8_t* bytes;
    int32_t length;
    uint32_t expected;
  };
  // A length of -1 asks for it to be worked out from the bytes: "ab" gives 2, two wide characters
  // give 4 bytes, the prefixed value gives the 3 it states, and the number gives its fixed 4. A
  // length passed in is used, up to the key size except for memos.
  const SLengthCase cases[] = {
      {text, shortText, -1, 2},
      {text, longText, -1, 5},  // at most the key size - 1
      {wide, reinterpret_cast<const uint8_t*>(wideText), -1, 4},
      {binary, prefixed, -1, 3},
      {number, prefixed, -1, 4},
      {number, prefixed, 9, 4},   // capped at the key size
      {text, shortText, 1, 1},
      {memo, shortText, 100, 100}, // memo kinds keep the length given
  };
  for (const auto& c : cases) EXPECT_EQ(c.item->nGetBoundLength(c.bytes, c.length), c.expected) << c.item->Name().size();
  // A search compares up to the whole key: no room kept for a terminator,
  // and a memo's length capped too.
  const SLengthCase searches[] = {
      {text, shortText, -1, 2},   {text, longText, -1, 6},  {wide, reinterpret_cast<const uint8_t*>(wideText), -1, 4},
      {binary, prefixed, -1, 16}, {number, prefixed, -1, 4}, {number, prefixed, 4, 4},
      {number, prefixed, 5, 4},   {text, shortText, 0, 0},  {memo, shortText, 100, 8},
  };
  // Unlike a bound, a prefixed binary is compared over its whole key of 16 bytes and not the 3 it
  // states. A length of 0 is taken as given, not as a request to measure the text.
  for (const auto& c : searches)
    EXPECT_EQ(c.item->nGetCompareLength(c.bytes, c.length), c.expected) << char(c.item->Name()[0]) << c.length;
  for (CItemDescription* item : {text, wide, binary, number, memo}) item->Release();
}

}  // namespace
