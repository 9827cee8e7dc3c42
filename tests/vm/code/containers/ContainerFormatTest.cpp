// Reading the header, information block and directory of containers of
// every format version.
#include <cstring>

#include "ContainerTestSupport.h"
#include "common/errors/ModuleMessages.h"
#include "common/security/Secrets.h"
#include "tests/tools/containers/GoldenContainers.h"
#include "vm/code/containers/ContainerFormat.h"

namespace containertest {
namespace {

class ContainerFormatTest : public DeviceRootTest {};

KvlContainer FullContainer(uint32_t version) {
  KvlContainer c;
  c.version = version;
  for (int i = 1; i <= 15; ++i) c.texts[i] = u"text " + std::u16string(1, char16_t(u'@' + i));
  c.data1 = BytesOf("one");
  c.libraryList = BytesOf("list");
  c.data3 = BytesOf("three");
  c.data2 = BytesOf("second info data");
  c.numberA = 11;
  c.numberB = 12;
  c.numberC = 13;
  c.numberD = 14;
  c.numberE = 15;
  c.numberF = 16;
  c.numberH = 18;
  c.numberI = 19;
  c.stamp = 0x123456789ABCull;
  c.shortText = u"short";
  c.identity = u"00112233445566778899AABBCCDDEEFF";
  c.options = 3;
  c.smallNumbers[0] = 1, c.smallNumbers[1] = 2, c.smallNumbers[2] = 3;
  c.valueG = 0x1122334455ull;
  c.numberList = {7, 9};
  c.characterMode = 5;
  c.attributeWord = 6;
  c.trailer = BytesOf("skipped");
  KvlElement e = Element(u"Window1", u"C:\\Project\\Window1.wnd", 2, "main data");
  e.identifier = 0x0000000500000007ull;
  e.secondParts.push_back(Part(0, "second data"));
  e.blockA = BytesOf("block A");
  e.blockB = BytesOf("block B");
  e.blockC = BytesOf("block C");
  e.number = 42;
  e.qualifier = u"Q";
  e.hasExtra = true;
  e.extra = {u"x1", 1, u"x2", 2, 3};
  e.entryTail = BytesOf("future");
  c.elements.push_back(e);
  c.elements.push_back(Element(u"Proc", u"Proc.kwx", 7, "procedures"));
  return c;
}

// Each version reads exactly the fields it carries, and the data area is
// found after the gap (below 302) or right after the directory.
TEST_F(ContainerFormatTest, EveryVersionReadsTheFieldsItCarries) {
  for (uint32_t version : {2u, 4u, 5u, 6u, 8u, 9u, 12u, 29u, 30u, 31u, 53u, 103u, 201u, 202u, 301u, 302u, 401u,
                           700u, 701u, 704u, 801u}) {
    SCOPED_TRACE(version);
    std::u16string path = Put("v.kvl", FullContainer(version));
    CLibraryContainer container;
    ASSERT_TRUE(container.bOpen(path.c_str(), 0));
    EXPECT_EQ(container.nVersion(), version);
    ASSERT_EQ(container.nElementCount(), 2u);
    CLibraryElement* e = container.pElementAt(0);
    EXPECT_EQ(std::u16string(e->name), u"Window1");
    EXPECT_EQ(std::u16string(e->fileName), u"Window1.wnd");
    EXPECT_EQ(e->kind, 2u);
    CBinaryStream buffer;
    ASSERT_TRUE(container.bReadMainPart(e, buffer, 0, nullptr));
    EXPECT_EQ(Text(buffer), "main data");

    const SContainerInfo& info = container.Info();
    EXPECT_EQ(info.texts[4], u"text D");
    EXPECT_EQ(info.libraryList.size(), version >= 9 ? 4u : 0u);
    EXPECT_EQ(info.texts[6], version >= 10 ? u"text F" : u"");
    EXPECT_EQ(info.stamp, version >= 11 ? 0x123456789ABCull : ~0ull);
    EXPECT_EQ(info.numberD, version >= 31 ? 14u : 0u);
    EXPECT_EQ(info.identity[0], version >= 31 ? 0x33 : 0);  // data1 of the GUID, little-endian
    EXPECT_EQ(info.numberF, version >= 53 ? 16u : 0u);
    EXPECT_EQ(info.texts[14], version >= 303 ? u"text N" : u"");
    EXPECT_EQ(info.numberList.size(), version >= 305 ? 2u : 0u);
    EXPECT_EQ(info.characterMode, version >= 701 ? 5u : 1u);
    EXPECT_EQ(info.data3.size(), version >= 801 ? 5u : 0u);

    EXPECT_EQ(e->identifier, version >= 4 ? 0x0000000500000007ull : ~0ull);
    EXPECT_EQ(e->secondCount, version >= 4 ? 1u : 0u);
    EXPECT_EQ(e->blockASize, version >= 6 ? 7u : 0u);
    EXPECT_EQ(e->blockBSize, version >= 8 ? 7u : 0u);
    EXPECT_EQ(e->number, version >= 201 ? 42u : 0u);
    EXPECT_EQ(e->blockCSize, version >= 202 ? 7u : 0u);
    EXPECT_EQ(std::u16string(e->qualifier), version >= 401 ? u"Q" : u"");
    ASSERT_EQ(e->extra != nullptr, version >= 704);
    if (e->extra) {
      EXPECT_EQ(std::u16string(e->extra->text2), u"x2");
    }
    if (version >= 202) {
      ASSERT_TRUE(container.bReadBlockC(e, buffer));
      EXPECT_EQ(Text(buffer), "block C");
    }
    if (version >= 103) {
      ASSERT_TRUE(container.bReadInfoData2(buffer));
      EXPECT_EQ(Text(buffer), "second info data");
    }
    EXPECT_EQ(container.nBase() - container.nDataStart(), version < 302 ? 14u : 0u);
  }
}

struct Refusal {
  const char* what;
  uint32_t version;
  uint32_t flags;
  uint32_t runtime;
  uint32_t error;
};

TEST_F(ContainerFormatTest, RefusesVersionsRuntimesAndPlacesItCannotRun) {
  const Refusal cases[] = {
      {"version 1", 1, 0, 2000, kvl::kErrVersionTooOld},
      {"version 1,000,000", 1000000, 0, 2000, kvl::kErrVersionTooNew},
      {"runtime 2001", 704, 0, 2001, kvl::kErrRuntimeTooOld},
      {"inside another file only", 704, kvl::kContainerInsideFileOnly, 2000, kvl::kErrInsideFileOnly},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.what);
    KvlContainer c;
    c.version = r.version;
    c.flags = r.flags;
    c.requiredRuntime = r.runtime;
    std::u16string path = Put("bad.kvl", c);
    CLibraryContainer container;
    EXPECT_FALSE(container.bOpen(path.c_str(), 0));
    EXPECT_EQ(container.Error().nCode, static_cast<int32_t>(r.error));
  }
  // The refusal of a container outside another file says so in its details.
  KvlContainer inside;
  inside.flags = kvl::kContainerInsideFileOnly;
  std::u16string path = Put("inside.kvl", inside);
  CLibraryContainer container;
  ASSERT_FALSE(container.bOpen(path.c_str(), 0));
  ASSERT_NE(container.Error().pszDebug, nullptr);
  EXPECT_NE(std::u16string(container.Error().pszDebug).find(u"KVL_ERR=1"), std::u16string::npos);
  // The same bytes placed inside another file open.
  Bytes outer(64, 0xEE);
  Bytes bytes = fixture::WriteContainer(inside);
  outer.insert(outer.end(), bytes.begin(), bytes.end());
  std::u16string outerPath = Put("outer.bin", outer);
  CLibraryContainer nested;
  EXPECT_TRUE(nested.bOpen(outerPath.c_str(), 64));
}

TEST_F(ContainerFormatTest, OpensWithoutInformationBlockAndWithTheLowestVersion) {
  KvlContainer c;
  c.version = 2;
  c.withInfo = false;
  c.elements.push_back(Element(u"A", u"a.dat", 3, "alpha"));
  std::u16string path = Put("v2.kvl", c);
  CLibraryContainer container;
  ASSERT_TRUE(container.bOpen(path.c_str(), 0));
  EXPECT_EQ(container.Info().requiredRuntime, 2000u);
  EXPECT_EQ(container.Info().characterMode, 2u);  // no block read
  CBinaryStream buffer;
  ASSERT_TRUE(container.bReadMainPart(container.pElementAt(0), buffer, 0, nullptr));
  EXPECT_EQ(Text(buffer), "alpha");
}

TEST_F(ContainerFormatTest, ReadsPackedAndEncipheredParts) {
  for (uint32_t version : {4u, 704u}) {
    SCOPED_TRACE(version);
    KvlContainer c;
    c.version = version;
    c.flags = version < 5 ? uint32_t{kvl::kContainerPackMainParts} : 0u;
    std::string big(5000, 'z');
    c.elements.push_back(Element(u"Packed", u"p", 3, big, kvl::kElementPacked));
    c.elements.push_back(Element(u"Both", u"b", 3, "secret", kvl::kElementPacked | kvl::kElementCiphered));
    std::u16string path = Put("p.kvl", c);
    CLibraryContainer container;
    ASSERT_TRUE(container.bOpen(path.c_str(), 0));
    CBinaryStream buffer;
    ASSERT_TRUE(container.bReadMainPart(container.pFindElementByNameOrPath(u"Packed", nullptr), buffer, 0, nullptr));
    EXPECT_EQ(Text(buffer), big);
    EXPECT_LT(container.pElementAt(0)->mainParts[0].size, 5000u);
    ASSERT_TRUE(container.bReadMainPart(container.pFindElementByNameOrPath(u"Both", nullptr), buffer, 0, nullptr));
    EXPECT_EQ(Text(buffer), "secret");
  }
}

// A version 704 container written by hand: header, no information block,
// the directory enciphered and packed, an empty trailer.
Bytes HandWritten704(const Bytes& directory) {
  CBinaryStream stored;
  stored.Init(1, 1, 0, 0, nullptr);
  stored.SetPassword(secrets::ContainerPassword().c_str());
  stored.WriteBytes(directory.data(), static_cast<uint32_t>(directory.size()));
  uint32_t n = stored.nGetEncoded();
  Bytes file(golden::kVersion2.begin(), golden::kVersion2.begin() + 20);
  for (uint32_t word : {704u, 0u, 0u, 0u, 0u, n}) fixture::AppendU32(file, word);
  file.insert(file.end(), stored.pData(), stored.pData() + n);
  fixture::AppendU32(file, 0);
  return file;
}

Bytes Patched(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes Cut(const Bytes& bytes, size_t size) { return Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size)); }

