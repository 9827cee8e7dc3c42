// The container's operation table as other libraries use it.
#include "ContainerTestSupport.h"

#include <cstring>

namespace containertest {
namespace {

class ContainerOperationsTest : public DeviceRootTest {};

TEST_F(ContainerOperationsTest, OpensAndReadsThroughTheTable) {
  KvlContainer c;
  c.texts[4] = u"26.0.117";
  c.texts[6] = u"25.0";
  c.numberD = 7;
  c.data1 = BytesOf("info one");
  c.numberList = {3, 9};
  KvlElement e = Element(u"Window", u"Project\\Window.wnd", 2, "");
  // Takes the place of the language 0 part from Element(): part 0 is language 2, part 1 is
  // language 15, 7 bytes each.
  e.mainParts = {Part(2, "english"), Part(15, "fifteen")};
  e.secondParts = {Part(0, "second")};
  e.blockA = BytesOf("blockA");
  e.number = 41;
  e.hasExtra = true;
  e.extra = {u"t1", 11, u"t2", 22, 33};
  c.elements.push_back(e);
  std::u16string path = Put("ops.kvl", c);

  // Held by its interface, as another library would hold it; Destroy() at the end gives the object
  // up, so the table must not be used after it.
  ILibraryContainer* table = new CLibraryContainer;
  ASSERT_TRUE(table->bOpen(path.c_str(), 0));
  EXPECT_EQ(table->pSelf1(), table);
  EXPECT_EQ(table->pSelf12(), table);
  EXPECT_EQ(table->nAnswer48(), 48u);
  EXPECT_EQ(table->nAnswer4(), 4u);
  EXPECT_EQ(table->nAnswer20b(), 20u);
  EXPECT_EQ(table->Unavailable29(), 0u);
  EXPECT_EQ(std::u16string(table->pszFixedVersionText()), u"06F200051m");
  EXPECT_EQ(std::u16string(table->pszVersionText()), u"26.0.117");
  EXPECT_EQ(std::u16string(table->pszOldestAcceptedVersion()), u"25.0");
  EXPECT_EQ(table->nInfoNumberD(), 7u);
  CBinaryStream buffer;
  ASSERT_TRUE(table->bCopyInfoData1(buffer));
  EXPECT_EQ(Text(buffer), "info one");

  ASSERT_EQ(table->nElementCount(), 1u);
  CLibraryElement* element = table->pFindElementWithoutQualifier(u"window", nullptr, nullptr, 0, true);
  ASSERT_EQ(element, table->pElementAt(0));
  EXPECT_EQ(std::u16string(table->pszElementName(element)), u"Window");
  EXPECT_EQ(table->nElementKind(element), 2u);
  // Answers an index into the parts, not a language: 14 falls back to 15 at index 1, 40 to 2 at
  // index 0.
  EXPECT_EQ(table->nMainPartForLanguage(element, 14), 1) << "language 14 falls back to 15";
  EXPECT_EQ(table->nMainPartForLanguage(element, 40), 0);
  EXPECT_EQ(table->nMainPartSize(element, 1), 7u);
  EXPECT_EQ(table->nMainPartSize(element, 2), 0u) << "no such part";
  EXPECT_EQ(table->nMainPartsTotal(element), 14u);
  EXPECT_EQ(table->nSecondPartCount(element), 1u);
  EXPECT_EQ(table->nElementNumber(element), 41u);
  EXPECT_EQ(table->nExtraNumber2(element), 22u);
  EXPECT_EQ(std::u16string(table->pszExtraText1(element)), u"t1");
  ASSERT_TRUE(table->bReadBlockA(element, buffer));
  EXPECT_EQ(Text(buffer), "blockA");
  // The first 6 is the length of "second", the other that of "blockA": the end of block A lies 12
  // bytes after the start of the second part.
  EXPECT_EQ(table->nBlockAPosition(element) + table->nBlockASize(element),
            table->nSecondPartPosition(element, 0) + 6 + 6)
      << "block A follows the second part in the data area";
  uint32_t language = 0;
  ASSERT_TRUE(table->bReadMainPart(element, buffer, 15, &language));
  EXPECT_EQ(Text(buffer), "fifteen");
  EXPECT_EQ(language, 15u);
  table->Destroy();
}

TEST_F(ContainerOperationsTest, ObjectQueryHandsOutNewEmptyContainers) {
  KvlContainer c;
  c.elements.push_back(Element(u"Window", u"", 2, "w"));
  const std::u16string path = Put("query.kvl", c);
  // 13 and 113 both give a container and 105 gives none. The two are separate objects, so opening
  // the file in the first leaves the second without elements, and both have to be destroyed.
  ILibraryContainer* first = pQueryContainerProxy(13);
  ILibraryContainer* second = pQueryContainerProxy(113);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(pQueryContainerProxy(105), nullptr);
  EXPECT_EQ(first->nElementCount(), 0u);
  ASSERT_TRUE(first->bOpen(path.c_str(), 0));
  EXPECT_EQ(first->nElementCount(), 1u);
  EXPECT_EQ(second->nElementCount(), 0u);
  first->Destroy();
  second->Destroy();
}

TEST_F(ContainerOperationsTest, SettersAndTestersPairUp) {
  CLibraryContainer container;
  ILibraryContainer& table = container;
  table.SetFlag200000(true);
  EXPECT_TRUE(table.bFlag200000());
  table.SetFlag200000(false);
  EXPECT_FALSE(table.bFlag200000());
  table.SetFlag4000();
  EXPECT_TRUE(table.bFlag4000());
  // This tester answers true while the flag is clear, the reverse of the two testers above;
  // bFlag40000Clear works the same way.
  EXPECT_TRUE(table.bFlag4000000Clear());
  table.SetFlag4000000();
  EXPECT_FALSE(table.bFlag4000000Clear());
  table.SetFlags20000And40000(0);
  EXPECT_FALSE(table.bFlag40000Clear());
  table.SetFlags20000And40000(1);
  EXPECT_TRUE(table.bFlag40000Clear());
  // 0x200000 was set and cleared again. The call with 0 set 0x40000 and the call with 1 cleared
  // it, leaving 0x20000 set, so three flags remain.
  EXPECT_EQ(container.nFlags(), 0x4000u | 0x4000000u | 0x20000u);

  table.SetInfoText9(u"nine");
  table.SetInfoTexts12And13(u"twelve", nullptr);
  EXPECT_EQ(std::u16string(table.pszInfoText9()), u"nine");
  EXPECT_EQ(container.Info().texts[12], u"twelve");
  EXPECT_EQ(container.Info().texts[13], u"");
  table.SetInfoNumberH(5);
  EXPECT_EQ(table.nInfoNumberH(), 5u);

  // The second 4 is already in the list and is not added: the count is 2, index 1 holds 8, and
  // index 2 lies past the end and answers 0.
  for (uint32_t n : {4u, 8u, 4u}) table.AddListNumber(n);
  EXPECT_EQ(table.nListNumberCount(), 2u);
  EXPECT_EQ(table.nListNumber(1), 8u);
  EXPECT_EQ(table.nListNumber(2), 0u);

  const uint8_t identity[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  table.SetIdentity(identity);
  EXPECT_EQ(std::memcmp(table.pIdentity(), identity, 16), 0);
  EXPECT_EQ(table.pszElementName(nullptr), std::u16string(u"")) << "no element, no crash";
  // -1 means no part, since 0 is the index of a real one.
  EXPECT_EQ(table.nMainPartForLanguage(nullptr, 2), -1);
}

}  // namespace
}  // namespace containertest
