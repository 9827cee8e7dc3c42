// Paths of data files: relative-marked folders, the main data folder
// placeholder and folder substitutions, composition and completion inside
// the device root.
#include "tests/database/engine/EngineCoreFixture.h"

#include "database/component/DatabaseModule.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/PhysicalFile.h"

namespace {

// Builds the paths of data files from their parts and compares the text at each stage. A folder is
// first resolved on its own, with the placeholder and the substitutions, then joined with physical
// name and extension into a relative path, and finally completed from the program folder \App.
// Later tests change where a file lies, by a new path, a folder or a connection, and open it to
// see that the engine uses the same path it reports.
class FilePaths : public EngineCoreTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    context_ = pContextWith(Shop());
  }
  CEngineCore& Core() { return context_->Core(); }
  // The second argument is the main data folder, the text that takes the placeholder's place in
  // the first.
  std::u16string Folder(const std::u16string& folder, const std::u16string& main) {
    char16_t out[261];
    Core().BuildFolder(u"Stock", folder, main, out);
    return out;
  }
  CDatabaseContext* context_ = nullptr;
};

TEST_F(FilePaths, FoldersWithThePlaceholderAndTheSubstitutions) {
  Core().FolderSubstitutions().AddDirectoryAlias(u"Old", u"New");
  Core().FolderSubstitutions().AddDirectoryAlias(u"\\", u"Root");
  // The main folder is prepared before it is put in: "\Main\" loses its last backslash, an empty
  // one becomes ".", and "Old" becomes "New". For a plain folder, trailing backslashes and blanks
  // are dropped before the lookup, but a lone "\" still matches its own substitution.
  const struct {
    const char16_t* folder;
    const char16_t* main;
    const char16_t* built;
  } cases[] = {
      {u"<MAIN_ND_DIR>\\Sub", u"\\Main\\", u"\\Main\\Sub"},
      {u"<MAIN_ND_DIR>\\Sub", u"", u".\\Sub"},
      {u"<MAIN_ND_DIR>\\Sub", u"Old", u"New\\Sub"},
      {u"<MAIN_ND_DIR>\\a\\<MAIN_ND_DIR>", u"M", u"M\\a\\M"},
      {u"<main_nd_dir>", u"M", u"<main_nd_dir>"},  // the placeholder is matched exactly
      {u"Old\\", u"", u"New"},
      {u"Old  ", u"", u"New"},
      {u"\\", u"", u"Root"},
      {u"", u"", u"."},
      {u"Other", u"", u"Other"},
  };
  for (const auto& c : cases) EXPECT_EQ(Folder(c.folder, c.main), c.built);
}

TEST_F(FilePaths, RelativeFoldersAndComposedPaths) {
  CFileDescription* description = pDeclared(u"Stock", u"", u"stock");
  const struct {
    const char16_t* folder;
    const char16_t* extension;
    const char16_t* path;
  } cases[] = {
      {u"", u".fic", u".\\stock.fic"},
      {u"Data", u"fic", u".\\Data\\stock.fic"},
      {u".\\Data", u".fic", u".\\Data\\stock.fic"},
      {u"Data\\", u"dat", u".\\Data\\stock.dat"},
  };
  for (const auto& c : cases) {
    Core().SetFileFolder(u"Stock", c.folder);
    // In the empty case the folder just set is forgotten again, so the file has none of its own
    // and its path starts at ".".
    if (!*c.folder) Core().pGetFileSettings(u"Stock", nullptr, true, true)->ForgetFolder();
    // The dot is optional: ".fic" and "fic" both end in "stock.fic".
    description->SetExtension(c.extension);
    char16_t out[261];
    Core().BuildFilePath(u"Stock", *description, out);
    EXPECT_EQ(std::u16string(out), c.path);
  }
  description->Release();
}

TEST_F(FilePaths, FullPathsAreCompletedInsideTheDeviceRoot) {
  // "\App\" has 5 characters and "\stock.fic" 10, so one long folder gives a path of 215, which is
  // accepted, and two give 415, which is refused.
  const std::u16string longFolder(200, u'd');
  // From \App one ".." reaches the device root, so "..\Shared" becomes \Shared. A second ".."
  // would leave the root, and that path is refused.
  const struct {
    std::u16string folder;
    std::u16string path;  // empty: refused
  } cases[] = {
      {u"", u"\\App\\stock.fic"},
      {u"Data", u"\\App\\Data\\stock.fic"},
      {u"..\\Shared", u"\\Shared\\stock.fic"},
      {u"\\Base", u"\\Base\\stock.fic"},
      {u"..\\..\\Outside", u""},
      {longFolder, u"\\App\\" + longFolder + u"\\stock.fic"},
      {longFolder + longFolder, u""},
  };
  for (const auto& c : cases) {
    Core().SetFileFolder(u"Stock", c.folder);
    if (c.folder.empty()) Core().pGetFileSettings(u"Stock", nullptr, true, true)->ForgetFolder();
    std::u16string path;
    CXError error;
    EXPECT_EQ(Core().bGetFileFullPath(u"Stock", &path, error), !c.path.empty());
    if (c.path.empty()) {
      EXPECT_EQ(error.nCode, int32_t(kErrFullPath));
    } else {
      EXPECT_EQ(path, c.path);
    }
  }
  CXError error;
  std::u16string path;
  // A name the analysis does not know fails with another code than a path that cannot be
  // completed.
  EXPECT_FALSE(Core().bGetFileFullPath(u"Unknown", &path, error));
  EXPECT_EQ(error.nCode, int32_t(kErrFileNotInAnalysis));
}

