// The searches of a project description through its element index, its
// folder change, first window, analysis file, nation texts, built-in names
// and the settings interface components read it through.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/code/project/TargetConfigurations.h"

namespace {

using fixture::Bytes;

// The last description version that stores a start element name.
constexpr uint16_t kLastStartElementVersion = 370;

// Kind 2 is the default because most records of the fixture are windows. The report passes 5, the
// kind that kSearchNoKind5 leaves out of a search.
fixture::DescriptionElementSpec Element(const char16_t* name, const char16_t* path, uint32_t kind = 2) {
  fixture::DescriptionElementSpec element;
  element.name = name;
  element.path = path;
  element.kind = kind;
  return element;
}

// The description shared by the tests below. Several of them index into it, so the order is part
// of its contract: Elements()[0] is FEN_Main, Components()[0] is Own and Components()[1] is Plain.
// New records belong at the end, and a changed count also changes the sizes the reset test
// expects.
fixture::ProjectDescriptionSpec Project() {
  fixture::ProjectDescriptionSpec layout;
  layout.name = u"Demo";
  layout.folder = u"\\App";
  auto hidden = Element(u"FEN_Hidden", u"\\App\\Hidden.kvw");
  // A zero here makes a search with kSearchWordC pass over FEN_Hidden, while a search without
  // flags still finds it.
  hidden.wordC = 0;
  auto report = Element(u"ETAT_Five", u"\\App\\Five.kvr", 5);
  auto window = Element(u"FEN_Main", u"\\App\\Main.kvw");
  // Each entry covers one rule of the nation list: FR comes twice so that the later text must win,
  // uk is in lower case, and ZZ is a code that yields no text.
  window.nations = {u"FR\\Fenetre", u"uk\\Window", u"ZZ\\Dropped", u"FR\\Remplace"};
  window.texts = {1, {{1, u"Principale"}}};
  layout.elements = {window, hidden, report};
  // Plain has no database file of its own, Own names one in its last field. That difference is
  // what kSearchOwnDatabase and the component's analysis file path are tested on.
  fixture::DescriptionComponentSpec plain{u"Plain", 0, {Element(u"FEN_Comp", u"\\App\\Comp\\Comp.kvw")}, u"Comp", u""};
  fixture::DescriptionComponentSpec own{u"Own", 0, {Element(u"FEN_Own", u"\\App\\Own\\Own.kvw")}, u"Own", u"Own.wdd"};
  layout.components = {own, plain};
  return layout;
}

// Writes the layout to bytes and reads it back, so the tests see what survives storage and not the
// layout itself. The bytes die at the return, so whatever a test looks at later must have been
// copied by the read. The error is dropped; callers assert the result, because a failed read would
// leave nothing to check.
bool Read(CProjectDescription& description, const fixture::ProjectDescriptionSpec& layout) {
  CXError error;
  const Bytes stored = fixture::WriteProjectDescription(layout);
  return description.bReadFromPart(stored.data(), static_cast<uint32_t>(stored.size()), error);
}

// Runs one description through each flag. FEN_Comp, for example, is not found with flags 0, and
// with kSearchComponents it is found with Plain as its owner, not the project.
TEST(DescriptionQueries, NameSearchesFollowTheFlags) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, Project()));
  struct Case {
    const char16_t* name;
    uint32_t flags;
    const char16_t* owner;  // null: not found
  } cases[] = {
      {u"fen_main", 0, u"Demo"},
      {u"FEN_Hidden", 0, u"Demo"},
      {u"FEN_Hidden", kSearchWordC, nullptr},
      {u"ETAT_Five", 0, u"Demo"},
      {u"ETAT_Five", kSearchNoKind5, nullptr},
      {u"FEN_Comp", 0, nullptr},
      {u"FEN_Comp", kSearchComponents, u"Plain"},
      {u"FEN_Own", kSearchComponents, u"Own"},
      {u"FEN_Own", kSearchComponents | kSearchOwnDatabase, nullptr},
      {u"", kSearchComponents, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that an owner left by the row before cannot satisfy the comparison.
    CProjectDescription* owner = nullptr;
    SDescriptionElement* found = d.pFindElement(true, c.name, c.flags, &owner);
    // Once this holds, a found element implies a non-null c.owner, which the name comparison below
    // relies on. Rows that expect nothing end here.
    ASSERT_EQ(found != nullptr, c.owner != nullptr) << (const char*)c.name << " " << c.flags;
    if (found) EXPECT_EQ(owner->Name(), c.owner);
  }
}