// Malformed stored data gives an error object and no read outside the data.
TEST_F(ContainerFormatTest, MalformedFilesGiveErrors) {
  Bytes good = fixture::WriteContainer(FullContainer(704));
  std::vector<std::pair<const char*, Bytes>> cases;
  for (size_t cut : {size_t{10}, size_t{24}, size_t{40}, good.size() / 2}) {
    Bytes truncated(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
    cases.push_back({"truncated", truncated});
  }
  Bytes hugeInfo = good;
  hugeInfo[28] = 0xFF, hugeInfo[29] = 0xFF, hugeInfo[30] = 0xFF, hugeInfo[31] = 0x7F;
  cases.push_back({"information block size beyond the file", hugeInfo});
  // A version 6 directory is plain: its count can claim more entries than fit.
  KvlContainer plain;
  plain.version = 6;
  plain.withInfo = false;
  plain.elements.push_back(Element(u"A", u"a", 3, "alpha"));
  Bytes manyEntries = fixture::WriteContainer(plain);
  size_t directory = 20 + 12 + 8 + 4;
  manyEntries[directory] = 0xFF, manyEntries[directory + 1] = 0xFF;
  cases.push_back({"entry count beyond the directory", manyEntries});
  // Off by one: the version 2 golden file (directory size at 40, the entry
  // at 48, its part count at 84) and the version 704 directory (entry size
  // at 4, extra record length at 88).
  const Bytes& v2 = golden::kVersion2;
  const Bytes& d704 = golden::kDirectory704;
  const Bytes whole704 = HandWritten704(d704);
  cases.push_back({"format words one byte short", Cut(v2, 20 + 11)});
  cases.push_back({"directory size one byte short", Cut(v2, 40 + 3)});
  cases.push_back({"directory one byte short of its entry", Patched(v2, 40, 59)});
  cases.push_back({"entry count one more than the entries", Patched(v2, 44, 2)});
  cases.push_back({"part count one more than the records", Patched(v2, 84, 2)});
  cases.push_back({"trailer size one byte short", Cut(whole704, whole704.size() - 1)});
  cases.push_back({"entry size one short of its fields", HandWritten704(Patched(d704, 4, 127))});
  cases.push_back({"entry size one beyond the directory", HandWritten704(Patched(d704, 4, 129))});
  cases.push_back({"extra record one short of its fields", HandWritten704(Patched(d704, 88, 43))});
  cases.push_back({"directory one byte short", HandWritten704(Cut(d704, d704.size() - 1))});
  for (auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    std::u16string path = Put("m.kvl", bytes);
    CLibraryContainer container;
    EXPECT_FALSE(container.bOpen(path.c_str(), 0));
    EXPECT_TRUE(container.Error().bIsError());
  }
}

TEST_F(ContainerFormatTest, PartsThatPointOutsideTheFileFailToRead) {
  KvlContainer c;
  c.version = 6;
  c.withInfo = false;
  c.elements.push_back(Element(u"A", u"a", 3, "alpha"));
  Bytes bytes = fixture::WriteContainer(c);
  // Cut the data area: the part now ends beyond the file.
  bytes.resize(bytes.size() - 2);
  std::u16string path = Put("cut.kvl", bytes);
  CLibraryContainer container;
  ASSERT_TRUE(container.bOpen(path.c_str(), 0));
  CBinaryStream buffer;
  EXPECT_FALSE(container.bReadMainPart(container.pElementAt(0), buffer, 0, nullptr));
  EXPECT_EQ(container.Error().nCode, static_cast<int32_t>(kvl::kErrElementRead));
}

// A file cut inside its second parts still opens (the directory reads), but
// its data no longer lies within the file: one byte short of the last
// second part, that part starting at the very end, and a part one whole
// block past the end.
TEST_F(ContainerFormatTest, SecondPartsPastTheEndAreOutsideTheFile) {
  KvlContainer c;
  c.elements.push_back(Element(u"A", u"a", 3, "alpha"));
  c.elements[0].secondParts = {Part(0, "1st."), Part(1, "2nd.")};
  const Bytes whole = fixture::WriteContainer(c);
  const struct {
    const char* what;
    size_t cut;
    bool within;
  } cases[] = {
      {"whole file", 0, true},
      {"one byte short of the last second part", 1, false},
      {"last second part starting at the end", 4, false},
      {"last second part one block past the end", 8, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    std::u16string path = Put("second.kvl", Cut(whole, whole.size() - row.cut));
    CLibraryContainer container;
    ASSERT_TRUE(container.bOpen(path.c_str(), 0));
    ASSERT_EQ(container.pElementAt(0)->secondCount, 2u);
    EXPECT_EQ(container.bDataWithinFile(), row.within);
    CBinaryStream buffer;
    EXPECT_TRUE(container.bReadMainPart(container.pElementAt(0), buffer, 0, nullptr));
    EXPECT_EQ(Text(buffer), "alpha");
  }
}

// Containers written by hand from the layout, so that the reader cannot
// share a mistake with the writer.
TEST_F(ContainerFormatTest, ReadsHandWrittenContainers) {
  std::u16string path = Put("v2.kvl", golden::kVersion2);
  CLibraryContainer v2;
  ASSERT_TRUE(v2.bOpen(path.c_str(), 0));
  CLibraryElement* a = v2.pFindElementByNameOrPath(u"A", nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::u16string(a->path), u"B");
  CBinaryStream buffer;
  ASSERT_TRUE(v2.bReadMainPart(a, buffer, 0, nullptr));
  EXPECT_EQ(Text(buffer), "xy");

  path = Put("v704.kvl", HandWritten704(golden::kDirectory704));
  CLibraryContainer v704;
  ASSERT_TRUE(v704.bOpen(path.c_str(), 0));
  ASSERT_EQ(v704.nElementCount(), 1u);
  CLibraryElement* e = v704.pElementAt(0);
  EXPECT_EQ(std::u16string(e->name), u"");
  EXPECT_EQ(e->flags, 0x400u);
  EXPECT_EQ(e->identifier, 9u);
  EXPECT_EQ(e->number, 5u);
  ASSERT_NE(e->extra, nullptr);
  EXPECT_EQ(std::u16string(e->extra->text1), u"t");
  EXPECT_EQ(e->extra->number3, 3u);
  EXPECT_EQ(v704.pFindElementByNameOrPath(nullptr, u"P"), e);
}

}  // namespace
}  // namespace containertest
