// The project description in both stored layouts: every field read where
// its version stores it, the reading rules that follow the version, golden
// bytes written by hand from the layouts, and the module part written and
// read back unchanged.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

using fixture::Bytes;

bool Read(CProjectDescription& description, const Bytes& stored) {
  CXError error;
  return description.bReadFromPart(stored.data(), static_cast<uint32_t>(stored.size()), error);
}

// A description of the current layout whose fields all differ from their
// defaults.
fixture::ProjectDescriptionSpec Full(uint16_t version) {
  fixture::ProjectDescriptionSpec spec;
  spec.outerVersion = version;
  spec.version = version;
  fixture::DescriptionElementSpec window;
  window.name = u"FEN_Main";
  window.path = u"\\App\\FEN_Main.kvw";
  window.kind = 2;
  window.wordA = 3;
  window.identifier = 0x1122334455667788ull;
  window.wordB = 4;
  window.secondValue = 5;
  window.wordC = 6;
  window.wordD = 7;
  window.wordE = 8;
  window.wordF = 9;
  window.wordG = 0xFFFFFFFFu;
  window.nations = {u"FR\\Fenetre", u"UK\\Window"};
  window.path2 = u"\\App\\Other.kvw";
  window.thirdValue = 10;
  window.texts = {1, {{1, u"Principale"}, {2, u"Main"}}};
  spec.elements = {window};
  spec.folder = u"\\App";
  spec.catalogWord = 11;
  spec.extraPaths = {{u"Extra\\One", 12}, {u"\\Abs\\Two", 13}};
  spec.analysisPath = u"Data\\Demo.wdd";
  spec.analysisPassword = u"secret";
  spec.thirdPath = u"Third\\x";
  spec.pairedValue = 0xABCDEF0123ull;
  spec.firstWindow = u"FEN_Main";
  spec.name = u"Demo";
  spec.ownDatabase = u"own";
  spec.dataDirectory = u"Data";
  spec.title = {2, {{1, u"Titre"}, {2, u"Title"}}};
  for (uint32_t i = 1; i <= 21; ++i) spec.w[i] = 100 + i;
  for (uint32_t i = 1; i <= 10; ++i) spec.s[i] = u"S" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
  spec.databaseWord = 14;
  spec.defaultNation = 2;
  spec.groupwareEnabled = 1;
  spec.g1 = u"G1";
  spec.g2 = u"G2";
  spec.g3 = u"G3";
  spec.g5 = u"G5";
  spec.g6 = u"G6";
  spec.g8 = u"G8";
  spec.g10 = u"G10";
  spec.groupwarePassword = u"PASSWD1234";
  spec.databaseKind = 2;
  spec.g4 = 15;
  spec.g7 = 16;
  spec.g9 = 17;
  spec.g11 = 18;
  spec.c = {u"C1", u"C2", u"C3", u"C4", u"C5"};
  spec.groupwareWords = {19, 20, 21, 22, 23};
  spec.stringListA = {u"a", u"b"};
  spec.messageFiles = {{1, u"fr.wdm"}, {2, u"uk.wdm"}};
  fixture::DescriptionFileSpec file;
  file.path = u"\\App\\Comp.kvl";
  file.name = u"Comp";
  file.path2 = u"\\Alt";
  file.word6 = 24;
  file.word7 = 25;
  file.path3 = u"\\Src";
  file.value = 26;
  file.includeWord = 1;
  file.text = u"9.5";
  file.word16 = 27;
  file.word13 = 28;
  file.guidText = u"0102030405060708090A0B0C0D0E0F10";
  spec.files = {file};
  spec.firstWindowComponent = u"Comp";
  spec.startElement = u"FEN_Main";
  spec.numberedWords = {29, 30};
  spec.storedFlags = 0x20000006;
  spec.databaseTriple = {31, 32, 33};
  spec.infoString = u"Info";
  fixture::RegionalSettingsSpec regional;
  regional.nation = 2;
  regional.dayNames = u"Monday;Tuesday";
  regional.numberedTexts = {{1, u"one"}, {4, u"four"}};
  spec.regional = {regional};
  spec.sextetA = {1, 2, 3, 4, 5, 6};
  spec.sextetB = {7, 8, 9, 10, 11, 12};
  spec.quintet = {34, 35, 3, 36, 37};
  spec.textsByNation = {{u"Bonjour", 1}};
  spec.databaseMode = 38;
  spec.referenceWord = 39;
  spec.flagSource = 0;
  spec.componentEntries = {{u"Comp", u"\\App\\Comp.kvl", 1, 2}};
  spec.byteBuffers = {Bytes{1}, Bytes{2, 2}, Bytes{3}, Bytes{4}, Bytes{5}};
  fixture::ConfigurationSpec android;
  android.name = u"Android 480x800";
  android.identifier = 40;
  android.firstWindow = u"FEN_Android";
  spec.configurations = {android};
  spec.runFlagWords = {0x13, 0x99};
  spec.homeWord = 41;
  spec.homeTexts = {0, {{1, u"Accueil"}}};
  spec.homeText = u"home";
  spec.nationWord = 42;
  spec.html = {43, 44};
  return spec;
}