TEST(DescriptionQueries, PathSearchesIgnoreCaseAndReachComponents) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, Project()));
  // Receives the kind of the record found. It is optional: later tests pass null for it.
  uint32_t kind = 0;
  EXPECT_EQ(d.FindNameByPath(u"\\APP\\five.KVR", 0, &kind), u"ETAT_Five");
  EXPECT_EQ(kind, 5u);
  // Components()[1] is Plain. Its path is taken from the record, so the test does not depend on
  // the form in which the reader keeps component paths. Without flags the search stays in the
  // project's own elements.
  EXPECT_EQ(d.FindNameByPath(d.Components()[1]->Elements()[0].path, 0, &kind), u"");
  EXPECT_EQ(d.FindNameByPath(d.Components()[1]->Elements()[0].path, kSearchComponents | kSearchWithoutFile, &kind),
            u"FEN_Comp");
  EXPECT_EQ(d.FindNameByPath(u"", kSearchComponents, &kind), u"");
}

// Case is ignored through the text service's character table, past ASCII
// too; accents are not ignored.
TEST(DescriptionQueries, PathSearchesIgnoreTheCaseOfEveryLetter) {
  fixture::ProjectDescriptionSpec layout = Project();
  // The name has both an upper and a lower case accented letter, so the rows below need folding in
  // both directions, while the plain E and the grave accent must not match.
  layout.elements.push_back(Element(u"FEN_Ete", u"\\App\\\u00c9t\u00e9.kvw"));
  CProjectDescription d;
  ASSERT_TRUE(Read(d, layout));
  const struct {
    const char16_t* path;
    const char16_t* name;
  } cases[] = {
      {u"\\App\\\u00c9t\u00e9.kvw", u"FEN_Ete"},
      {u"\\APP\\\u00c9T\u00c9.KVW", u"FEN_Ete"},
      {u"\\app\\\u00e9t\u00e9.kvw", u"FEN_Ete"},
      {u"\\App\\Ete.kvw", u""},
      {u"\\App\\\u00c8t\u00e9.kvw", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(d.FindNameByPath(c.path, 0, nullptr), c.name);
}

TEST(DescriptionQueries, TheFolderChangeMovesPathsInsideTheOldFolder) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, Project()));
  // The trailing backslash is dropped from the stored folder. With false, paths that begin with
  // the old folder are rewritten: \App\Main.kvw becomes \Moved\Main.kvw.
  d.ChangeFolder(u"\\Moved\\", false);
  EXPECT_EQ(d.Folder(), u"\\Moved");
  EXPECT_EQ(d.PreviousFolder(), u"\\App");
  EXPECT_EQ(d.Elements()[0].path, u"\\Moved\\Main.kvw");
  // The path search has to follow the move: the new path finds the record and the old one no
  // longer does. An index still keyed by the old paths would fail both checks.
  EXPECT_EQ(d.FindNameByPath(u"\\Moved\\Main.kvw", 0, nullptr), u"FEN_Main");
  EXPECT_EQ(d.FindNameByPath(u"\\App\\Main.kvw", 0, nullptr), u"");
  // With true the element paths stay as they are, so Main.kvw remains under \Moved.
  d.ChangeFolder(u"\\Again", true);
  EXPECT_EQ(d.Elements()[0].path, u"\\Moved\\Main.kvw");
}

