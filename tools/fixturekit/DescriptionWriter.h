#pragma once
// Writer of compiled project descriptions in both stored layouts: the
// legacy one (outer versions 5 to 316) and the current one (317 and later:
// catalogue, module part, project part), each field from the version that
// stores it. The stored form is the outer version, then the content,
// enciphered and packed with the description pass phrase except below
// version 15.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct NationTextSpec {
  uint32_t nation = 1;
  std::u16string text;
};

struct MultiLangSpec {
  uint32_t flags = 0;
  std::vector<NationTextSpec> texts;
};

struct DescriptionElementSpec {
  std::u16string name;
  std::u16string path;
  uint32_t kind = 0;
  uint32_t wordA = 0;
  uint64_t identifier = 0;
  uint16_t recordVersion = 2;  // 1: word C; 2: the name again
  uint32_t wordC = 1;
  uint32_t wordB = 0;
  uint64_t secondValue = 0;
  uint16_t extensionVersion = 1;  // 1: third value and texts
  uint32_t wordD = 1;
  uint32_t wordE = 0;
  uint32_t wordF = 1;
  uint32_t wordG = 0;
  std::vector<std::u16string> nations;
  std::u16string path2;
  uint64_t thirdValue = 0;
  MultiLangSpec texts;
};

struct DescriptionComponentSpec {
  std::u16string name;
  uint32_t word = 0;
  std::vector<DescriptionElementSpec> elements;
  std::u16string folder;  // relative to the project's
  std::u16string analysisPath;
};

// An entry of the file list: an external component the project uses.
struct DescriptionFileSpec {
  std::u16string path;
  std::u16string name;
  std::u16string path2;
  uint32_t word6 = 0;
  uint32_t word7 = 0;
  std::u16string path3;
  uint64_t value = 0;
  uint32_t includeWord = 1;
  std::u16string text;
  uint32_t word16 = 0;
  uint32_t word13 = 1;
  std::u16string guidText;
};

struct RegionalSettingsSpec {
  uint32_t version = 10;
  uint32_t nation = 1;
  uint32_t characterSet = 0;  // Windows ANSI: code page 1252
  uint32_t wordG1 = 1;
  std::array<uint32_t, 5> blockFlags{0, 0, 0, 0, 0};
  // Number block: leading zero, grouping, negative order, digits.
  std::array<uint32_t, 4> number{1, 3, 1, 2};
  std::u16string numberDecimal = u",", numberThousand = u" ", numberN3;
  // Currency block: C0, leading zero, grouping, negative order, positive
  // order, digits.
  std::array<uint32_t, 6> currency{0, 1, 3, 8, 3, 2};
  std::u16string currencyDecimal = u",", currencyThousand = u" ", currencySymbol = u"\u20ac";
  std::vector<std::u16string> listC;
  std::u16string c1, c2, c3;
  std::vector<std::u16string> dateListA, dateListB;
  std::u16string dateFormat = u"JJ/MM/AAAA", timeText = u"HH:MM";
  uint32_t dateWord = 1;
  std::u16string dayNames, monthNames;
  std::u16string sizeUnits = u"o;Ko;Mo;Go;To";
  std::vector<std::u16string> listE;
  std::u16string e1;
  uint64_t valueV8 = 0;
  uint32_t localeId = 0x040C;
  std::u16string localeString = u"fr-FR";
  uint32_t localeWord = 0;
  std::vector<NationTextSpec> numberedTexts;  // number, text
};

struct ConfigurationSpec {
  uint32_t kind = 2;  // Android
  uint32_t recordKind = 0;  // the base block's kind, when it differs
  bool zeroSize = false;  // an entry of size 0 (ends the list)
  uint32_t recordVersion = 11;
  std::u16string name = u"Config";
  uint32_t model = 2001;
  uint32_t k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0, k6 = 0;
  uint32_t width = 480, height = 800;
  std::u16string fileName = u"\\Out\\App.apk";
  uint64_t identifier = 0;
  uint32_t platformVersion = 10;
  uint32_t density = 240;
  uint32_t a1 = 0, a2 = 0, i1 = 0, p1 = 0, p2 = 0;
  std::array<uint32_t, 8> m{0, 1, 0, 26, 0xC4CEE4, 13, 0, 0};  // M1 to M8
  std::u16string firstWindow, firstWindowComponent;
};