TEST(DescriptionFormatTest, EveryFieldOfTheCurrentLayoutIsRead) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(Full(378))));
  EXPECT_EQ(d.nVersion(), 378u);
  EXPECT_FALSE(d.bOldFormat());
  EXPECT_EQ(d.Name(), u"Demo");
  EXPECT_EQ(d.Folder(), u"\\App");
  EXPECT_EQ(d.nCatalogWord(), 11u);
  EXPECT_EQ(d.ExtraPaths(), (std::vector<SExtraPath>{{u"\\App\\Extra\\One", 12}, {u"\\Abs\\Two", 13}}));
  EXPECT_EQ(d.AnalysisPath(), u"Data\\Demo.wdd");
  EXPECT_EQ(d.AnalysisPassword(), u"secret");
  EXPECT_EQ(d.ThirdPath(), u"Third\\x");
  EXPECT_TRUE(d.bHasPairedValue());
  EXPECT_EQ(d.nPairedValue(), 0xABCDEF0123ull);

  ASSERT_EQ(d.Elements().size(), 1u);
  const SDescriptionElement& e = d.Elements()[0];
  EXPECT_EQ(e.path, u"\\App\\FEN_Main.kvw");
  EXPECT_EQ(e.kind, 2u);
  EXPECT_EQ(e.wordA, 3u);
  EXPECT_EQ(e.identifier, 0x1122334455667788ull);
  EXPECT_EQ(e.wordB, 4u);
  EXPECT_EQ(e.secondValue, 5u);
  EXPECT_EQ(e.wordC, 6u);
  EXPECT_EQ(e.wordD, 7u);
  EXPECT_EQ(e.wordE, 8u);
  EXPECT_EQ(e.wordF, 9u);
  EXPECT_EQ(e.wordG, 128u);  // a stored -1
  EXPECT_EQ(e.nations, (std::vector<std::u16string>{u"FR\\Fenetre", u"UK\\Window"}));
  EXPECT_EQ(e.path2, u"\\App\\Other.kvw");
  EXPECT_EQ(e.thirdValue, 10u);
  EXPECT_EQ(e.texts, (SMultiLangText{1, {{1, u"Principale"}, {2, u"Main"}}}));
  EXPECT_TRUE(e.loaded);
  EXPECT_FALSE(e.noFile);

  const SProjectSettings& s = d.Settings();
  EXPECT_EQ(s.firstWindow, u"FEN_Main");
  EXPECT_EQ(s.ownDatabase, u"own");
  EXPECT_EQ(s.dataDirectory, u"Data");
  EXPECT_EQ(s.applicationTitle, (SMultiLangText{2, {{1, u"Titre"}, {2, u"Title"}}}));
  EXPECT_EQ(s.databaseWord, 14u);
  EXPECT_EQ(s.defaultNation, 2u);
  const SGroupwareBlock& g = s.groupware;
  EXPECT_EQ(g.enabled, 1u);
  EXPECT_EQ(g.password, u"PASSWD1234");
  EXPECT_EQ(g.g1 + g.g2 + g.g3 + g.g5 + g.g6 + g.g8 + g.g10, u"G1G2G3G5G6G8G10");
  EXPECT_EQ(g.databaseKind, 2u);
  EXPECT_EQ(g.g4, 15u);
  EXPECT_EQ(g.g7, 16u);
  EXPECT_EQ(g.g9, 17u);
  EXPECT_EQ(g.g11, 18u);
  EXPECT_EQ(g.c[4], u"C5");
  EXPECT_EQ((std::array<uint32_t, 5>{g.wordA, g.wordB, g.wordC, g.wordD, g.wordE}),
            (std::array<uint32_t, 5>{19, 20, 21, 22, 23}));
  EXPECT_EQ(s.stringListA, (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(s.messageFiles, (std::vector<SMessageFile>{{1, u"fr.wdm"}, {2, u"uk.wdm"}}));
  ASSERT_EQ(d.FileEntries().size(), 1u);
  const CProjectFileEntry& f = d.FileEntries()[0];
  EXPECT_EQ(f, (CProjectFileEntry{u"\\Alt", u"\\App\\Comp.kvl", u"Comp", 24, 25, u"\\Src", 26, u"9.5", 28,
                                  u"0102030405060708090A0B0C0D0E0F10", 1, 27}));
  EXPECT_EQ(s.firstWindowComponent, u"Comp");
  EXPECT_EQ(s.startElement, u"");  // read, then emptied from version 371
  EXPECT_EQ(s.numberedWords, (std::vector<uint32_t>{29, 30}));
  EXPECT_EQ(s.storedFlags, 0x20000006u);
  EXPECT_EQ(s.runFlags, 0x93u);  // the stored run flags, bit 0x80 set
  EXPECT_EQ(s.databaseTriple, (std::array<uint32_t, 3>{31, 32, 33}));
  EXPECT_EQ(s.infoString, u"Info");
  EXPECT_EQ(s.sextetA.words, (std::array<uint32_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s.sextetB.words, (std::array<uint32_t, 6>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(s.quintet, (std::array<uint32_t, 5>{34, 35, 3, 36, 37}));
  EXPECT_EQ(s.textsByNation, (std::vector<SNumberedText>{{u"Bonjour", 1}}));
  EXPECT_EQ(s.databaseMode, 38u);
  EXPECT_EQ(s.referenceWord, 39u);
  EXPECT_EQ(s.flagSource, 0u);
  EXPECT_EQ(s.componentEntries, (std::vector<SComponentListEntry>{{u"Comp", u"\\App\\Comp.kvl", 1, 2}}));
  EXPECT_EQ(s.byteBuffers[1], (std::vector<uint8_t>{2, 2}));
  EXPECT_EQ(s.byteBuffers[4], (std::vector<uint8_t>{5}));
  EXPECT_EQ(s.home, (SHomeBlock{41, u"home", {0, {{1, u"Accueil"}}}}));
  EXPECT_EQ(s.nationWord, 42u);
  EXPECT_EQ(s.html, (std::array<uint32_t, 2>{43, 44}));
  for (uint32_t i = 1; i <= 21; ++i) EXPECT_EQ(s.w[i], 100 + i) << "W" << i;
  for (uint32_t i = 1; i <= 10; ++i) EXPECT_EQ(s.s[i].size(), 2u) << "S" << i;

  ASSERT_EQ(d.RegionalSettings().size(), 1u);
  EXPECT_EQ(d.RegionalSettings()[0]->nation, 2u);
  EXPECT_EQ(d.RegionalSettings()[0]->date.dayNames, u"Monday;Tuesday");
  ASSERT_EQ(d.Configurations().size(), 1u);
  const STargetConfiguration* android = d.Configurations()[0].configuration.get();
  ASSERT_NE(android, nullptr);
  EXPECT_EQ(android->name, u"Android 480x800");
  EXPECT_EQ(android->fileName, u"App.apk");  // the file part of the stored path
  EXPECT_EQ(android->identifier, 40u);
  EXPECT_EQ(android->density, 240u);
  EXPECT_EQ(d.Configurations()[0].firstWindow, u"FEN_Android");
  EXPECT_EQ(d.ConfigurationName(), u"Android 480x800");
  // The component list makes the component's description.
  ASSERT_EQ(d.Components().size(), 1u);
  EXPECT_EQ(d.Components()[0]->Name(), u"Comp");
  EXPECT_EQ(d.Components()[0]->ComponentPath(), u"\\App\\Comp.kvl");
  EXPECT_EQ(d.Components()[0]->nComponentKind(), 2u);
}

// Fields that follow the version: one row per rule, at the boundary.
TEST(DescriptionFormatTest, VersionRulesOfTheCurrentLayout) {
  struct Case {
    const char* rule;
    uint16_t version;
    void (*edit)(fixture::ProjectDescriptionSpec&);
    bool (*holds)(const CProjectDescription&);
  } cases[] = {
      {"G10 read once after G11 in 345", 345, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().groupware.g10 == u"G10"; }},
      {"G10 absent in 346", 346, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().groupware.g10.empty(); }},
      {"flag source 0 clears 0x80 in 357", 357, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return (d.Settings().runFlags & 0x80) == 0; }},
      {"0x80 whatever the flag source in 358", 358, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().runFlags == 0x93; }},
      {"a run-flags count of 0 gives 0x80", 358,
       [](fixture::ProjectDescriptionSpec& s) { s.runFlagWords.clear(); },
       [](const CProjectDescription& d) { return d.Settings().runFlags == 0x80; }},
      {"run flags derived below 358", 357,
       [](fixture::ProjectDescriptionSpec& s) {
         s.flagSource = 1;
         s.storedFlags = 0xC0 | 0x4000000;
       },
       [](const CProjectDescription& d) { return d.Settings().runFlags == 0x85; }},
      {"stored flags 0 count as 0x7BFFFFFF", 357,
       [](fixture::ProjectDescriptionSpec& s) {
         s.flagSource = 1;
         s.storedFlags = 0;
       },
       [](const CProjectDescription& d) { return d.Settings().runFlags == 0x93; }},
      {"start element kept in 370", 370, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().startElement == u"FEN_Main"; }},
      {"start element emptied in 371", 371, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().startElement.empty(); }},
      {"HTML words forced to 1 below 374", 373, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().html == (std::array<uint32_t, 2>{1, 1}); }},
      {"one configuration below 359", 358, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) {
         return d.Configurations().size() == 1 && d.Configurations()[0].firstWindow.empty();
       }},
      {"a configuration of size 0 ends the list", 378,
       [](fixture::ProjectDescriptionSpec& s) {
         fixture::ConfigurationSpec last;
         last.zeroSize = true;
         s.configurations.push_back(last);
       },
       [](const CProjectDescription& d) { return d.Configurations().size() == 1 && d.Settings().html[1] == 44; }},
      {"an unknown platform leaves an empty holder", 378,
       [](fixture::ProjectDescriptionSpec& s) { s.configurations.front().kind = 7; },
       [](const CProjectDescription& d) {
         return d.Configurations().size() == 1 && !d.Configurations()[0].configuration && d.ConfigurationName().empty();
       }},
      {"extra paths and their words listed in the project part below 361", 360,
       [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) {
         return d.ExtraPaths() == std::vector<SExtraPath>{{u"Extra\\One", 12}, {u"\\Abs\\Two", 13}};
       }},
      {"no paired value below 343", 342, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return !d.bHasPairedValue() && d.nPairedValue() == 0; }},
      {"analysis in the project part below 336", 335, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.AnalysisPassword() == u"secret" && d.ThirdPath() == u"Third\\x"; }},
      {"W2 cleared below 326 when S3 and W1 are set", 325, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().w[2] == 0; }},
      {"database mode 0 below 319 in the device run mode", 318, [](fixture::ProjectDescriptionSpec&) {},
       [](const CProjectDescription& d) { return d.Settings().databaseMode == 0 && d.Settings().referenceWord == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    fixture::ProjectDescriptionSpec spec = Full(c.version);
    c.edit(spec);
    CProjectDescription d;
    ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(spec)));
    EXPECT_TRUE(c.holds(d));
  }
}