// The two names differ in one case. FEN_None with component Plain is returned as the first window
// although no such record exists, but as a start element it still comes back empty.
TEST(DescriptionQueries, FirstWindowAndStartElementNameRecordsThatExist) {
  struct Case {
    const char16_t* window;
    const char16_t* component;
    const char16_t* expected;
  } cases[] = {
      {u"FEN_Main", u"", u"FEN_Main"},
      {u"FEN_Comp", u"", u"FEN_Comp"},  // held by a component
      {u"FEN_None", u"", u""},
      {u"FEN_None", u"Plain", u"FEN_None"},  // kept unchecked
  };
  for (const Case& c : cases) {
    fixture::ProjectDescriptionSpec layout = Project();
    layout.firstWindow = c.window;
    layout.firstWindowComponent = c.component;
    layout.startElement = c.window;
    // Both versions are lowered because a later description stores no start element name, and the
    // last check of the loop would have nothing to read.
    layout.version = layout.outerVersion = kLastStartElementVersion;
    CProjectDescription d;
    ASSERT_TRUE(Read(d, layout));
    std::u16string component;
    EXPECT_EQ(d.FirstWindowName(&component), c.expected) << (const char*)c.window;
    EXPECT_EQ(component, c.component);
    // The start element is looked up in components too, so FEN_Comp is kept; only the name without
    // a record turns empty.
    EXPECT_EQ(d.StartElementName(), std::u16string(c.window) == u"FEN_None" ? u"" : c.window);
  }
}

TEST(DescriptionQueries, TheAnalysisFileLiesInTheDescriptionsFolder) {
  CProjectDescription empty;
  EXPECT_EQ(empty.AnalysisFile(false), u"");
  EXPECT_EQ(empty.AnalysisFile(true), u"");
  fixture::ProjectDescriptionSpec layout = Project();
  // The stored folder and extension do not survive: Data\Base.wdd gives Base, which is placed in
  // the project folder \App with the extension kvd.
  layout.analysisPath = u"Data\\Base.wdd";
  CProjectDescription d;
  ASSERT_TRUE(Read(d, layout));
  EXPECT_EQ(d.AnalysisFile(false), u"\\App\\Base.kvd");
  EXPECT_EQ(d.AnalysisFile(true), u"\\App\\Base.kvd");  // no KV.EU file there
}

TEST(DescriptionQueries, NationTextsOfARecord) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, Project()));
  SMultiLangText texts;
  // A stale entry is put in first to show that the call replaces the list and does not append to
  // it.
  texts.texts = {{9, u"old"}};
  // Two results come back: the returned pointer leads to the record's own texts, and the list
  // passed in receives the texts by nation.
  const SMultiLangText* own = d.pElementNations(u"FEN_Main", texts);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->texts.at(0).text, u"Principale");
  // Of four stored entries two remain. ZZ is dropped, and the second FR text replaces the first.
  // The code stays at the front of each text, in the case it was stored in.
  EXPECT_EQ(texts.texts, (std::vector<SNationText>{{1, u"FR\\Remplace"}, {2, u"uk\\Window"}}));
  // A record that is not found gives null and also empties the list, so a caller never sees the
  // texts of an earlier query.
  EXPECT_EQ(d.pElementNations(u"FEN_Comp", texts), nullptr);  // this description only
  EXPECT_TRUE(texts.texts.empty());
}

// Zero is the answer for a code that is not known. Case is ignored, and the numbers after L follow
// no common offset (L201 gives 19, L19 gives 31), so a new code needs an entry of its own. A
// longer word such as FRA does not match by its first two letters.
TEST(DescriptionQueries, NationCodes) {
  struct Case {
    const char16_t* code;
    uint32_t nation;
  } cases[] = {{u"FR", 1}, {u"us", 4}, {u"CZ", 18}, {u"L201", 19}, {u"L19", 31}, {u"L215", 64}, {u"L50", 65},
               {u"", 0},   {u"L5", 0}, {u"FRA", 0}};
  for (const Case& c : cases) EXPECT_EQ(nNationOfCode(c.code), c.nation) << (const char*)c.code;
}

TEST(DescriptionQueries, BuiltInElementNames) {
  EXPECT_TRUE(bIsPrintWindowName(u"apercu"));
  EXPECT_TRUE(bIsPrintWindowName(u"KV_Watermark"));
  EXPECT_FALSE(bIsPrintWindowName(u"KV_Water"));
  EXPECT_FALSE(bIsPrintWindowName(u""));
  struct Case {
    const char16_t* file;
    bool groupware;
  } cases[] = {
      {u"PAGETPL_ZRM_Management.kvp", true}, {u"PAGETPL_ZRM_Management", true}, {u"FEN_ZRM_Login.x.y", true},
      {u"PAGE_ZRM_ONQ_Historique.a", true},  {u"PAGE_ZRM_ONQ_History", true},   {u"PAGE_ZRM_ONQ_Other", false},
      {u"PAGE_ZRM_", false},                 {u"", false},                      {u".FEN_ZRM_Login", false},
      {u"SET_ZRM_CNT", true},                {u"SET_ZRM_CN", false},
  };
  for (const Case& c : cases) EXPECT_EQ(bIsGroupwareFileName(c.file), c.groupware) << (const char*)c.file;
}

