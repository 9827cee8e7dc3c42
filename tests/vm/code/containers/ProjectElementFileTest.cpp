// Elements stored as project element files (storage kind 5): read through
// an element stream over their main part and cached in the element.
#include "ContainerTestSupport.h"
#include "common/elementfile/ElementFile.h"
#include "vm/code/containers/ContainerFormat.h"

namespace containertest {
namespace {

constexpr uint32_t kWindowKind = 65538;

// The main part is a complete element file, and the storage flag is what makes the container read
// it as one. There is no second part, unlike in Plain.
KvlElement FileElement(const std::u16string& name, const Bytes& file) {
  KvlElement e;
  e.name = name;
  e.path = u"Project\\" + name + u".kvw";
  e.kind = kWindowKind;
  e.flags = kvl::kStorageProjectFile;
  e.mainParts.push_back({0, file});
  return e;
}

Bytes FileOf(uint32_t type, std::vector<std::pair<uint8_t, std::string>> parts) {
  std::vector<fixture::ElementFilePart> out;
  for (auto& [kind, text] : parts) out.push_back({kind, BytesOf(text)});
  return fixture::WriteElementFile(type, out);
}

// Plain is stored directly, the others as element files that differ in their parts or type, to
// cover the outcomes tested below.
class ProjectElementFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    KvlContainer c;
    KvlElement plain = Element(u"Plain", u"plain.dat", 3, "main bytes");
    plain.secondParts.push_back(Part(0, "second bytes"));
    c.elements.push_back(plain);
    c.elements.push_back(FileElement(u"WithData", FileOf(kWindowKind, {{1, "description"}, {3, "window data"}})));
    c.elements.push_back(FileElement(u"NoDataKind", FileOf(kWindowKind, {{1, "first"}, {2, "second"}})));
    // The file's type is one above the element's kind, which makes opening it fail.
    c.elements.push_back(FileElement(u"OtherType", FileOf(kWindowKind + 1, {{3, "x"}})));
    c.elements.push_back(FileElement(u"OnePart", FileOf(kWindowKind, {{1, "only"}})));
    path_ = Put("app.kvl", c);
    ASSERT_TRUE(container_.bOpen(path_.c_str(), 0));
  }
  int32_t Read(const char16_t* name, CBinaryStream& buffer, CXError& error) {
    SElementRequest request;
    request.name = name;
    request.buffer = &buffer;
    return container_.nReadElement(request, error);
  }
  std::u16string path_;
  CLibraryContainer container_;
};

TEST_F(ProjectElementFileTest, ReadsThePartOfKindThreeElsePartOne) {
  struct Case {
    const char16_t* name;
    // WithData has a part of kind 3, which is taken. NoDataKind has kinds 1 and 2, so the part at
    // index 1, "second", is read. Plain has no element file and gives its second part, not its
    // main one.
    std::string data;
  } cases[] = {{u"WithData", "window data"}, {u"NoDataKind", "second"}, {u"Plain", "second bytes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    CBinaryStream buffer;
    CXError error;
    ASSERT_EQ(Read(c.name, buffer, error), kElementFound);
    EXPECT_EQ(Text(buffer), c.data);
  }
}

TEST_F(ProjectElementFileTest, OpensTheFileOnceAndKeepsIt) {
  CLibraryElement* element = container_.pFindElementByNameOrPath(u"WithData", nullptr);
  CXError error;
  CEltProjetFile* file = container_.pOpenElementFile(element, error);
  ASSERT_NE(file, nullptr);
  // The same pointer comes back because the element keeps the open file; it stays with the element
  // and is not released here.
  EXPECT_EQ(container_.pOpenElementFile(element, error), file);
  EXPECT_EQ(file->nPartCount(), 2u);
  CBinaryStream buffer;
  EXPECT_EQ(Read(u"WithData", buffer, error), kElementFound);
  EXPECT_EQ(Text(buffer), "window data");
  EXPECT_EQ(container_.pOpenElementFile(container_.pFindElementByNameOrPath(u"Plain", nullptr), error), nullptr)
      << "only storage kind 5 has an element file";
}

TEST_F(ProjectElementFileTest, FailuresNameTheElement) {
  struct Case {
    const char16_t* name;
    const char16_t* line;
  } cases[] = {{u"OtherType", u"Echec ouverture"}, {u"OnePart", u"Echec lecture"}};
  // OtherType fails while the file is opened. OnePart opens, but has no part of kind 3 and none at
  // index 1, so the read fails. Both give the same code, and the line in the details tells them
  // apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToHostText(c.name));
    CBinaryStream buffer;
    // Earlier content that a failed read must leave as it was.
    buffer.WriteBytes("old", 3);
    CXError error;
    EXPECT_EQ(Read(c.name, buffer, error), kElementFailed);
    EXPECT_EQ(error.nCode, static_cast<int32_t>(kvl::kErrElementRead));
    std::u16string details = error.pszDebug ? error.pszDebug : u"";
    EXPECT_NE(details.find(c.line), std::u16string::npos);
    EXPECT_EQ(Text(buffer), "old");
  }
  CXError error;
  CLibraryElement* other = container_.pFindElementByNameOrPath(u"OtherType", nullptr);
  EXPECT_EQ(container_.pOpenElementFile(other, error), nullptr);
  EXPECT_TRUE(error.bIsError()) << "the file's refusal is passed on";
  EXPECT_EQ(other->elementFile, nullptr) << "nothing cached after a failed open";
}

// The cached files die with the directory, also when a reopen re-reads it
// or the container is reset (the sanitizers see leaks and stale uses).
TEST_F(ProjectElementFileTest, CachedFilesAreReleasedWithTheDirectory) {
  CXError error;
  ASSERT_NE(container_.pOpenElementFile(container_.pFindElementByNameOrPath(u"WithData", nullptr), error), nullptr);
  // Drops the directory and with it the elements and their cached files, so element pointers taken
  // before this are no longer valid; the test looks WithData up again by name.
  container_.Reset();
  EXPECT_EQ(container_.nElementCount(), 0u);
  ASSERT_TRUE(container_.bOpen(path_.c_str(), 0));
  CBinaryStream buffer;
  EXPECT_EQ(Read(u"WithData", buffer, error), kElementFound);
  EXPECT_EQ(Text(buffer), "window data");
}

}  // namespace
}  // namespace containertest
