/*
 * Checks how a project finds the compiled files of classes and windows and what it takes from
 * them: the execution part, the code and the language part. Each fixture test writes small files
 * into the host folder, loads a project on them and asks for an element by name. A class in a test
 * run needs two files, one for the execution part and one for the code, and the answer tells a
 * failed lookup from one that does not apply. The remaining tests call the path builder and the
 * language part readers directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/project/ClassFiles.h"

namespace projecttest {
namespace {

std::string Text(CBinaryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.pData()), stream.nSize());
}

TEST(CompiledFilePathTest, FolderSubfolderAndHashSuffix) {
  STestRunFile testRun;
  testRun.projectFile = u"\\Dev\\Demo\\Demo.kvp";
  testRun.configurationFolder = u"Cfg";
  struct Case {
    std::u16string compilation, record;
    bool sub;
    std::u16string expected;
  } cases[] = {
      {u"", u"", false, u"\\Dev\\Demo\\CA.kvc.kbc"},  // the project file's folder
      {u"\\Dev\\Out\\", u"", true, u"\\Dev\\Out\\Cfg\\CA.kvc.kbc"},
      // djb2 of "ab": (5381 * 33 + 'a') * 33 + 'b' = 0x00597728
      {u"\\Dev\\Out", u"ab", false, u"\\Dev\\Out\\CA.00597728.kvc.kbc"},
  };
  // The folder may end with a backslash or not, and the configuration folder is added only when
  // the subfolder is asked for. A record text puts its hash, as eight hex digits, between the
  // class name and the extension.
  for (const Case& c : cases) {
    testRun.compilationFolder = c.compilation;
    EXPECT_EQ(CompiledFilePath(testRun, u"CA", c.record, u".kvc.kbc", c.sub), c.expected);
  }
}

class ClassFilesTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    // This flag makes the project ask for the compiled class files; a test that clears it gets
    // kLookupNotHere.
    environment_.runFlags = kRunTest;
    environment_.testRunFile.projectFile = u"\\App\\Demo.kvp";
    environment_.testRunFile.compilationFolder = u"\\App\\Out";
    environment_.testRunFile.configurationFolder = u"Cfg";
    fixture::DescriptionElementSpec invoice;
    invoice.name = u"CInvoice";
    invoice.path = u"\\App\\CInvoice.kvc";
    invoice.kind = 4;
    WriteApplication(u"\\App\\Comp.kvl", u"9.5", {invoice});
    WriteComponent("App/Comp.kvl");
  }

  // The fields are set after InitElementRequest so that it cannot overwrite them, which also lets
  // a test use the same request for several lookups. The request keeps a pointer to the part, so
  // the caller's stream must live as long as the request is used.
  int32_t AskClass(CProject& project, CBinaryStream& part, CElementRequest& request, CXError& error) {
    InitElementRequest(request, nullptr, 0);
    request.logicalName = u"CInvoice";
    request.kind = 4;
    request.target = &part;
    return project.nLoadProjectElement(request, &project.OwnLink(), error);
  }
};

TEST_F(ClassFilesTest, AClassOfATestRunComesFromItsTwoCompiledFilesAndItsCodeIsReused) {
  // The execution part only in the compilation folder itself, the code in
  // the configuration's subfolder.
  WriteHost("App/Out/CInvoice.kvc.kbc", fixture::WriteExecutionPartFile({'e', 'x', 'e'}, true));
  WriteHost("App/Out/Cfg/CInvoice.kvc.kcc", fixture::WriteClassCodeFile(CollectionDirectory(u"CInvoice", 0x300)));
  CProject project(environment_, nullptr);
  CXError error;
  // The project must be loaded before it is asked, because its application and component
  // description is what names CInvoice.
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CBinaryStream part;
  CElementRequest request;
  ASSERT_EQ(AskClass(project, part, request, error), kLookupFound) << error.nCode;
  EXPECT_EQ(Text(part), "exe");
  EXPECT_EQ(request.whereFound, kFoundInElementFile);
  ASSERT_NE(request.codeSource, nullptr);
  ASSERT_NE(request.elementObject, nullptr);
  EXPECT_EQ(request.elementObject->kind, 4u);
  const auto first = request.codeSource;

  // The code file is not read again: removing it changes nothing.
  std::filesystem::remove(root_ / "App/Out/Cfg/CInvoice.kvc.kcc");
  CBinaryStream again;
  ASSERT_EQ(AskClass(project, again, request, error), kLookupFound) << error.nCode;
  // The same source must come back, not an equal one read anew.
  EXPECT_EQ(request.codeSource, first);
}

// The files are added step by step, and each step uses a new project so that nothing loaded before
// can answer. In turn the execution part is missing, has the wrong type, and is right but without
// its code file.
TEST_F(ClassFilesTest, MissingOrWrongFilesFailAndOutsideATestRunTheFilesAreNotAsked) {
  CXError error;
  CBinaryStream part;
  CElementRequest request;
  {
    CProject project(environment_, nullptr);
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    EXPECT_EQ(AskClass(project, part, request, error), kLookupFailed);  // no execution-part file
  }
  // A code file where the execution part is expected is refused by its type.
  WriteHost("App/Out/Cfg/CInvoice.kvc.kbc", fixture::WriteClassCodeFile({1, 2, 3}));
  {
    CProject project(environment_, nullptr);
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    EXPECT_EQ(AskClass(project, part, request, error), kLookupFailed);
  }
  // Replaces the file of the wrong type, so that the code file is the only thing still lacking.
  WriteHost("App/Out/Cfg/CInvoice.kvc.kbc", fixture::WriteExecutionPartFile({'x'}, false));
  {
    CProject project(environment_, nullptr);
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    EXPECT_EQ(AskClass(project, part, request, error), kLookupFailed);  // no code file
  }
  // The execution-part file is still on disk, so kLookupNotHere shows that it was not tried, where
  // a try without a code file would give kLookupFailed.
  environment_.runFlags = 0;
  CProject project(environment_, nullptr);
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(AskClass(project, part, request, error), kLookupNotHere);
}

TEST_F(ClassFilesTest, AnExecutionPartFileWhoseLengthPassesItsEndIsRefused) {
  Bytes bytes = fixture::WriteExecutionPartFile({'a', 'b'}, false);
  // Makes the stated length at least 64 while the file holds only two bytes of data.
  bytes[28] = 0x40;  // the length word
  WriteHost("App/Short.kbc", bytes);
  CBinaryStream part;
  CXError error;
  EXPECT_FALSE(bReadExecutionPartFile(u"\\App\\Short.kbc", part, error));
  EXPECT_TRUE(error.bIsError());
}

// A window loaded from its compiled file registers the file's language part
// once per physical name and language.
TEST_F(ClassFilesTest, LanguagePartsOfCompiledElementFiles) {
  // Without the test run flag the window is taken from the compiled file beside its source, named
  // by the added extension.
  environment_.runFlags = 0;
  struct Case {
    uint8_t version;
    size_t parts;
  } cases[] = {{2, 1}, {8, 0}};  // versions above 7 are not understood
  for (const Case& c : cases) {
    // Section 3 is the language part: a version in two bytes, low byte first, then the data "LP".
    WriteHost("App/FEN_Lang.kvw.kcw",
              fixture::WriteElementFile(2, {{1, {'w'}},
                                            {3, {c.version, 0, 'L', 'P'}},
                                            {4, CollectionDirectory(u"FEN_Lang", 0x400)}}));
    CProject project(environment_, nullptr);
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    for (int round = 0; round < 2; ++round) {
      CBinaryStream part;
      CElementRequest request;
      InitElementRequest(request, nullptr, 0);
      request.physicalName = u"\\App\\FEN_Lang.kvw";
      request.kind = 2;
      request.target = &part;
      ASSERT_EQ(project.nLoadProjectElement(request, &project.OwnLink(), error), kLookupFound) << error.nCode;
      if (round == 0) {  // a changed file loads its code again
        // Puts the file time an hour ahead, because a file rewritten within the clock's resolution
        // could look unchanged. The second round then goes through the loading again and must not
        // register a second record.
        std::filesystem::last_write_time(root_ / "App/FEN_Lang.kvw.kcw",
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
      }
    }
    ASSERT_EQ(project.LanguageParts().size(), 1u);
    const SLanguagePartRecord& record = *project.LanguageParts()[0];
    EXPECT_EQ(record.physicalName, u"\\App\\FEN_Lang.kvw");
    // A version that is not understood does not fail the window: the lookup above still succeeds
    // and the record exists, but it holds no part.
    ASSERT_EQ(record.parts.size(), c.parts) << int(c.version);
    if (c.parts) {
      EXPECT_EQ(record.parts[0].data, (Bytes{'L', 'P'}));
    }
    // The name is found without regard to case.
    EXPECT_EQ(project.pLanguagePartsByName(u"\\APP\\fen_lang.KVW", 1), &record);
  }
}

// A record is made on the first request for a pair of keys and found again on the next; a change
// in the second key alone makes another one.
TEST(LanguagePartRegistryTest, RecordsByKeyKeepTheirOwner) {
  SProjectEnvironment environment;
  CProject project(environment, nullptr);
  SLanguagePartRecord* byKey = project.pLanguagePartsByKey(1, 2, nullptr);
  EXPECT_EQ(project.pLanguagePartsByKey(1, 2, nullptr), byKey);
  EXPECT_NE(project.pLanguagePartsByKey(1, 3, nullptr), byKey);
  EXPECT_EQ(project.LanguageParts().size(), 2u);
  SLanguagePartRecord record;
  // Neither no data nor a single byte can hold the two-byte version, so both are refused before a
  // part is added.
  EXPECT_FALSE(nReadLanguagePart(record, nullptr, 0, 0));
  const uint8_t one[] = {1};
  EXPECT_FALSE(nReadLanguagePart(record, one, 1, 0));
  EXPECT_TRUE(record.parts.empty());
}

// Layouts from 4 on hold their data packed and enciphered; a body that does
// not decode is refused, and the plain reader takes only layouts 1 to 3.
TEST(LanguagePartRegistryTest, EncodedLayoutsAreDecoded) {
  // The zero and the control bytes show that the data are handled by length and not as text.
  const Bytes data{'T', 'e', 'x', 't', 'e', 's', 0, 1, 2, 3};
  for (uint16_t version : {3, 4, 7}) {
    SLanguagePartRecord record;
    const Bytes part = fixture::WriteLanguagePart(version, data);
    ASSERT_TRUE(nReadLanguagePart(record, part.data(), static_cast<uint32_t>(part.size()), 9)) << version;
    ASSERT_EQ(record.parts.size(), 1u);
    EXPECT_EQ(record.parts[0].data, data) << version;
    EXPECT_EQ(record.parts[0].language, 9u);
    // Checked last, because for layout 3 the plain reader succeeds and may change the record whose
    // parts were compared above.
    EXPECT_EQ(bReadLanguagePart(record, part.data(), static_cast<uint32_t>(part.size()), 9), version < 4);
  }
  SLanguagePartRecord record;
  // Says version 4 but carries its text unencoded, so the decoding fails and the record must stay
  // without parts.
  const Bytes plainBody{4, 0, 'T', 'e', 'x', 't'};
  EXPECT_FALSE(nReadLanguagePart(record, plainBody.data(), static_cast<uint32_t>(plainBody.size()), 0));
  EXPECT_TRUE(record.parts.empty());
}

}  // namespace
}  // namespace projecttest