TEST(DescriptionLayers, EachLayerAnswersForItself) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, Project()));
  // The description is asked through its catalog layer, which must give the same answers without
  // knowledge of the project above it.
  const CElementCatalog& catalog = d;
  EXPECT_EQ(catalog.nHighestVersion(), 378u);
  EXPECT_EQ(catalog.nComponentWord(), 0u);
  EXPECT_EQ(catalog.pParent(), nullptr);
  const CComponentDescription& component = *d.Components()[0];
  EXPECT_EQ(component.pParent(), &d);
  // The path is built from the project folder, the component's folder and its database name. The
  // project itself has no analysis path in this layout, so its own answer is empty.
  EXPECT_EQ(component.AnalysisFilePath(), u"\\App\\Own\\Own.wdd");
  EXPECT_EQ(d.AnalysisFilePath(), u"");
  EXPECT_TRUE(d.bRunModeNotDevice(30));
  EXPECT_FALSE(d.bRunModeNotDevice(6));
}

TEST(DescriptionLayers, AResetLeavesAnEmptyProjectOfTheName) {
  fixture::ProjectDescriptionSpec layout = Project();
  layout.analysisPath = u"Data\\Base.wdd";
  layout.firstWindow = u"FEN_Main";
  layout.defaultNation = 3;
  layout.infoString = u"Info";
  // Words 13 and 16 both get values that no reset would leave by chance: 13 must go to 0xFFFFFFFF,
  // 16 must keep its 6.
  layout.w[13] = 5;
  layout.w[16] = 6;
  CProjectDescription d(kRunModeDevice);
  ASSERT_TRUE(Read(d, layout));
  ASSERT_TRUE(d.bReset(u"Fresh"));
  EXPECT_EQ(d.Name(), u"Fresh");
  EXPECT_EQ(d.Folder(), u"");
  // The folder held before the reset is not lost but becomes the previous one, as after a folder
  // change.
  EXPECT_EQ(d.PreviousFolder(), u"\\App");
  EXPECT_EQ(d.AnalysisPath(), u"");
  EXPECT_EQ(d.Settings().firstWindow, u"");
  EXPECT_EQ(d.Settings().defaultNation, 0u);
  EXPECT_EQ(d.Settings().runFlags, 0x28Bu);
  EXPECT_EQ(d.Settings().infoString, u"");
  EXPECT_EQ(d.Settings().w[13], 0xFFFFFFFFu);
  EXPECT_EQ(d.Settings().w[16], 6u);  // not reset
  EXPECT_EQ(d.Settings().databaseTriple[1], 1000u);
  EXPECT_EQ(d.Elements().size(), 3u);  // the records stay
  EXPECT_EQ(d.Components().size(), 2u);
  // The run flags depend on the run mode: a description made without one starts at 0x80, against
  // 0x28B for the device mode above.
  EXPECT_EQ(CProjectDescription().Settings().runFlags, 0x80u);
}

