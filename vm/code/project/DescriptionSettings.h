#pragma once
// The settings a compiled project description carries besides its element
// catalogue: the project's names and folders, the user groupware block,
// message files, texts by nation, the run flags and the long row of words
// and texts that other parts of the system read (those this runtime only
// keeps are named by their place: W1 to W21, S1 to S10). Defaults are those
// of a description before it is read.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A text in several nations.
struct SNationText {
  uint32_t nation = 0;
  std::u16string text;
  bool operator==(const SNationText&) const = default;
};

struct SMultiLangText {
  uint32_t flags = 0;
  std::vector<SNationText> texts;
  bool operator==(const SMultiLangText&) const = default;
};

// The user groupware's settings (read by components as one structure).
struct SGroupwareBlock {
  uint32_t enabled = 0;
  std::u16string password;  // of the groupware data files
  std::u16string g1, g2;
  uint32_t databaseKind = 1;
  std::u16string g3;
  uint32_t g4 = 4900;
  std::array<std::u16string, 5> c;  // C1 to C5
  std::u16string g5, g6;
  uint32_t g7 = 0;
  std::u16string g8;
  uint32_t g9 = 389;
  std::u16string g10;
  uint32_t g11 = 3;
  uint32_t wordA = 1, wordB = 0, wordC = 0, wordD = 0, wordE = 0;

  // Back to the defaults with the built-in password; G5 and G6 stay.
  void Reset();
  bool operator==(const SGroupwareBlock&) const = default;
};

struct SMessageFile {
  uint32_t nation = 0;
  std::u16string path;
  bool operator==(const SMessageFile&) const = default;
};

// An entry of the component list block.
struct SComponentListEntry {
  std::u16string name;
  std::u16string path;
  uint32_t inUse = 0;
  uint32_t kind = 0;
  bool operator==(const SComponentListEntry&) const = default;
};

// A text with its number (the texts by nation).
struct SNumberedText {
  std::u16string text;
  uint32_t number = 0;
  bool operator==(const SNumberedText&) const = default;
};

// Six words of which the last two are 1 when the description predates them.
struct SSextet {
  std::array<uint32_t, 6> words{0, 0, 0, 0, 1, 1};
  bool operator==(const SSextet&) const = default;
};

struct SHomeBlock {
  uint32_t word = 0;
  std::u16string text;
  SMultiLangText texts;
  bool operator==(const SHomeBlock&) const = default;
};

// A path kept absolute and moved with the folder, with its word.
struct SExtraPath {
  std::u16string path;
  uint32_t word = 0;
  bool operator==(const SExtraPath&) const = default;
};

// Run modes of the virtual machine that the description's defaults follow.
enum : uint32_t { kRunModeDevice = 6, kRunModeWithoutInterface = 30 };

struct SProjectSettings {
  std::u16string firstWindow;
  std::u16string firstWindowComponent;
  std::u16string startElement;
  std::u16string ownDatabase;
  std::u16string dataDirectory;
  SMultiLangText applicationTitle;
  uint32_t databaseWord = 1;
  uint32_t defaultNation = 0;
  uint32_t nationWord = 1;
  SGroupwareBlock groupware;
  std::vector<std::u16string> stringListA;
  std::vector<SMessageFile> messageFiles;
  std::vector<uint32_t> numberedWords;
  uint32_t storedFlags = 0;
  uint32_t flagSource = 1;
  uint32_t runFlags = 0x80;
  std::u16string infoString;
  std::array<std::vector<uint8_t>, 5> byteBuffers;  // byte buffers 1 to 5
  uint32_t listReaderWord = 0;
  std::array<uint32_t, 3> databaseTriple{1, 100000, 1};
  uint32_t databaseMode = 1;
  uint32_t referenceWord = 1;
  SSextet sextetA, sextetB;
  std::array<uint32_t, 5> quintet{0, 100, 2, 1, 0xFFFFFFFFu};
  std::vector<SNumberedText> textsByNation;
  std::vector<SComponentListEntry> componentEntries;
  SHomeBlock home;
  std::array<uint32_t, 2> html{0, 2};
  // W1 to W21 and S1 to S10 at their numbers (place 0 unused).
  std::array<uint32_t, 22> w{0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0xFFFFFFFFu, 0, 1, 1, 0, 1, 0, 0, 0};
  std::array<std::u16string, 11> s;

  explicit SProjectSettings(uint32_t runMode = kRunModeDevice);
  bool operator==(const SProjectSettings&) const = default;
};
