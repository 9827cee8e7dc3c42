// Finding elements by name, path, identifier, kind, qualifier and language.
#include "ContainerTestSupport.h"
#include "vm/code/containers/ContainerFormat.h"

namespace containertest {
namespace {

// Opens one freshly written container per test. The elements' data are labels such as "window" or
// "other", so the text a lookup leads to says which element was found; Texts instead holds three
// language parts.
class ContainerLookupTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    KvlContainer c;
    c.elements.push_back(Element(u"Project", u"App.kpj", 4097, "project"));
    // Scanned before A\B\C.dat: its path must not match B\C.dat.
    c.elements.push_back(Element(u"Other", u"A\\XB\\C.dat", 3, "other", kvl::kElementMarked));
    c.elements.push_back(Element(u"Fenêtre", u"A\\B\\C.dat", 2, "window"));
    // Has a name, a path and an identifier of its own, so a lookup that misses it does so because
    // of its flag and not for want of a key.
    KvlElement hidden = Element(u"Secret", u"X\\Hidden.dat", 3, "hidden", kvl::kElementHidden);
    hidden.identifier = 77;
    c.elements.push_back(hidden);
    KvlElement qualified = Element(u"Fenêtre", u"Q\\W.dat", 2, "qualified");
    qualified.qualifier = u"Mobile";
    qualified.identifier = 88;
    c.elements.push_back(qualified);
    c.elements.push_back(Element(u"", u"Data\\NoName.bin", 3, "no name"));
    KvlElement langs = Element(u"Texts", u"t", 3, "");
    // Replaces the language 0 part that Element() put in. The parts hold 7, 3 and 5 bytes, and
    // language 15 is stored first.
    langs.mainParts = {Part(15, "fifteen"), Part(2, "two"), Part(7, "seven")};
    c.elements.push_back(langs);
    c.elements.push_back(Element(u"Special", u"s", 9, "special"));
    path_ = Put("app.kvl", c);
    ASSERT_TRUE(container_.bOpen(path_.c_str(), 0));
  }
  std::string Read(CLibraryElement* e, uint32_t language = 0) {
    CBinaryStream buffer;
    if (!e || !container_.bReadMainPart(e, buffer, language, nullptr)) return "<none>";
    return Text(buffer);
  }
  std::u16string path_;
  CLibraryContainer container_;
};

TEST_F(ContainerLookupTest, FindsByNameIgnoringCaseAndAccentsWithItsQualifier) {
  EXPECT_EQ(Read(container_.pFindElement(u"FENETRE", nullptr, nullptr, nullptr, 0, true)), "window");
  EXPECT_EQ(Read(container_.pFindElement(u"fenêtre", nullptr, nullptr, u"mobile", 0, true)), "qualified");
  EXPECT_EQ(container_.pFindElement(u"Other", nullptr, nullptr, u"Mobile", 0, true), nullptr);
  EXPECT_EQ(container_.pFindElement(u"Missing", nullptr, nullptr, nullptr, 0, true), nullptr);
}

TEST_F(ContainerLookupTest, SpecialKindsAnswerTheirSlotWhateverTheName) {
  // Kind 1 leads to the project element although that is stored as kind 4097; the name given
  // beside it matches nothing.
  EXPECT_EQ(Read(container_.pFindElement(u"anything", nullptr, nullptr, nullptr, 1, true)), "project");
  EXPECT_EQ(Read(container_.pFindElement(nullptr, nullptr, nullptr, nullptr, 9, true)), "special");
  EXPECT_EQ(container_.pFindElement(nullptr, nullptr, nullptr, nullptr, 10, true), nullptr);
  EXPECT_EQ(Read(container_.pFindElementById(0)), "project");
}