// The two configuration-name lists are read entry by entry and dropped:
// the fields after each are read where they stand, with or without the
// entries' word; an entry without the word its version stores, or whose
// length is one byte short of what it holds, fails the description.
TEST(DescriptionFormatTest, NameListsAreReadThroughAndDropped) {
  const std::vector<fixture::NameListEntrySpec> entries = {
      {{u"Config", u"", u"Third"}, 7, false},
      {{u"", u"B", u""}, 0xFFFFFFFF, false},
  };
  struct Case {
    uint16_t version;
    bool omitWord;
    bool blockOneByteShort;
    bool read;
  } cases[] = {
      {356, false, false, true},  // entries without a word
      {357, false, false, true},  // the first version with it
      {367, false, false, true},  // the second list not stored yet
      {368, false, false, true},  // the second list read
      {378, false, false, true},
      {357, true, false, false},  // the word missing: one field short
      {378, true, false, false},
      {356, false, true, false},  // an entry one byte longer than its length: one byte short
      {378, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << (c.omitWord ? " without the word" : "")
                                    << (c.blockOneByteShort ? " with a short length" : ""));
    fixture::ProjectDescriptionSpec spec = Full(c.version);
    spec.nameList = entries;
    for (fixture::NameListEntrySpec& entry : spec.nameList) entry.omitWord = c.omitWord;
    // The last entry's: the data after the list still lies where it stands.
    spec.nameList.back().blockOneByteShort = c.blockOneByteShort;
    spec.databaseTriple = {3, 4, 5};
    spec.nationWord = 9;
    CProjectDescription d;
    ASSERT_EQ(Read(d, fixture::WriteProjectDescription(spec)), c.read);
    if (!c.read) continue;
    EXPECT_EQ(d.Settings().databaseTriple, (std::array<uint32_t, 3>{3, 4, 5}));
    if (c.version >= 369) EXPECT_EQ(d.Settings().nationWord, 9u);
  }
}