// Components read the byte buffers by kind as numbered blocks.
TEST(ProjectDescriptionBlocks, ElementsAreTheBuffersByKind) {
  fixture::ProjectDescriptionSpec layout = Project();
  // Five buffers go in, but the view numbers its blocks differently: the first is block 0, the
  // second is kFeatureSetElement, and the numbers between them that are tried here give an empty
  // block.
  layout.byteBuffers = {Bytes{1, 1}, Bytes{2, 2, 2}, Bytes{3}, Bytes{}, Bytes{5}};
  CProjectDescription d;
  ASSERT_TRUE(Read(d, layout));
  IProjectDescriptionBlocks* blocks = d.pDescriptionBlocks();
  ASSERT_NE(blocks, nullptr);
  EXPECT_EQ(d.pDescriptionBlocks(), blocks) << "kept by the description";
  EXPECT_EQ(blocks->nElementCount(), 7u);
  const struct {
    uint32_t n;
    std::vector<uint8_t> bytes;
  } rows[] = {{0, {1, 1}}, {1, {}}, {5, {}}, {kFeatureSetElement, {2, 2, 2}}, {7, {}}, {0xFFFFFFFFu, {}}};
  for (const auto& row : rows) {
    SProjectBlock block = blocks->Element(row.n);
    // For an empty block this builds a vector from two null pointers, which is valid only while
    // nSize is 0. A block without data must therefore also report a size of zero.
    EXPECT_EQ(std::vector<uint8_t>(block.pData, block.pData + block.nSize), row.bytes) << row.n;
    EXPECT_EQ(block.pData == nullptr, row.bytes.empty()) << row.n;
  }
  CProjectDescription empty;
  EXPECT_EQ(empty.pDescriptionBlocks()->Element(kFeatureSetElement).pData, nullptr) << "an empty buffer is no block";
}

// Threads that ask a new description at the same moment share the one view
// of each kind (a view made twice would hand one thread a freed object).
TEST(ProjectDescriptionBlocks, ThreadsAskingAtOnceGetTheSameViews) {
  constexpr int kThreads = 4;
  for (int round = 0; round < 20; ++round) {
    // A new description in each round, since the views are made at the first request and only that
    // moment can collide. The rounds repeat because the overlap depends on timing.
    CProjectDescription d;
    std::latch start(kThreads);
    // Sized before the threads start, so each thread writes to its own slot and no vector grows
    // under another thread.
    std::vector<IProjectDescriptionBlocks*> blocks(kThreads);
    std::vector<IProjectSettings*> settings(kThreads);
    // Declared after the latch and the result vectors, so the threads are destroyed, and thereby
    // joined, before anything they refer to.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        blocks[i] = d.pDescriptionBlocks();
        settings[i] = d.pSettingsInterface();
        // Both views are used as well as fetched, so that a view already freed is touched and a
        // sanitizer can report it.
        blocks[i]->nElementCount();
        settings[i]->nInterfaceVersion();
      });
    // Destroying a jthread joins it. The results may be read only after this, when every write to
    // the slots is finished.
    threads.clear();
    for (int i = 0; i < kThreads; ++i) {
      EXPECT_EQ(blocks[i], blocks[0]);
      EXPECT_EQ(settings[i], settings[0]);
      // Each request for the settings interface hands out a reference, so there is one release per
      // thread. The block views are not counted and need none.
      settings[i]->Release();
    }
  }
}

TEST(ProjectSettingsInterface, GettersReadTheDescription) {
  fixture::ProjectDescriptionSpec layout = Project();
  // Each buffer holds its own position, so the value read tells which one was chosen: run mode 6
  // takes the fourth, 30 the fifth and 20 the third.
  layout.byteBuffers = {Bytes{1}, Bytes{2}, Bytes{3}, Bytes{4}, Bytes{5}};
  fixture::DescriptionFileSpec file;
  file.path = u"\\App\\Comp.kvl";
  file.name = u"Comp";
  layout.files = {file};
  fixture::ConfigurationSpec configuration;
  configuration.identifier = 77;
  layout.configurations = {configuration};
  CProjectDescription d;
  ASSERT_TRUE(Read(d, layout));
  IProjectSettings* settings = d.pSettingsInterface();
  EXPECT_EQ(settings->nInterfaceVersion(), 27u);
  EXPECT_EQ(settings->pDefaultBuffer()->at(0), 1);
  EXPECT_EQ(settings->pBufferByKind(6)->at(0), 2);
  EXPECT_EQ(settings->pBufferByKind(1), nullptr);
  EXPECT_EQ(settings->pBufferForRunMode(6)->at(0), 4);
  EXPECT_EQ(settings->pBufferForRunMode(30)->at(0), 5);
  EXPECT_EQ(settings->pBufferForRunMode(20)->at(0), 3);
  ASSERT_NE(settings->pSelectedConfiguration(), nullptr);
  EXPECT_EQ(settings->pConfigurationById(77), settings->pSelectedConfiguration());
  EXPECT_EQ(settings->pConfigurationById(78), nullptr);
  EXPECT_NE(settings->pFileEntryByName(u"COMP"), nullptr);
  EXPECT_EQ(settings->pFileEntryByName(u"Other"), nullptr);
  // A missing start element is an empty string, not null; building the string from null would be
  // undefined.
  EXPECT_EQ(std::u16string(settings->pszStartElement()), u"");
  EXPECT_TRUE(settings->bIsPrintWindow(u"Preview"));
  EXPECT_EQ(settings->nNegatedWord18(), d.Settings().w[18] == 0 ? 1u : 0u);
  settings->Release();
  EXPECT_EQ(d.Name(), u"Demo");  // a borrowed interface leaves its description
}

