// A context copied by the engine manager: the copy's core has its own
// settings objects, the same declared names standing for copies of their
// descriptions (the description of a file every context shares stays
// one), and, unless the copy is partial, the aliases, the counter, the
// connections, the open files and their saved positions.
#include "tests/database/engine/EngineCoreFixture.h"

#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/settings/FileSettings.h"

namespace {

// Duplicates a context through the manager and compares the two cores object by object. pSource
// fills a context with one thing of each kind a copy must handle, and the tests then copy it whole
// (flag 0) or partly (flag 0x20). Different pointers with equal contents mean that something was
// copied, equal pointers that it is shared. Releasing one context and then looking at the other,
// or at the manager's counts, shows who still holds what.
class ContextCopy : public EngineCoreTest {
 protected:
  CDatabaseContext* pSource() {
    CDatabaseContext* source = pContextWith(Shop());
    CEngineCore& core = source->Core();
    core.pGetFileSettings(u"Customer", nullptr, true, true)->SetPassword(u"secret");
    CFileDescription* declared = pDeclared(u"Notes", u"NOT", u"notes");
    core.DeclareDescription(declared, u"Notes", u"");
    // The core keeps its own hold on the declared description, so the reference from pDeclared is
    // given back at once.
    declared->Release();
    core.Aliases().AddAlias(u"Client", nullptr, u"Customer");
    core.FolderSubstitutions().AddDirectoryAlias(u"Old", u"New");
    // Draws number 1 so that the counter has moved: a whole copy must go on with 2, while a
    // partial one starts again at 1.
    core.nNextViewNumber();
    SConnectionParameters local;
    local.name = u"Local";
    local.provider = u"NodraSQL";
    core.OpenConnectionWithParameters(local);
    CConnectionDescription* described = core.pFindConnection(u"Local")->pGetDescription();
    // Stock is tied to the source's connection description so that a copy can show whether its
    // settings were moved to its own connection.
    core.pGetFileSettings(u"Stock", nullptr, true, true)->SetConnection(described);
    return source;
  }
};

TEST_F(ContextCopy, AWholeCopyHasItsOwnSettingsAndCopiesOfTheDeclaredDescriptions) {
  CDatabaseContext* source = pSource();
  CXError error;
  CDatabaseContext* copy = manager_.pDuplicateContext(*source, 0, &error);
  ASSERT_NE(copy, nullptr) << error.nCode;
  CEngineCore& from = source->Core();
  CEngineCore& to = copy->Core();
  EXPECT_EQ(to.pGetAnalysis(), from.pGetAnalysis()) << "the shared analysis, one more use";
  CFileSettings* settings = to.pGetFileSettings(u"Customer", nullptr, false, true);
  ASSERT_NE(settings, nullptr);
  EXPECT_NE(settings, from.pGetFileSettings(u"Customer", nullptr, false, true));
  EXPECT_EQ(settings->Password(), u"secret");
  EXPECT_EQ(to.nKnownNameKind(u"Notes"), kKnownDeclared);
  ASSERT_NE(to.pKnownNameDescription(u"Notes"), nullptr);
  // Notes is not open in the source, so its description is copied: another object with the same
  // short code.
  EXPECT_NE(to.pKnownNameDescription(u"Notes"), from.pKnownNameDescription(u"Notes"));
  EXPECT_EQ(to.pKnownNameDescription(u"Notes")->ShortCode(), from.pKnownNameDescription(u"Notes")->ShortCode());
  EXPECT_EQ(from.pszResolveAlias(u"client"), u"Customer");
  EXPECT_EQ(to.pszResolveAlias(u"client"), u"Customer");
  // The trailing backslash does not keep the folder from matching: "Old\" is found as "Old".
  EXPECT_EQ(to.pszSubstituteFolder(u"Old\\"), u"New");
  EXPECT_EQ(to.nNextViewNumber(), 2) << "the counter goes on";
  CConnection* connection = to.pFindConnection(u"local");
  ASSERT_NE(connection, nullptr);
  EXPECT_NE(connection, from.pFindConnection(u"Local"));
  EXPECT_TRUE(connection->bIsConnected() && connection->bIsOpenedExplicitly());
  EXPECT_EQ(connection->pGetDescription()->KeyText(), u"2Local") << "numbered for the copy";
  // The copied settings must point at the copy's own description, keyed "2Local". Pointing at the
  // source's "1Local" would tie them to a context that is released below.
  EXPECT_EQ(to.pGetFileSettings(u"Stock", nullptr, false, true)->pGetConnection(), connection->pGetDescription());

  from.pGetFileSettings(u"Customer", nullptr, false, true)->SetPassword(u"changed");
  EXPECT_EQ(settings->Password(), u"secret") << "the copy's settings are its own";
  // The source goes first on purpose: whatever the copy still borrowed from it would be gone when
  // the next check reads the copy.
  manager_.nReleaseContext(source);
  EXPECT_EQ(to.nKnownNameKind(u"Notes"), kKnownDeclared) << "the copy outlives its source";
  EXPECT_EQ(manager_.nContextCount(), 1u);
}

TEST_F(ContextCopy, APartialCopyTakesNeitherTheAliasesNorTheCounter) {
  CDatabaseContext* source = pSource();
  CXError error;
  CDatabaseContext* copy = manager_.pDuplicateContext(*source, 0x20, &error);
  ASSERT_NE(copy, nullptr) << error.nCode;
  CEngineCore& to = copy->Core();
  // A name without an alias resolves to itself, so getting "Client" back means that the alias was
  // not taken over.
  EXPECT_EQ(to.pszResolveAlias(u"Client"), u"Client");
  EXPECT_EQ(to.nNextViewNumber(), 1);
  EXPECT_EQ(to.pszSubstituteFolder(u"Old"), u"New") << "folders are settings";
  EXPECT_EQ(to.nKnownNameKind(u"Notes"), kKnownDeclared);
  EXPECT_NE(to.pGetFileSettings(u"Customer", nullptr, false, true), nullptr);
  EXPECT_EQ(to.pFindConnection(u"Local"), nullptr) << "connections belong to the running context";
}

TEST_F(ContextCopy, TheDescriptionOfAFileOpenInTheSourceIsSharedAndTheFileStaysOpen) {
  CDatabaseContext* source = pContextWith(Shop());
  CFileDescription* declared = pDeclared(u"Notes", u"NOT", u"notes");
  source->Core().DeclareDescription(declared, u"Notes", u"");
  declared->Release();
  CDataSource* open = source->pGetOperationSource(u"Notes", kNeedReadWrite, true, u"");
  source->Core().SetCurrentDataSource(open);
  // One saved position is put in two tables, as a position and as a bookmark, to show that a copy
  // takes over the first table and not the second.
  auto place = std::make_shared<CSavedPosition>();
  place->source = open;
  place->position = std::make_shared<CFilePosition>();
  // This entry takes a handle ahead of the real one. As it is not copied, the copy has to keep the
  // handle numbers as they are instead of counting afresh.
  source->Core().nAddHandle(kPositionTable, std::make_shared<CSavedPosition>());  // bound to nothing: not copied
  const int32_t position = source->Core().nAddHandle(kPositionTable, place);
  const int32_t bookmark = source->Core().nAddHandle(kBookmarkTable, place);
  CXError error;
  CDatabaseContext* copy = manager_.pDuplicateContext(*source, 0, &error);
  ASSERT_NE(copy, nullptr) << error.nCode;
  CDataSource* copied = copy->Core().pFindOpenDataSource(u"Notes");
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, open);
  EXPECT_EQ(&copied->Core(), &copy->Core()) << "the copy belongs to the new core";
  EXPECT_EQ(copied->pGetPhysicalFile(), open->pGetPhysicalFile()) << "one physical file for both";
  // Unlike in the whole copy above, the file is open here, so both contexts keep one description
  // for the one physical file.
  EXPECT_EQ(copy->Core().pKnownNameDescription(u"Notes"), source->Core().pKnownNameDescription(u"Notes"));
  EXPECT_EQ(copy->Core().pGetCurrentDataSource(), copied);
  const CSavedPosition& saved = copy->Core().pHandleObject(kPositionTable, position);
  EXPECT_EQ(saved.source, copied) << "the saved position keeps its handle, bound to the copied source";
  // The position object itself is separate, so moving it in one context leaves the other where it
  // was.
  EXPECT_NE(saved.position.get(), source->Core().pHandleObject(kPositionTable, position).position.get());
  EXPECT_EQ(Raised([&] { copy->Core().pHandleObject(kBookmarkTable, bookmark); }).nCode, 72314)
      << "bookmarks are not copied";
  // Each context's source counts as a holder of the one physical file, so the count stays at 1
  // after the first release and falls to 0 with the second.
  manager_.nReleaseContext(copy);
  EXPECT_EQ(manager_.nOpenFileCount(), 1u) << "the source still holds the file";
  manager_.nReleaseContext(source);
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);
}

TEST_F(ContextCopy, AContextThatCannotBeMadeGivesNullAndTheEnginesError) {
  CDatabaseContext* source = pSource();
  // The next context would get number 0, which the manager refuses. This is set after pSource,
  // whose own context needs a valid number.
  manager_.SetNextContextNumber(0);
  CXError error;
  EXPECT_EQ(manager_.pDuplicateContext(*source, 0, &error), nullptr);
  // The failure comes through the out parameter and not as an exception, and it carries the
  // published number, where the errors caught by Raised carry the engine's identifier.
  EXPECT_EQ(error.nCode, int32_t(nPublishedNumberOf(kErrContextNumbers))) << "the numbers have wrapped";
  EXPECT_EQ(manager_.nContextCount(), 1u) << "only the source";
}

}  // namespace