TEST_F(FilePaths, APhysicalNameThatIsAFullPathTakesNoFolder) {
  // A leading backslash or slash makes the physical name a full path, and the folder "Data" is
  // then ignored; the slashes stay as written. "Sub\stock" has neither in front and is joined to
  // the folder.
  const struct {
    const char16_t* folder;
    const char16_t* physical;
    const char16_t* path;
  } cases[] = {
      {u"", u"stock", u"\\App\\stock.fic"},
      {u"", u"\\App\\stock", u"\\App\\stock.fic"},
      {u"Data", u"\\Base\\stock", u"\\Base\\stock.fic"},
      {u"Data", u"/Base/stock", u"/Base/stock.fic"},
      {u"Data", u"Sub\\stock", u"\\App\\Data\\Sub\\stock.fic"},
  };
  for (const auto& c : cases) {
    CFileDescription* description = pDeclared(u"Stock", u"", c.physical);
    description->SetExtension(u".fic");
    Core().SetFileFolder(u"Stock", c.folder);
    if (!*c.folder) Core().pGetFileSettings(u"Stock", nullptr, true, true)->ForgetFolder();
    EXPECT_EQ(Core().pszFilePath(u"Stock", *description, 1), c.path) << std::string(c.physical, c.physical + 4);
    description->Release();
  }
}

TEST_F(FilePaths, ANewPathGivesTheFileItsFolderAndPhysicalName) {
  std::filesystem::create_directories(root_ + "/Store");
  // The path is split into parts: \Store becomes the folder and "goods" replaces the physical name
  // "stock", while the logical name stays "Stock".
  Core().SetFilePath(u"\\Store\\goods.fic", u"Stock", nullptr);
  std::u16string path;
  CXError error;
  ASSERT_TRUE(Core().bGetFileFullPath(u"Stock", &path, error));
  EXPECT_EQ(path, u"\\Store\\goods.fic");
  CDataSource* source = context_->pGetOperationSource(u"Stock", kNeedReadWrite, true, u"");
  EXPECT_EQ(source->pGetPhysicalFile()->FullName(), u"\\Store\\goods.fic");
  // "Customer" is a logical name and not a path, so the lookup by path gives an empty text.
  EXPECT_EQ(Core().pszLogicalNameOfPath(u"Customer"), u"");
  Core().SetFileFolder(u"Stock", u"Moved");
  EXPECT_EQ(Core().pFindOpenDataSource(u"Stock"), nullptr) << "a new folder closes the open file";
}

TEST_F(FilePaths, AFileOfALocalConnectionIsInTheConnectionsFolderWhetherTheConnectionIsOpenOrNot) {
  fixture::AnalysisSpec spec = Shop();
  fixture::AnalysisConnection archive;
  archive.name = u"Archive";
  archive.provider = u"NodraSQL";
  archive.source = u"\\Old";
  spec.connections.push_back(archive);
  // The second file of Shop is Stock. The test makes a context of its own, since the one from
  // SetUp has an analysis without connections.
  spec.files[1].connection = u"Archive";
  CDatabaseContext* context = pContextWith(spec);
  std::filesystem::create_directories(root_ + "/Old");
  std::u16string path;
  CXError error;
  // The path is asked for before and after the connection opens and must be \Old\stock.fic both
  // times, or a file could be looked for in one folder and opened in another.
  ASSERT_TRUE(context->Core().bGetFileFullPath(u"Stock", &path, error));
  EXPECT_EQ(path, u"\\Old\\stock.fic") << "the connection is not open yet";
  ASSERT_TRUE(context->OpenConnection(u"Archive"));
  ASSERT_TRUE(context->Core().bGetFileFullPath(u"Stock", &path, error));
  EXPECT_EQ(path, u"\\Old\\stock.fic");
  CDataSource* source = context->pGetOperationSource(u"Stock", kNeedReadWrite, true, u"");
  ASSERT_NE(source, nullptr) << context->LastError().nCode;
  EXPECT_EQ(source->pGetPhysicalFile()->FullName(), u"\\Old\\stock.fic");
  // A folder set on the file outranks the connection's: "Data" is completed from \App and no
  // longer from \Old.
  context->Core().SetFileFolder(u"Stock", u"Data");
  ASSERT_TRUE(context->Core().bGetFileFullPath(u"Stock", &path, error));
  EXPECT_EQ(path, u"\\App\\Data\\stock.fic") << "a folder the program gives comes first";
}

}  // namespace