// An entry of the two configuration-name lists: three texts and, from
// version 357 on, a word (left out when omitWord is set, to damage it; with
// blockOneByteShort the entry's length says one byte less than it holds).
struct NameListEntrySpec {
  std::array<std::u16string, 3> texts;
  uint32_t word = 0;
  bool omitWord = false;
  bool blockOneByteShort = false;
};

struct ComponentEntrySpec {
  std::u16string name, path;
  uint32_t inUse = 1, kind = 0;
};

struct ProjectDescriptionSpec {
  uint16_t outerVersion = 378;
  uint16_t version = 378;  // the current layout's inner version
  std::vector<DescriptionElementSpec> elements;
  std::u16string folder;
  uint32_t catalogWord = 0;
  std::vector<std::pair<std::u16string, uint32_t>> extraPaths;
  std::u16string analysisPath, analysisPassword, thirdPath;
  uint64_t pairedValue = 0;
  std::vector<DescriptionComponentSpec> components;  // from version 339
  std::u16string firstWindow;
  std::u16string name;
  std::u16string ownDatabase, dataDirectory;
  MultiLangSpec title{0, {{1, u"Titre"}}};
  std::array<uint32_t, 22> w{};  // W1 to W21 at their numbers
  std::array<std::u16string, 11> s;  // S1 to S10
  uint32_t databaseWord = 1;
  uint32_t defaultNation = 1;
  uint32_t groupwareEnabled = 0;
  std::u16string g1, g2, g3, g5, g6, g8, g10;
  std::u16string groupwarePassword;
  uint32_t databaseKind = 1, g4 = 4900, g7 = 0, g9 = 389, g11 = 3;
  std::array<std::u16string, 5> c;
  std::array<uint32_t, 5> groupwareWords{1, 0, 0, 0, 0};  // A to E
  std::vector<std::u16string> stringListA{u"A"};
  std::vector<NationTextSpec> messageFiles{{1, u"msg.txt"}};
  std::vector<DescriptionFileSpec> files;
  std::u16string firstWindowComponent, startElement;
  std::vector<uint32_t> numberedWords;
  uint32_t storedFlags = 0;
  std::array<uint32_t, 3> databaseTriple{1, 1000, 1};
  std::u16string infoString;
  std::vector<RegionalSettingsSpec> regional;
  std::array<uint32_t, 6> sextetA{0, 0, 0, 0, 1, 1}, sextetB{0, 0, 0, 0, 1, 1};
  std::array<uint32_t, 5> quintet{0, 100, 2, 1, 0};
  std::vector<std::pair<std::u16string, uint32_t>> textsByNation;
  uint32_t databaseMode = 1;
  uint32_t referenceWord = 1;
  uint32_t flagSource = 1;
  std::vector<ComponentEntrySpec> componentEntries;
  std::array<Bytes, 5> byteBuffers;  // 1 to 5
  std::vector<ConfigurationSpec> configurations;
  std::vector<uint32_t> runFlagWords{0x80};
  uint32_t homeWord = 0;
  MultiLangSpec homeTexts;
  std::u16string homeText;
  uint32_t nationWord = 1;
  std::vector<NameListEntrySpec> nameList;  // written as both name lists
  std::array<uint32_t, 2> html{0, 2};
};

// The bytes after the outer version, before encoding.
Bytes ProjectDescriptionContent(const ProjectDescriptionSpec& spec);
// The data of one configuration entry (its platform kind first).
Bytes WriteConfigurationData(const ConfigurationSpec& c);
// The stored description: outer version, then the (encoded) content.
Bytes WriteProjectDescription(const ProjectDescriptionSpec& spec);
// The stored form of content written by hand behind an outer version.
Bytes EncodeDescription(uint16_t outerVersion, const Bytes& content);

}  // namespace fixture