TEST_F(ContainerLookupTest, FindsByPathSuffixAndFileName) {
  struct Case {
    const char16_t* path;
    const char16_t* fileName;
    const char* expected;
  };
  // B\C.dat also ends the text of A\XB\C.dat, but there the character before it is X and not a
  // backslash, so the scan goes on to A\B\C.dat. Y\C.dat matches neither. Elsewhere\C.dat does not
  // either, but its separate file name finds Other, stored before Fenêtre.
  const Case cases[] = {
      {u"B\\C.dat", nullptr, "window"},       // suffix after a backslash
      {u"a\\b\\c.DAT", nullptr, "window"},    // whole path, case ignored
      {u"Y\\C.dat", nullptr, "<none>"},
      {u"Elsewhere\\C.dat", u"C.dat", "other"},  // by file name, first in order
      {u"Data\\NoName.bin", nullptr, "no name"},  // no name: not indexed, found by path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(Read(container_.pFindElement(nullptr, c.path, c.fileName, nullptr, 0, true)), c.expected);
  }
  // Found twice: the second answer comes from the path cache.
  EXPECT_EQ(container_.pFindElement(nullptr, u"B\\C.dat", nullptr, nullptr, 0, true),
            container_.pFindElement(nullptr, u"b\\c.dat", nullptr, nullptr, 0, true));
}

TEST_F(ContainerLookupTest, HiddenElementsAreOnlyFoundByPathWhenAsked) {
  EXPECT_EQ(container_.pFindElement(u"Secret", nullptr, nullptr, nullptr, 0, true), nullptr);
  EXPECT_EQ(container_.pFindElementById(77), nullptr);
  EXPECT_EQ(container_.pFindElement(nullptr, u"Hidden.dat", nullptr, nullptr, 0, true), nullptr);
  // Same call as the one before except for the last argument: true passes over hidden elements,
  // false lets them be found.
  EXPECT_EQ(Read(container_.pFindElement(nullptr, u"Hidden.dat", nullptr, nullptr, 0, false)), "hidden");
  EXPECT_EQ(Read(container_.pFindElementById(88)), "qualified");
}

TEST_F(ContainerLookupTest, LanguagesFallBackAlongTheirLists) {
  CLibraryElement* e = container_.pFindElementByNameOrPath(u"Texts", nullptr);
  struct Case {
    uint32_t asked;
    const char* expected;
  };
  // Asked against parts 15, 2 and 7: 7 is there and is taken as it is, 14 goes to 15, and 4 and 40
  // go to 2. 0 and 99 end at 15, which is also the first part stored.
  const Case cases[] = {{14, "fifteen"}, {40, "two"}, {0, "fifteen"}, {7, "seven"}, {99, "fifteen"}, {4, "two"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(Read(e, c.asked), c.expected);
  }
  uint32_t used = 0;
  CBinaryStream buffer;
  ASSERT_TRUE(container_.bReadMainPart(e, buffer, 40, &used));
  EXPECT_EQ(used, 2u);
  // All language parts count: 7 + 3 + 5 = 15 bytes.
  EXPECT_EQ(container_.nTotalSize(e, false), 15u);
}

TEST_F(ContainerLookupTest, EnumeratesAKindWithItsQualifier) {
  std::vector<std::u16string> names;
  auto visit = [&](const char16_t* name, uint32_t) { names.push_back(name); };
  EXPECT_EQ(container_.nEnumerateKind(visit, u"", 2, 0), 1u);
  EXPECT_EQ(container_.nEnumerateKind(visit, u"Mobile", 2, 0), 1u);
  // Other, Secret, the unnamed element and Texts are all of kind 3, but only Other carries the
  // marked flag. names keeps growing over the three calls, so the last check also fixes their
  // order.
  EXPECT_EQ(container_.nEnumerateKind(visit, nullptr, 3, 1), 1u);  // marked only
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Fenêtre", u"Fenêtre", u"Other"}));
}

TEST_F(ContainerLookupTest, ReadsElementsByNameOrIdentifier) {
  CBinaryStream buffer;
  uint64_t id = 0;
  CLibraryContainer* where = nullptr;
  SElementRequest byName;
  // The name field also takes a path: this is the path of the element called Fenêtre whose
  // identifier is 88.
  byName.name = u"Q\\W.dat";
  byName.foundIdentifier = &id;
  byName.foundContainer = &where;
  CXError error;
  EXPECT_EQ(container_.nReadElement(byName, error), kElementFound);
  EXPECT_EQ(id, 88u);
  EXPECT_EQ(where, &container_);

  std::u16string name;
  SElementRequest byId;
  byId.identifier = 88;
  byId.foundName = &name;
  EXPECT_EQ(container_.nReadElement(byId, error), kElementFound);
  EXPECT_EQ(name, u"Fenêtre");

  SElementRequest missing;
  missing.name = u"Nothing";
  EXPECT_EQ(container_.nReadElement(missing, error), kElementNotHere);
}

}  // namespace
}  // namespace containertest