// Components read the selected configuration through its operations: the
// platform's differences in each row, the screen size of a density
// platform in density-independent pixels.
TEST(ProjectSettingsInterface, TheSelectedConfigurationAnswersItsOperations) {
  const struct {
    uint32_t kind;
    uint32_t width, height, density;
    // On Android the pixels are scaled by 160 / density: 480 * 160 / 240 = 320, and 800 * 160 /
    // 240 = 533.3, cut to 533. Windows Phone reports -1 for both sides here, although its pixel
    // size stays readable.
    uint32_t shownWidth, shownHeight;  // operation 10
    uint32_t word6, word24, family, slot61;
    const char16_t* platformName;
  } kRows[] = {
      {1, 240, 320, 0, 240, 320, 0, 13, 1, 1, u"Windows Mobile, CE, Pocket PC..."},
      {2, 480, 800, 240, 320, 533, 1, 5, 2, 1, u"Android"},
      {3, 480, 800, 0, uint32_t(-1), uint32_t(-1), 1, 5, 3, 1, u"Windows Phone"},
      {4, 640, 960, 0, 640, 960, 1, 0, 4, 0, u"iOS"},
      {5, 1024, 768, 160, 1024, 768, 1, 17, 5, 1, u"Windows Store Apps"},
      {6, 1024, 768, 0, 1024, 768, 0, 0, 1, 1, u"Windows (Desktop)"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.kind);
    fixture::ProjectDescriptionSpec layout = Project();
    fixture::ConfigurationSpec configuration;
    configuration.kind = row.kind;
    configuration.width = row.width;
    configuration.height = row.height;
    configuration.density = row.density;
    configuration.platformVersion = 12;
    layout.configurations = {configuration};
    CProjectDescription d;
    ASSERT_TRUE(Read(d, layout));
    IProjectSettings* settings = d.pSettingsInterface();
    CTargetConfiguration* selected = settings->pSelectedConfiguration();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->nObjectKind(), 18u);
    EXPECT_EQ(selected->nPlatformKind(), row.kind);
    const uint32_t* shown = selected->pScreenSize();
    EXPECT_EQ(shown[0], row.shownWidth);
    EXPECT_EQ(shown[1], row.shownHeight);
    // The pixel size is the stored one in every row, also where pScreenSize gives a converted size
    // or -1.
    EXPECT_EQ(selected->pPixelSize()[0], row.width);
    EXPECT_EQ(selected->nWord6(), row.word6);
    EXPECT_EQ(selected->nWord24(), row.word24);
    EXPECT_EQ(selected->nPlatformFamily(), row.family);
    EXPECT_EQ(selected->nSlot61(), row.slot61);
    EXPECT_EQ(std::u16string(selected->pszPlatformName()), row.platformName);
    EXPECT_EQ(std::u16string(selected->pszFileName()), u"App.apk");
    EXPECT_EQ(std::u16string(selected->pszDisplayName()), u"Config");
    EXPECT_EQ(selected->nReferenceDensity(), 160u);
    EXPECT_EQ(selected->nWordM1(), row.kind == 1 ? 0 : -1);
    EXPECT_TRUE(selected->bEquals(*selected));
    settings->Release();
  }
}