TEST(DescriptionFormatTest, MessageFilesSkipEmptyPathsAndReplaceANationsFile) {
  fixture::ProjectDescriptionSpec spec = Full(378);
  spec.messageFiles = {{1, u"a.wdm"}, {2, u""}, {1, u"b.wdm"}, {3, u"c.wdm"}};
  CProjectDescription d;
  ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(spec)));
  EXPECT_EQ(d.Settings().messageFiles, (std::vector<SMessageFile>{{1, u"b.wdm"}, {3, u"c.wdm"}}));
}

// The legacy layout stops at the first stop condition its version meets.
fixture::ProjectDescriptionSpec Legacy(uint16_t version) {
  fixture::ProjectDescriptionSpec spec = Full(378);
  spec.outerVersion = version;
  spec.title = {0, {{1, u"Titre"}}};
  return spec;
}

TEST(DescriptionFormatTest, LegacyDescriptionsStopWhereTheirVersionStops) {
  struct Case {
    uint16_t version;
    bool groupware;     // read up to the groupware fields
    bool messageFiles;  // message files read
    bool fileList;
    bool extension;     // element extensions read
    bool regional;
    bool textsByNation;  // read to the end
  } cases[] = {
      {14, false, false, false, false, false, false},  // plain content
      {15, false, false, false, false, false, false},  // enciphered and packed
      {16, true, false, false, false, false, false},
      {256, true, false, false, false, false, false},
      {259, true, true, true, false, false, false},
      {272, true, true, true, true, false, false},
      {291, true, true, true, true, true, false},
      {316, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CProjectDescription d;
    ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(Legacy(c.version))));
    EXPECT_TRUE(d.bOldFormat());
    EXPECT_EQ(d.nVersion(), c.version);
    EXPECT_EQ(d.Name(), u"Demo");
    EXPECT_EQ(d.Folder(), u"\\App");
    EXPECT_EQ(d.AnalysisPath(), u"Data\\Demo.wdd");
    EXPECT_EQ(d.AnalysisPassword(), u"secret");
    EXPECT_EQ(d.Settings().applicationTitle.texts.front().text, u"Titre");
    ASSERT_EQ(d.Elements().size(), 1u);
    EXPECT_EQ(d.Elements()[0].identifier, 0x1122334455667788ull);
    EXPECT_EQ(d.Settings().groupware.enabled, c.groupware ? 1u : 0u);
    EXPECT_EQ(d.Settings().messageFiles.size(), c.messageFiles ? 2u : 0u);
    EXPECT_EQ(d.FileEntries().size(), c.fileList ? 1u : 0u);
    EXPECT_EQ(d.Elements()[0].wordD, c.extension && c.version > 274 ? 7u : 1u);
    EXPECT_EQ(d.RegionalSettings().size(), c.regional ? 1u : 0u);
    EXPECT_EQ(d.Settings().textsByNation.size(), c.textsByNation ? 1u : 0u);
  }
}

TEST(DescriptionFormatTest, LegacyFieldsAndRules) {
  CProjectDescription d;
  ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(Legacy(316))));
  const SProjectSettings& s = d.Settings();
  const SDescriptionElement& e = d.Elements()[0];
  EXPECT_EQ(e.secondValue, 5u);
  EXPECT_EQ(e.wordF, 9u);
  EXPECT_EQ(e.nations, (std::vector<std::u16string>{u"FR\\Fenetre", u"UK\\Window"}));
  EXPECT_EQ(e.path2, u"\\App\\Other.kvw");
  EXPECT_EQ(d.ExtraPaths(), (std::vector<SExtraPath>{{u"Extra\\One", 12}, {u"\\Abs\\Two", 13}}));
  EXPECT_EQ(d.nCatalogWord(), 11u);
  EXPECT_EQ(s.w[1], 101u);
  EXPECT_EQ(s.w[2], 102u);
  EXPECT_EQ(s.w[19], 119u);
  // Stored flags: bit 0x4000000 kept from 309, 0x8000000 set below 312,
  // 0x30000000 cleared; bit 0x80 stays.
  EXPECT_EQ(s.storedFlags, 0x00000006u);
  EXPECT_EQ(s.runFlags, 0x82u);
  EXPECT_EQ(s.quintet, (std::array<uint32_t, 5>{34, 35, 3, 36, 37}));
  EXPECT_EQ(s.sextetA.words, (std::array<uint32_t, 6>{1, 2, 3, 4, 1, 1}));  // four words below 320
  ASSERT_EQ(d.FileEntries().size(), 1u);
  EXPECT_EQ(d.FileEntries()[0].word13, 1u);
  EXPECT_EQ(d.FileEntries()[0].guidText, u"");

  // Version 260 derives the file's name and the paths it does not store.
  CProjectDescription old;
  fixture::ProjectDescriptionSpec spec = Legacy(259);
  spec.files[0].path = u"\\Libs\\Comp.kvl";
  ASSERT_TRUE(Read(old, fixture::WriteProjectDescription(spec)));
  ASSERT_EQ(old.FileEntries().size(), 1u);
  EXPECT_EQ(old.FileEntries()[0].name, u"Comp");
  EXPECT_EQ(old.FileEntries()[0].path2, u"\\Libs\\Comp.kvl");
  EXPECT_EQ(old.FileEntries()[0].path3, u"\\Libs\\Comp.kvl");
  EXPECT_EQ(old.FileEntries()[0].includeWord, 1u);
  // Below 307 W1 tells whether S3 is set and W2 is 0.
  EXPECT_EQ(old.Settings().w[1], 2u);
  EXPECT_EQ(old.Settings().w[2], 0u);
}