// The Windows Mobile skin picture follows the screen width; a new size
// recomputes a density platform's independent size.
TEST(ProjectSettingsInterface, ConfigurationSkinsAndSizes) {
  const struct {
    uint32_t width;
    const char16_t* skin;
  } kSkins[] = {{239, u"176x220_SP_Defaut.gif"}, {240, u"240X320_SP_Defaut.gif"}, {639, u"240X320_SP_Defaut.gif"},
                {640, u"640x240_SP_Defaut.gif"}, {799, u"640x240_SP_Defaut.gif"}, {800, u"800x600_SP_Defaut.gif"}};
  TargetConfigurationRef mobile = NewTargetConfiguration(kPlatformWindowsMobile);
  ASSERT_NE(mobile, nullptr);
  for (const auto& row : kSkins) {
    mobile->SetScreenSize(row.width, 320);
    EXPECT_EQ(std::u16string(mobile->pszSkinPicture()), row.skin) << row.width;
  }
  TargetConfigurationRef android = NewTargetConfiguration(kPlatformAndroid);
  // The density is set before the size, so that the size is converted with 240.
  android->SetDensity(240);
  android->SetScreenSize(480, 800);
  EXPECT_EQ(android->pScreenSize()[0], 320u);
  EXPECT_EQ(android->pScreenSize()[1], 533u);
  EXPECT_EQ(android->pszSkinPicture(), nullptr);
  EXPECT_FALSE(android->bEquals(*mobile)) << "another platform";
  TargetConfigurationRef other = NewTargetConfiguration(kPlatformAndroid);
  other->SetDensity(240);
  other->SetScreenSize(480, 800);
  EXPECT_TRUE(android->bEquals(*other));
  // One differing word is enough to make two configurations of the same platform and size unequal.
  other->SetWordK1(3);
  EXPECT_FALSE(android->bEquals(*other));
  // Only the part after the last backslash is kept as the file name.
  other->SetFileName(u"\\Out\\Sub\\Game.apk");
  EXPECT_EQ(std::u16string(other->pszFileName()), u"Game.apk");
  EXPECT_EQ(NewTargetConfiguration(7), nullptr) << "an unknown platform kind";
}

// The input masks a record gives are cut at 200 characters: a format of
// exactly 200 stays whole, one of 201 loses its last character.
TEST(ProjectSettingsInterface, TheInputMasksOfARecordTakeAtMost200Characters) {
  for (const size_t length : {size_t(200), size_t(201)}) {
    fixture::ProjectDescriptionSpec layout = Project();
    layout.regional.resize(1);
    // The closing A shows where the cut falls. At length 200 it sits at index 199 and stays; at
    // 201 it sits at index 200 and is lost, which leaves a J at index 199.
    layout.regional[0].dateFormat = std::u16string(length - 1, u'J') + u'A';
    layout.regional[0].timeText = std::u16string(length, u'H');
    CProjectDescription d;
    ASSERT_TRUE(Read(d, layout));
    RegionalSettingsRef settings = d.pRegionalSettings(1);
    ASSERT_NE(settings, nullptr);
    SRegionalInputMasks masks;
    settings->FillInputMasks(masks);
    EXPECT_EQ(std::u16string(masks.dateMask).size(), 200u) << length;
    EXPECT_EQ(masks.dateMask[199], length == 200 ? u'A' : u'J') << length;
    EXPECT_EQ(std::u16string(masks.timeMask), std::u16string(200, u'H')) << length;
    EXPECT_EQ(masks.codePage, 1252u);
  }
}