// Golden bytes, written by hand from the layout: a plain legacy description
// of version 9 (elements, extra paths, folder, analysis, first window,
// name, own database, data directory, title, password, S3, database word)
// and a current one of version 318.
TEST(DescriptionFormatTest, GoldenLegacyBytes) {
  const Bytes stored = {
      9, 0,                       // outer version 9: plain
      1, 0, 0, 0,                 // one element
      'W', 0,                     //   name "W" (8-bit text)
      'w', '.', 'k', 'v', 'w', 0,  //   path
      2, 0, 0, 0,                 //   kind 2
      0, 0, 0, 0,                 //   dropped
      5, 0, 0, 0,                 //   word A (version other than 5)
      0, 0, 0, 0,                 // no extra paths
      '\\', 'A', 0,               // folder
      0,                          // analysis path
      'W', 0,                     // first window
      'P', 0,                     // name
      0, 0,                       // own database, data directory
      'T', 0,                     // title of nation 1
      'p', 'w', 0,                // analysis password
      0,                          // S3
      7, 0, 0, 0,                 // database word
  };
  CProjectDescription d;
  ASSERT_TRUE(Read(d, stored));
  EXPECT_EQ(d.Name(), u"P");
  EXPECT_EQ(d.Folder(), u"\\A");
  EXPECT_EQ(d.FirstWindow(), u"W");
  EXPECT_EQ(d.AnalysisPassword(), u"pw");
  EXPECT_EQ(d.Settings().databaseWord, 7u);
  EXPECT_EQ(d.Settings().applicationTitle, (SMultiLangText{0, {{1, u"T"}}}));
  EXPECT_EQ(d.Settings().defaultNation, 1u);
  ASSERT_EQ(d.Elements().size(), 1u);
  EXPECT_EQ(d.Elements()[0].path, u"w.kvw");
  EXPECT_EQ(d.Elements()[0].wordA, 5u);
  // One field short fails.
  CProjectDescription cut;
  EXPECT_FALSE(Read(cut, Bytes(stored.begin(), stored.end() - 1)));
}

TEST(DescriptionFormatTest, GoldenCurrentBytes) {
  const Bytes content = {
      0x3E, 0x01,              // description version 318
      0, 0, 0, 0,              // no elements
      0,                       // folder
      3, 0, 0, 0,              // catalog word
      8, 0, 0, 0, 0, 0, 0, 0,  // extra path block: no paths
      0, 0, 0, 0,              // item 6: no extra paths
      0,                       // analysis path (below 336)
      'F', 0, 'N', 0, 0, 0,    // first window, name, own database, data directory
      0, 0, 0, 0, 0, 0, 0, 0,  // title: flags, no texts
      0, 0,                    // analysis password, S3
      1, 0, 0, 0,              // database word
      0,                       // third path
      0, 0, 0, 0,              // default nation 0 (becomes 1)
      0, 0, 0, 0, 0, 0,        // groupware off, G1, G2
      0, 0, 0, 0, 0,           // string list A empty, groupware password
      0, 0, 0, 0,              // no message files
      0, 0, 0, 0,              // no files
      0,                       // first window's component
      1, 0, 0, 0, 0, 0, 0, 0,  // W3, W4
      0,                       // S2
      1, 0, 0, 0, 1, 0, 0, 0,  // W8, W9
      0,                       // start element
      0, 0, 0, 0,              // no numbered words
      0xC0, 0, 0, 0,           // stored flags
      0, 0, 0, 0,              // first configuration-name list
      1, 0, 0, 0, 0xE8, 3, 0, 0, 1, 0, 0, 0,  // database triple
      0, 0, 0, 0, 0, 0, 0, 0, 0,              // W10, W11, S4
      0, 0, 0, 0, 0, 0,                       // W12, S5, information string
      1, 0, 0, 0, 0, 0x24, 0x13, 0, 0,        // groupware kind, G3, G4 4900
      0, 0, 0, 0, 0,                          // C1 to C5
      0, 0, 0, 0,                             // no regional settings
      0xFF, 0xFF, 0xFF, 0xFF,                 // W13
      0x3C, 0, 0, 0,                          // sextet block, 60 bytes:
      0x14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,  // sextet A, four words below 320
      0x14, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0,  // sextet B
      0, 0, 0, 0, 100, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,               // quintet 1 to 4 (3 below 2: no 5th)
      0, 0, 0, 0, 1, 0, 0, 0,  // W14, W15
      0, 0, 0, 0, 1, 0, 0, 0,  // W1, W2
      9, 0, 0, 0,              // W19
      0, 0, 0, 0,              // no texts by nation
  };
  CProjectDescription d;
  ASSERT_TRUE(Read(d, fixture::EncodeDescription(318, content)));
  EXPECT_EQ(d.Name(), u"N");
  EXPECT_EQ(d.FirstWindow(), u"F");
  EXPECT_EQ(d.nCatalogWord(), 3u);
  const SProjectSettings& s = d.Settings();
  EXPECT_EQ(s.defaultNation, 1u);
  EXPECT_EQ(s.runFlags, 0x81u);
  EXPECT_EQ(s.databaseTriple[1], 1000u);
  EXPECT_EQ(s.groupware.g4, 4900u);
  EXPECT_EQ(s.sextetA.words, (std::array<uint32_t, 6>{1, 2, 3, 4, 1, 1}));
  EXPECT_EQ(s.sextetB.words, (std::array<uint32_t, 6>{5, 6, 7, 8, 1, 1}));
  EXPECT_EQ(s.quintet, (std::array<uint32_t, 5>{0, 100, 1, 1, 0xFFFFFFFFu}));
  EXPECT_EQ(s.w[19], 9u);
  EXPECT_EQ(s.html, (std::array<uint32_t, 2>{1, 1}));
  // One byte short, and a block too small for the fields it holds, fail.
  CProjectDescription cut;
  EXPECT_FALSE(Read(cut, fixture::EncodeDescription(318, Bytes(content.begin(), content.end() - 1))));
  // The sextet block claims 56 bytes (quintet 4 lies past it), or one byte
  // fewer than its 60.
  for (uint8_t claimed : {0x38, 0x3B}) {
    Bytes small = content;
    small[small.size() - 80] = claimed;
    CProjectDescription refused;
    EXPECT_FALSE(Read(refused, fixture::EncodeDescription(318, small))) << int(claimed);
  }
}

// What the module part writer gives back reads as it was read, for both
// layouts; its bytes are those of the layout.
TEST(DescriptionFormatTest, TheModulePartIsWrittenAndReadBackUnchanged) {
  for (uint16_t outer : {316, 378}) {
    SCOPED_TRACE(outer);
    CProjectDescription d;
    ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(outer < 317 ? Legacy(outer) : Full(outer))));
    CBinaryStream stream;
    ASSERT_TRUE(d.bWriteModulePart(stream, 0));
    stream.bSetPosition(0);
    CProjectDescription back;
    back.SetFolder(d.Folder());
    CXError error;
    ASSERT_TRUE(back.bReadModulePart(stream, 378, error));
    EXPECT_EQ(stream.nRemaining(), 0u);
    EXPECT_EQ(back.AnalysisPath(), d.AnalysisPath());
    EXPECT_EQ(back.AnalysisPassword(), d.AnalysisPassword());
    EXPECT_EQ(back.ThirdPath(), d.ThirdPath());
    EXPECT_EQ(back.nPairedValue(), d.nPairedValue());
  }
  // An absolute analysis path below the folder is written relative to it.
  CProjectDescription d;
  fixture::ProjectDescriptionSpec spec = Full(378);
  spec.analysisPath = u"\\App\\Base\\A.wdd";
  spec.thirdPath = u"";
  spec.analysisPassword = u"";
  spec.pairedValue = 2;
  ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(spec)));
  CBinaryStream stream;
  ASSERT_TRUE(d.bWriteModulePart(stream, 0));
  const Bytes path = fixture::StringRecord(u".\\Base\\A.wdd");
  Bytes expected;
  fixture::AppendU32(expected, static_cast<uint32_t>(4 + path.size() + 2 + 4 + 8));
  expected.insert(expected.end(), path.begin(), path.end());
  expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Bytes(stream.pData(), stream.pData() + stream.nSize()), expected);
}