// The description hands a nation's regional settings out with a reference:
// their masks, formats and numbered texts through the record's operations.
TEST(ProjectSettingsInterface, ANationsRegionalSettingsAnswerTheirOperations) {
  fixture::ProjectDescriptionSpec layout = Project();
  layout.regional.resize(2);
  layout.regional[1].nation = 2;
  layout.regional[1].numberedTexts = {{3, u"trois"}, {7, u"sept"}};
  CProjectDescription d;
  ASSERT_TRUE(Read(d, layout));
  EXPECT_EQ(d.pRegionalSettings(5), nullptr);
  RegionalSettingsRef settings = d.pRegionalSettings(2);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->nObjectKind(), 7u);
  EXPECT_EQ(settings->nNation(), 2u);
  EXPECT_EQ(settings->nLocaleId(), 0x040Cu);
  EXPECT_EQ(std::u16string(settings->pszSizeUnits()), u"o;Ko;Mo;Go;To");
  char16_t buffer[64];
  // The result is the number of characters without the terminator, so a buffer of 4 gives 3.
  EXPECT_EQ(settings->nNumberMask(buffer, 64), 26u);
  EXPECT_EQ(std::u16string(buffer), u"+99 999 999 999 999 999,99");
  EXPECT_EQ(settings->nNumberMask(buffer, 4), 3u) << "cut to the buffer, terminated";
  EXPECT_EQ(std::u16string(buffer), u"+99");
  // The mask is allocated for the caller, who frees it with HStrFree. The formatted numbers below
  // follow the same rule.
  char16_t* mask = settings->pszCurrencyMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(std::u16string(mask), u"+99 999 999 999 999 999,99 $");
  HStrFree(&mask);
  const struct {
    const char16_t* text;
    bool currency;
    const char16_t* formatted;  // null: not a number
  } kFormats[] = {
      {u"1234567.891", false, u"1 234 567,89"}, {u"-0.5", false, u"-0,50"},   {u"0.004", false, u"0,00"},
      {u"999.995", false, u"1 000,00"},         {u"12", true, u"12,00 \u20ac"}, {u"-1234.5", true, u"-1 234,50 \u20ac"},
      {u"12a", false, nullptr},                 {u"", true, nullptr},
  };
  for (const auto& row : kFormats) {
    char16_t* formatted = row.currency ? settings->pszFormatCurrency(row.text) : settings->pszFormatNumber(row.text);
    // Text that is no number, the empty one included, gives null; there is nothing to free and the
    // row ends here.
    if (!row.formatted) {
      EXPECT_EQ(formatted, nullptr) << std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text));
      continue;
    }
    ASSERT_NE(formatted, nullptr);
    EXPECT_EQ(std::u16string(formatted), row.formatted);
    HStrFree(&formatted);
  }
  EXPECT_EQ(std::u16string(settings->pszNumberedText(7)), u"sept");
  EXPECT_EQ(settings->pszNumberedText(4), nullptr);
  // This empties the description's own record, not a copy, so it has to stay after the checks that
  // need the units and numbered texts.
  settings->ResetPart(kRegionalGeneral);
  EXPECT_EQ(settings->pszSizeUnits(), nullptr);
  EXPECT_EQ(settings->pszNumberedText(7), nullptr);
  EXPECT_EQ(d.RegionalSettings()[1]->nCharacterSet(), 1u) << "one record, shared";
}

TEST(ProjectSettingsInterface, ANewDescriptionsDefaults) {
  CProjectDescription d;
  IProjectSettings* settings = d.pSettingsInterface();
  EXPECT_EQ(std::u16string(settings->pszHtmlExtension()), u".html");
  EXPECT_EQ(settings->nRunFlagTest(), 1u);
  EXPECT_EQ(settings->pSelectedConfiguration(), nullptr);
  EXPECT_EQ(settings->nWord13(), 0xFFFFFFFFu);
  EXPECT_EQ(settings->nReserved(), 0u);
  settings->Release();
}

// Here no description exists outside the interface, so the last release must delete it. An
// interface taken from a description, as in the tests above, leaves its description alive.
TEST(ProjectSettingsInterface, TheReadingPathOwnsItsDescription) {
  const Bytes stored = fixture::WriteProjectDescription(Project());
  CXError error;
  IProjectSettings* settings = CProjectSettingsView::pReadSettings(stored.data(), static_cast<uint32_t>(stored.size()), error);
  ASSERT_NE(settings, nullptr);
  settings->AddRef();
  // Gives back only the reference just added. The first one still holds the object, which the next
  // call depends on.
  settings->Release();
  EXPECT_EQ(settings->nInterfaceVersion(), 27u);
  settings->Release();  // deletes the description (LeakSanitizer checks)
  // A single missing byte at the end is enough for the read to fail. A failed read returns null,
  // so there is no interface to release.
  const Bytes cut(stored.begin(), stored.end() - 1);
  EXPECT_EQ(CProjectSettingsView::pReadSettings(cut.data(), static_cast<uint32_t>(cut.size()), error), nullptr);
  EXPECT_EQ(CProjectSettingsView::pReadSettings(stored.data(), 1, error), nullptr);
}

}  // namespace