TEST(DescriptionFormatTest, RegionalSettingsFollowTheirRecordVersion) {
  struct Case {
    uint32_t version;
    uint32_t nation;
    std::u16string sizeUnits;
    uint32_t dateFlag;  // stored flag of the date block
    std::u16string dayNames;
    uint32_t dateFlagAfter;
  } cases[] = {
      {2, 6, u"o;Ko;Mo;Go;To", 0, u"Stored", 0},
      {2, 2, u"B;KB;MB;GB;TB", 0, u"Stored", 0},
      {1, 2, u"B;KB;MB;GB;TB", 0, u"", 0},  // no day names below 2
      {6, 1, u"u", 1, u"Lundi;Mardi;Mercredi;Jeudi;Vendredi;Samedi;Dimanche", 0},  // French defaults
      {7, 1, u"u", 1, u"Stored", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    fixture::ProjectDescriptionSpec spec = Full(378);
    fixture::RegionalSettingsSpec& r = spec.regional.front();
    r.version = c.version;
    r.nation = c.nation;
    r.sizeUnits = u"u";
    r.dayNames = u"Stored";
    r.blockFlags[3] = c.dateFlag;
    CProjectDescription d;
    ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(spec)));
    const SRegionalSettings& record = *d.RegionalSettings().front();
    EXPECT_EQ(record.sizeUnits, c.sizeUnits);
    EXPECT_EQ(record.date.dayNames, c.dayNames);
    EXPECT_EQ(record.blockFlags[3], c.dateFlagAfter);
    EXPECT_TRUE(record.loaded);
    if (c.version < 8) EXPECT_NE(record.localeId, 0u);
  }
  CProjectDescription d;
  ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(Full(378))));
  const SRegionalSettings& record = *d.RegionalSettings().front();
  ASSERT_NE(record.pNumberedText(4), nullptr);
  EXPECT_EQ(*record.pNumberedText(4), u"four");
  EXPECT_EQ(record.pNumberedText(2), nullptr);
  EXPECT_EQ(SRegionalSettings{}.pNumberedText(1), nullptr);
}

TEST(DescriptionFormatTest, ConfigurationsOfEveryPlatformAreRead) {
  struct Case {
    uint32_t kind;
    uint32_t platformVersion;
    uint32_t model;
    uint32_t modelAfter;
  } cases[] = {
      {1, 6, 3, 1002},    // Windows Mobile models mapped below version 7
      {1, 7, 3, 3},
      {2, 7, 5, 2000},    // Android models below 1000 become 2000 below version 8
      {3, 5, 5, 3000},    // Windows Phone
      {4, 7, 13, 4001},   // iOS
      {5, 0, 5001, 5001},  // Windows Store Apps: no platform block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fixture::ProjectDescriptionSpec spec = Full(378);
    fixture::ConfigurationSpec& configuration = spec.configurations.front();
    configuration.kind = c.kind;
    configuration.platformVersion = c.platformVersion;
    configuration.model = c.model;
    configuration.m[0] = 77;
    CProjectDescription d;
    ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(spec)));
    const STargetConfiguration* read = d.Configurations().front().configuration.get();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->platformKind, c.kind);
    EXPECT_EQ(read->deviceModel, c.modelAfter);
    if (c.kind == 1) EXPECT_EQ(read->m1, 77u);
    if (c.kind == 3) EXPECT_EQ(read->k1, 22u);  // below version 6
    if (c.kind == 5) EXPECT_EQ(read->density, 160u);
  }
}

// The kind that opens the data chooses the configuration's behaviour; the
// base block's kind is only the value operation 5 answers. A second read
// computes the density-independent size again.
TEST(DescriptionFormatTest, TheLeadingKindChoosesTheConfigurationsBehaviour) {
  fixture::ProjectDescriptionSpec spec = Full(378);
  fixture::ConfigurationSpec& stored = spec.configurations.front();
  stored.recordKind = kPlatformWindowsDesktop;
  CProjectDescription d;
  ASSERT_TRUE(Read(d, fixture::WriteProjectDescription(spec)));
  CTargetConfiguration* read = d.Configurations().front().configuration.get();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->nPlatformKind(), uint32_t(kPlatformWindowsDesktop));
  EXPECT_EQ(read->nPlatformFamily(), uint32_t(kPlatformAndroid));
  EXPECT_EQ(read->nWord24(), 5u) << "Android's answer";
  EXPECT_EQ(read->pScreenSize()[0], 320u) << "480 pixels at 240 dots per inch";

  stored.recordKind = 0;
  stored.width = 960;
  const std::vector<uint8_t> bytes = fixture::WriteConfigurationData(stored);
  ASSERT_TRUE(read->bRead(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(read->pScreenSize()[0], 640u);
}

}  // namespace
