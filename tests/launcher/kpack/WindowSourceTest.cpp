// Windows written as source for kpack: a window file gives the window and
// its fields with their event code, every wrong line is refused with the
// file, the section and what is wrong, and the description written for it
// holds the fields in their order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TreeViewDescriptionWriter.h"
#include "tools/kpack/WindowSource.h"

namespace {

namespace fs = std::filesystem;

class WindowSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kp-windowsource-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    Write("click.ks", "Trace(\"clicked\")\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  bool bRead(const std::string& text, kpack::WindowSource* window, std::string* error) {
    Write("w.kwin", text);
    return kpack::bReadWindowSource(dir_.string(), "w.kwin", window, error);
  }
  struct Refusal {
    const char* what;
    const char* text;
    const char* message;
  };
  // Each text is refused with an error holding its message.
  void ExpectRefused(std::initializer_list<Refusal> refusals) {
    for (const Refusal& row : refusals) {
      SCOPED_TRACE(row.what);
      kpack::WindowSource refused;
      std::string error;
      EXPECT_FALSE(bRead(row.text, &refused, &error));
      EXPECT_NE(error.find(row.message), std::string::npos) << error;
    }
  }
  fs::path dir_;
};

constexpr char kWindow[] =
    "; a comment\n[WINDOW]\nNAME=WIN_A\nTITLE=A\nWIDTH=300\nHEIGHT=200\nCOUNTDOWN=500\nCOUNTDOWNBUTTON=BTN_OK\n"
    "\n[FIELD]\nKIND=static\nNAME=STC_A\nCAPTION=Name:\n"
    "[FIELD]\nKIND=EDIT\nNAME=EDT_A\nY=30\nLINK=Contact.Name\n"
    "[FIELD]\nKIND=BUTTON\nNAME=BTN_OK\nX=200\nY=60\nWIDTH=90\nHEIGHT=32767\nCAPTION=OK\nCLICK=click.ks\n";

TEST_F(WindowSourceTest, AWindowFileGivesTheWindowItsFieldsAndTheirEvents) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead(kWindow, &window, &error)) << error;
  EXPECT_EQ(window.name, u"WIN_A");
  EXPECT_EQ(window.title, u"A");
  EXPECT_EQ(window.width, 300);
  EXPECT_EQ(window.countdown, 500);
  EXPECT_EQ(window.countdownButton, u"BTN_OK");
  EXPECT_TRUE(window.events.empty());
  ASSERT_EQ(window.fields.size(), 3u);
  EXPECT_EQ(window.fields[0].kind, 3u) << "KIND is read without regard to case";
  EXPECT_EQ(window.fields[1].kind, 2u);
  EXPECT_EQ(window.fields[1].y, 30);
  EXPECT_EQ(window.fields[1].link, u"Contact.Name");
  EXPECT_EQ(window.fields[1].width, 80) << "the default size";
  const kpack::FieldSource& button = window.fields[2];
  EXPECT_EQ(button.kind, 4u);
  EXPECT_EQ(button.height, 32767) << "the largest size";
  ASSERT_EQ(button.events.size(), 1u);
  EXPECT_EQ(button.events[0].event, 18u);
  EXPECT_EQ(fs::path(button.events[0].path).filename(), "click.ks");
  EXPECT_FALSE(kpack::WindowDescriptionOf(window, 0x100000000ull).empty());
}

TEST_F(WindowSourceTest, AListAndATableTakeTheirRowsBindingAndColumns) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=LIST\nNAME=LST_A\nROWS=one|two\n"
                    "[FIELD]\nKIND=table\nNAME=TBL_C\nFILE=Contact\nKEY=Name\nITEM=Name\n"
                    "[COLUMN]\nNAME=COL_Name\nTITLE=Name\nITEM=Contact.Name\nWIDTH=120\n"
                    "[COLUMN]\nNAME=COL_Age\nITEM=Contact.Age\nKIND=edit\n",
                    &window, &error))
      << error;
  ASSERT_EQ(window.fields.size(), 2u);
  EXPECT_EQ(window.fields[0].kind, 7u);
  EXPECT_EQ(window.fields[0].rows, u"one|two");
  const kpack::FieldSource& table = window.fields[1];
  EXPECT_EQ(table.kind, 9u);
  EXPECT_EQ(table.file, u"Contact");
  EXPECT_EQ(table.key, u"Name");
  ASSERT_EQ(table.columns.size(), 2u);
  EXPECT_EQ(table.columns[0].title, u"Name");
  EXPECT_EQ(table.columns[0].width, 120);
  EXPECT_EQ(table.columns[1].item, u"Contact.Age");
  EXPECT_EQ(table.columns[1].width, 80) << "the default width";
  EXPECT_EQ(table.columns[0].cellKind, 3u) << "static cells when no kind is given";
  EXPECT_EQ(table.columns[1].cellKind, 2u) << "edit cells";
  const std::vector<uint8_t> description = kpack::WindowDescriptionOf(window, 0x100000000ull);
  const std::vector<uint8_t> looks = fixture::DefaultAppearanceRecord(9);
  EXPECT_NE(std::search(description.begin(), description.end(), looks.begin(), looks.end()), description.end())
      << "the plain table's description";
}

TEST_F(WindowSourceTest, ACombosRowsAndEditableOptionAreRead) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=combo\nNAME=CMB_A\nROWS=Paris|Lyon\n"
                    "[FIELD]\nKIND=COMBO\nNAME=CMB_B\nEDITABLE=1\n",
                    &window, &error))
      << error;
  ASSERT_EQ(window.fields.size(), 2u);
  EXPECT_EQ(window.fields[0].kind, 14u);
  EXPECT_EQ(window.fields[0].rows, u"Paris|Lyon");
  EXPECT_EQ(window.fields[0].editable, 0) << "fixed unless asked";
  EXPECT_EQ(window.fields[1].editable, 1);
  const auto bytes = kpack::WindowDescriptionOf(window, 0x100000000ull);
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("CMB_A_LIST"), std::string::npos) << "the list part's record";
}

TEST_F(WindowSourceTest, OptionAndRangeKindsTakeTheirOptionsBoundsAndSteps) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=check\nNAME=CBOX_A\nOPTIONS=Red|Green|Blue\nCOLUMNS=2\n"
                    "THREESTATE=1\n[FIELD]\nKIND=RADIO\nNAME=RADIO_B\nOPTIONS=Yes|No\n"
                    "[FIELD]\nKIND=GAUGE\nNAME=JAUGE_C\nMINIMUM=-32767\nMAXIMUM=32767\nVALUE=40\n"
                    "[FIELD]\nKIND=SLIDER\nNAME=SLD_D\nSTEP=5\n[FIELD]\nKIND=SPIN\nNAME=SPIN_E\nMAXIMUM=9\n"
                    "[FIELD]\nKIND=calendar\nNAME=CAL_F\n",
                    &window, &error))
      << error;
  ASSERT_EQ(window.fields.size(), 6u);
  EXPECT_EQ(window.fields[5].kind, 47u);
  const kpack::FieldSource &check = window.fields[0], &radio = window.fields[1], &gauge = window.fields[2];
  EXPECT_EQ(check.kind, 5u);
  EXPECT_EQ(check.options, u"Red|Green|Blue");
  EXPECT_EQ(check.optionColumns, 2);
  EXPECT_EQ(check.threeState, 1);
  EXPECT_EQ(radio.kind, 6u);
  EXPECT_EQ(radio.optionColumns, 1) << "one column unless asked";
  EXPECT_EQ(gauge.kind, 10u);
  EXPECT_EQ(gauge.minimum, -32767) << "the lowest bound";
  EXPECT_EQ(gauge.maximum, 32767);
  EXPECT_EQ(gauge.value, 40);
  EXPECT_EQ(window.fields[3].kind, 12u);
  EXPECT_EQ(window.fields[3].step, 5);
  EXPECT_EQ(window.fields[3].maximum, 100) << "the default bounds";
  EXPECT_EQ(window.fields[4].kind, 11u);
  EXPECT_EQ(window.fields[4].maximum, 9);
  EXPECT_EQ(window.fields[4].step, 1) << "the default step";
  const auto bytes = kpack::WindowDescriptionOf(window, 0x100000000ull);
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Green"), std::string::npos) << "an option's caption";
}

// A tab's pages come from its captions; a field naming the tab and a page
// is written inside the tab's record, on its page, and not in the window's list.
TEST_F(WindowSourceTest, ATabsPagesHoldTheFieldsThatNameThem) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=tab\nNAME=TAB_A\nCAPTIONS=First|Second\n"
                    "[FIELD]\nKIND=EDIT\nNAME=EDT_ON_TWO\nTAB=TAB_A\nPANE=2\n",
                    &window, &error))
      << error;
  ASSERT_EQ(window.fields.size(), 2u);
  EXPECT_EQ(window.fields[0].kind, 16u);
  EXPECT_EQ(window.fields[0].captions, u"First|Second");
  EXPECT_EQ(window.fields[1].tab, u"TAB_A");
  EXPECT_EQ(window.fields[1].pane, 2);
  const auto bytes = kpack::WindowDescriptionOf(window, 0x100000000ull);
  const std::string text(bytes.begin(), bytes.end());
  const size_t second = text.find("Second"), onTwo = text.find("EDT_ON_TWO");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(onTwo, std::string::npos);
  EXPECT_LT(second, onTwo) << "the field follows its page's caption";
  EXPECT_EQ(text.find("EDT_ON_TWO", onTwo + 1), std::string::npos) << "written once, on its page";
}

// The longest chain a window allows: each field but the first on the page
// of the one before it.
TEST_F(WindowSourceTest, ATabOnAnotherTabsPageIsWrittenInsideIt) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=TAB\nNAME=TAB_A\nCAPTIONS=One\n"
                    "[FIELD]\nKIND=TAB\nNAME=TAB_B\nCAPTIONS=Inner\nTAB=TAB_A\nPANE=1\n"
                    "[FIELD]\nKIND=EDIT\nNAME=EDT_DEEP\nTAB=TAB_B\nPANE=1\n",
                    &window, &error))
      << error;
  const auto bytes = kpack::WindowDescriptionOf(window, 0x100000000ull);
  const std::string text(bytes.begin(), bytes.end());
  const size_t inner = text.find("Inner"), deep = text.find("EDT_DEEP");
  ASSERT_NE(inner, std::string::npos);
  ASSERT_NE(deep, std::string::npos);
  EXPECT_LT(inner, deep);
  EXPECT_EQ(text.find("EDT_DEEP", deep + 1), std::string::npos);
}

TEST_F(WindowSourceTest, AnEditIsMandatoryOnlyWhenItsSourceSaysSo) {
  const std::string head = "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=EDT_A\n";
  auto description = [&](const std::string& tail, int32_t expected) {
    kpack::WindowSource window;
    std::string error;
    EXPECT_TRUE(bRead(head + tail, &window, &error)) << error;
    EXPECT_EQ(window.fields.at(0).mandatory, expected) << tail;
    return kpack::WindowDescriptionOf(window, 0x100000000ull);
  };
  const auto plain = description("", 0);
  EXPECT_EQ(description("MANDATORY=0\n", 0), plain);
  const auto mandatory = description("MANDATORY=1\n", 1);
  ASSERT_EQ(mandatory.size(), plain.size());
  EXPECT_NE(mandatory, plain);
}

TEST_F(WindowSourceTest, AWindowNamesItsGroupsAndAFieldTheGroupsItBelongsTo) {
  auto description = [&](const std::string& windowGroups, const std::string& fieldGroups) {
    kpack::WindowSource window;
    std::string error;
    EXPECT_TRUE(bRead("[WINDOW]\nNAME=W\n" + windowGroups + "[FIELD]\nKIND=EDIT\nNAME=EDT_A\n" + fieldGroups, &window,
                      &error))
        << error;
    return window;
  };
  const kpack::WindowSource grouped = description("GROUPS=Address,Totals\n", "GROUPS=Address\n");
  EXPECT_EQ(grouped.groups, u"Address,Totals");
  EXPECT_EQ(grouped.fields.at(0).groups, u"Address");
  const auto plain = kpack::WindowDescriptionOf(description("", ""), 0x100000000ull);
  const auto bytes = kpack::WindowDescriptionOf(grouped, 0x100000000ull);
  // Each name takes its length and two characters more (CR LF), twice.
  EXPECT_EQ(bytes.size(), plain.size() + 2 * (7 + 2 + 6 + 2) + 2 * 7);
  EXPECT_EQ(kpack::WindowDescriptionOf(description("GROUPS=Address,,Totals,\n", "GROUPS=Address\n"), 0x100000000ull),
            bytes)
      << "empty names are left out";
}

// OWNCONTEXT sets the description's flag of a window whose code works on
// its own copy of the database context: one word, same size.
TEST_F(WindowSourceTest, AWindowAsksForADatabaseContextOfItsOwn) {
  kpack::WindowSource plain, own;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n", &plain, &error)) << error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\nOWNCONTEXT=1\n", &own, &error)) << error;
  EXPECT_EQ(plain.ownContext, 0);
  EXPECT_EQ(own.ownContext, 1);
  const auto plainBytes = kpack::WindowDescriptionOf(plain, 0x100000000ull);
  const auto ownBytes = kpack::WindowDescriptionOf(own, 0x100000000ull);
  ASSERT_EQ(ownBytes.size(), plainBytes.size());
  size_t differing = 0;
  for (size_t i = 0; i < ownBytes.size(); ++i) differing += ownBytes[i] != plainBytes[i];
  EXPECT_EQ(differing, 1u);
}

TEST_F(WindowSourceTest, AnEditIsACurrencyFieldWhenItsSourceNamesItsCurrency) {
  const std::string head = "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=EDT_A\n";
  kpack::WindowSource plain, euros, francs;
  std::string error;
  ASSERT_TRUE(bRead(head, &plain, &error)) << error;
  ASSERT_TRUE(bRead(head + "CURRENCY=0\nCURRENCYLINK=EDT_B\n", &euros, &error)) << error;
  ASSERT_TRUE(bRead(head + "CURRENCY=0\nDISPLAYED=1\nCURRENCYLINK=EDT_B\n", &francs, &error)) << error;
  EXPECT_EQ(plain.fields.at(0).currency, -1);
  EXPECT_EQ(euros.fields.at(0).currency, 0);
  EXPECT_EQ(euros.fields.at(0).displayed, -1);
  EXPECT_EQ(francs.fields.at(0).displayed, 1);
  EXPECT_EQ(euros.fields.at(0).currencyLink, u"EDT_B");
  const auto plainBytes = kpack::WindowDescriptionOf(plain, 0x100000000ull);
  const auto euroBytes = kpack::WindowDescriptionOf(euros, 0x100000000ull);
  const auto francBytes = kpack::WindowDescriptionOf(francs, 0x100000000ull);
  EXPECT_NE(euroBytes, plainBytes);
  ASSERT_EQ(francBytes.size(), euroBytes.size()) << "the displayed currency is one word of the options";
  EXPECT_NE(francBytes, euroBytes);
  EXPECT_FALSE(bRead(head + "CURRENCY=euro\n", &plain, &error));
  EXPECT_NE(error.find("CURRENCY is not a number from 0 to 32767: euro"), std::string::npos) << error;
}

TEST_F(WindowSourceTest, AWrongWindowFileIsRefusedWithWhatIsWrong) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } rows[] = {
      {"empty", "", "the first section is not [WINDOW]"},
      {"a field first", "[FIELD]\nKIND=EDIT\nNAME=E\n", "the first section is not [WINDOW]"},
      {"a line outside a section", "NAME=WIN_A\n[WINDOW]\n", "line 1 is not KEY=value in a section"},
      {"a line without =", "[WINDOW]\nNAME\n", "line 2 is not KEY=value"},
      {"no window name", "[WINDOW]\nTITLE=A\n", "[WINDOW] at line 1: NAME is missing"},
      {"an unknown section", "[WINDOW]\nNAME=W\n[MENU]\n", "[MENU] is neither [WINDOW] first, [FIELD] nor [COLUMN]"},
      {"a second window", "[WINDOW]\nNAME=W\n[WINDOW]\nNAME=V\n", "[WINDOW] is neither [WINDOW] first"},
      {"an unknown kind", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TREE\nNAME=L\n",
       "KIND is not STATIC, EDIT, BUTTON, LIST, TABLE, COMBO, CHECK, RADIO, GAUGE, SLIDER, SPIN, TAB, CALENDAR, "
       "FIELDGROUP, INTERNALWINDOW, INLINE, IMAGE or REPEATER: TREE"},
      {"an internal window without its source", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=INTERNALWINDOW\nNAME=IW\n",
       "[FIELD] at line 3: SOURCE is missing"},
      {"a source given to another kind", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nSOURCE=WIN_A\n",
       "[FIELD] at line 3: SOURCE is given to a field that is no INTERNALWINDOW"},
      {"a column of no field", "[WINDOW]\nNAME=W\n[COLUMN]\nNAME=C\n", "[COLUMN] follows no TABLE field"},
      {"a field of a tab without its page", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nTAB=TAB_A\n",
       "[FIELD] at line 3: TAB is given without PANE"},
      {"a field of a tab that is not there", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nTAB=TAB_A\nPANE=1\n",
       "E: TAB names no TAB field: TAB_A"},
      {"a page past the tab's last",
       "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TAB\nNAME=TAB_A\nCAPTIONS=One|Two\n[FIELD]\nKIND=EDIT\nNAME=E\nTAB=TAB_A\nPANE=3\n",
       "E: PANE 3 is not a page of TAB_A"},
      {"a tab on its own page", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TAB\nNAME=TAB_A\nCAPTIONS=One\nTAB=TAB_A\nPANE=1\n",
       "TAB_A: TAB chain never reaches the window"},
      {"two tabs on each other's pages",
       "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TAB\nNAME=TAB_A\nCAPTIONS=One\nTAB=TAB_B\nPANE=1\n"
       "[FIELD]\nKIND=TAB\nNAME=TAB_B\nCAPTIONS=One\nTAB=TAB_A\nPANE=1\n"
       "[FIELD]\nKIND=EDIT\nNAME=E\n",
       "TAB_A: TAB chain never reaches the window"},
      {"a page number of 0", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nTAB=TAB_A\nPANE=0\n",
       "PANE is not a number from 1"},
      {"a column of a list", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=LIST\nNAME=L\n[COLUMN]\nNAME=C\n",
       "[COLUMN] at line 6: [COLUMN] follows no TABLE field"},
      {"a column without a name", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=T\n[COLUMN]\nTITLE=C\n",
       "[COLUMN] at line 6: NAME is missing"},
      {"a column of an unknown kind", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=T\n[COLUMN]\nNAME=C\nKIND=LIST\n",
       "[COLUMN] at line 6: KIND of a column is not STATIC or EDIT: LIST"},
      {"no field name", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\n", "[FIELD] at line 3: NAME is missing"},
      {"a size of 0", "[WINDOW]\nNAME=W\nWIDTH=0\n", "WIDTH is not a number from 1 to 32767: 0"},
      {"a size one past the largest", "[WINDOW]\nNAME=W\nHEIGHT=32768\n", "HEIGHT is not a number from 1 to 32767"},
      {"a negative place", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nX=-1\n", "X is not a number from 0"},
      {"an editable option that is no number", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=COMBO\nNAME=C\nEDITABLE=yes\n",
       "EDITABLE is not a number from 0 to 32767: yes"},
      {"a mandatory option that is no number", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nMANDATORY=-1\n",
       "MANDATORY is not a number from 0 to 32767: -1"},
      {"no column", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=CHECK\nNAME=C\nCOLUMNS=0\n",
       "COLUMNS is not a number from 1 to 32767: 0"},
      {"a step of 0", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=SPIN\nNAME=S\nSTEP=0\n", "STEP is not a number from 1"},
      {"a minimum one past the lowest", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=SLIDER\nNAME=S\nMINIMUM=-32768\n",
       "MINIMUM is not a number from -32767 to 32767: -32768"},
      {"a number with a tail", "[WINDOW]\nNAME=W\nCOUNTDOWN=5s\n", "COUNTDOWN is not a number from 0 to 32767: 5s"},
      {"code that is not there", "[WINDOW]\nNAME=W\nINIT=missing.ks\n", "INIT names a file that cannot be read"},
      {"code outside the folder", "[WINDOW]\nNAME=W\nINIT=../click.ks\n", "INIT must name a file inside"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    kpack::WindowSource window;
    std::string error;
    EXPECT_FALSE(bRead(row.text, &window, &error));
    EXPECT_NE(error.find(row.message), std::string::npos) << error;
    EXPECT_EQ(error.rfind("w.kwin: ", 0), 0u) << error;
  }
}

// Every cut of a good file, and the file with bytes changed, is read or
// refused without fault; what is read writes a description.
TEST_F(WindowSourceTest, CutAndChangedFilesAreReadOrRefusedWithoutFault) {
  const std::string whole = kWindow;
  std::vector<std::string> texts;
  for (size_t length = 0; length < whole.size(); ++length) texts.push_back(whole.substr(0, length));
  uint32_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    std::string changed = whole;
    seed = seed * 1103515245u + 12345u;
    changed[(seed >> 8) % changed.size()] = char(seed >> 24);
    texts.push_back(changed);
  }
  size_t read = 0;
  for (const std::string& text : texts) {
    kpack::WindowSource window;
    std::string error;
    if (!kpack::bParseWindowSource(dir_.string(), text, &window, &error)) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++read;
    EXPECT_FALSE(window.name.empty());
    EXPECT_FALSE(kpack::WindowDescriptionOf(window, 0x100000000ull).empty());
  }
  EXPECT_GT(read, 0u);
  EXPECT_LT(read, texts.size());
}

TEST_F(WindowSourceTest, AWindowFileThatIsNotThereIsRefused) {
  kpack::WindowSource window;
  std::string error;
  EXPECT_FALSE(kpack::bReadWindowSource(dir_.string(), "none.kwin", &window, &error));
  EXPECT_NE(error.find("WINDOWS names a file that cannot be read"), std::string::npos) << error;
}

}  // namespace

namespace {

// A table with TREE names the column that shows its rows' tree: its record
// becomes a tree table's, the tree's block after the table's; TREE on
// another kind, or naming no column, is refused.
TEST_F(WindowSourceTest, ATableWithATreeColumnIsWrittenAsATreeTable) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=TBL_T\nTREE=COL_Place\n"
                    "[COLUMN]\nNAME=COL_Size\n[COLUMN]\nNAME=COL_Place\n",
                    &window, &error))
      << error;
  ASSERT_EQ(window.fields.size(), 1u);
  EXPECT_EQ(window.fields[0].tree, u"COL_Place");
  const std::vector<uint8_t> description = kpack::WindowDescriptionOf(window, 0x100000000ull);
  // Version 3, 13 bytes long, tree column 1, stored setting 1, an empty colour table.
  const std::vector<uint8_t> block{3, 0, 0, 0, 13, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_NE(std::search(description.begin(), description.end(), block.begin(), block.end()), description.end());
  const struct {
    const char* what;
    const char* text;
    const char* message;
  } refusals[] = {
      {"a tree of a list", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=LIST\nNAME=L\nTREE=C\n",
       "[FIELD] at line 3: TREE is given to a field that is no TABLE"},
      {"a tree column that is not there", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=T\nTREE=C\n[COLUMN]\nNAME=D\n",
       "[FIELD] T: TREE names no [COLUMN] of the table"},
  };
  for (const auto& row : refusals) {
    SCOPED_TRACE(row.what);
    kpack::WindowSource refused;
    EXPECT_FALSE(bRead(row.text, &refused, &error));
    EXPECT_NE(error.find(row.message), std::string::npos) << error;
  }
}

// A table with TREEVIEW=1 is a tree view: its record names kind 19 and
// holds the tree view's block in place of the list's and table's; its one
// column is made by the tree view, so a [COLUMN] after it is refused.
TEST_F(WindowSourceTest, ATableShownAsATreeViewIsWrittenAsATreeView) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=TRV\nTREEVIEW=1\n", &window, &error)) << error;
  ASSERT_EQ(window.fields.size(), 1u);
  EXPECT_EQ(window.fields[0].treeView, 1);
  const std::vector<uint8_t> description = kpack::WindowDescriptionOf(window, 0x100000000ull);
  const std::vector<uint8_t> block = fixture::TreeViewPart({});
  const auto at = std::search(description.begin(), description.end(), block.begin(), block.end());
  ASSERT_NE(at, description.end());
  const std::vector<uint8_t> kind{19, 0, 0, 0};
  EXPECT_NE(std::search(description.begin(), at, kind.begin(), kind.end()), at);
  const std::vector<uint8_t> looks = fixture::DefaultAppearanceRecord(19);
  EXPECT_NE(std::search(description.begin(), at, looks.begin(), looks.end()), at) << "the tree view's description";
  ExpectRefused({
      {"one past the last value", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=T\nTREEVIEW=2\n", "TREEVIEW is 0 or 1"},
      {"a tree view of a list", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=LIST\nNAME=L\nTREEVIEW=1\n",
       "TREEVIEW is given to a field that is no TABLE, or with TREE"},
      {"with a tree column", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=T\nTREEVIEW=1\nTREE=C\n[COLUMN]\nNAME=C\n",
       "TREEVIEW is given to a field that is no TABLE, or with TREE"},
      {"a column of its own", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=TABLE\nNAME=T\nTREEVIEW=1\n[COLUMN]\nNAME=C\n",
       "[COLUMN] follows a TREEVIEW table"},
  });
}

// A button's kind is written in its own part; 0..4 only, and only for a
// button.
TEST_F(WindowSourceTest, AButtonsKindIsWrittenInItsPart) {
  kpack::WindowSource window;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=BUTTON\nNAME=B\nCAPTION=Stop\nBUTTONKIND=3\n", &window, &error))
      << error;
  const std::vector<uint8_t> description = kpack::WindowDescriptionOf(window, 0x100000000ull);
  const std::vector<uint8_t> part = fixture::ButtonPart({.caption = u"Stop", .kind = 3});
  EXPECT_NE(std::search(description.begin(), description.end(), part.begin(), part.end()), description.end());
  ExpectRefused({
      {"one past the last kind", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=BUTTON\nNAME=B\nBUTTONKIND=5\n", "BUTTONKIND is 0 to 4"},
      {"a kind for an edit", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=E\nBUTTONKIND=3\n",
       "BUTTONKIND is given to a field that is no BUTTON"},
  });
}

}  // namespace

namespace {

// Whether the description holds the name (the fixture kit writes names as
// 8-bit text).
bool bHoldsText(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

TEST_F(WindowSourceTest, AnInternalWindowNamesItsSourceAndAnInlineFieldHoldsTheFieldsInIt) {
  kpack::WindowSource host, part, empty;
  std::string error;
  ASSERT_TRUE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=INTERNALWINDOW\nNAME=IW\nSOURCE=WIN_Part\n", &host, &error))
      << error;
  EXPECT_EQ(host.fields.at(0).kind, 31u);
  EXPECT_TRUE(bHoldsText(kpack::WindowDescriptionOf(host, 0x100000000ull), "WIN_Part"));
  const std::string content = "[WINDOW]\nNAME=WIN_Part\n[FIELD]\nKIND=INLINE\nNAME=CONTENT\n";
  ASSERT_TRUE(bRead(content + "[FIELD]\nKIND=STATIC\nNAME=LBL_Inner\nIN=CONTENT\n", &part, &error)) << error;
  ASSERT_TRUE(bRead(content, &empty, &error)) << error;
  EXPECT_EQ(part.fields.at(0).kind, 32u);
  const auto nested = kpack::WindowDescriptionOf(part, 0x100000000ull);
  EXPECT_TRUE(bHoldsText(nested, "LBL_Inner"));
  EXPECT_GT(nested.size(), kpack::WindowDescriptionOf(empty, 0x100000000ull).size());
  kpack::WindowSource refused;
  EXPECT_FALSE(bRead("[WINDOW]\nNAME=W\n[FIELD]\nKIND=INTERNALWINDOW\nNAME=IW\nSOURCE=S\n"
                     "[FIELD]\nKIND=STATIC\nNAME=L\nIN=IW\n",
                     &refused, &error))
      << "an internal window holds no fields of its own";
}

TEST_F(WindowSourceTest, FieldsInAFieldGroupAreWrittenInsideItsRecord) {
  const std::string group = "[WINDOW]\nNAME=W\n[FIELD]\nKIND=FIELDGROUP\nNAME=GRP\n";
  const std::string inside = "[FIELD]\nKIND=EDIT\nNAME=EDT_A\nIN=GRP\n";
  kpack::WindowSource window, alone;
  std::string error;
  ASSERT_TRUE(bRead(group + inside, &window, &error)) << error;
  ASSERT_TRUE(bRead(group, &alone, &error)) << error;
  EXPECT_EQ(window.fields.at(0).kind, 40u);
  EXPECT_EQ(window.fields.at(1).inside, u"GRP");
  const auto nested = kpack::WindowDescriptionOf(window, 0x100000000ull);
  const auto flat = kpack::WindowDescriptionOf(alone, 0x100000000ull);
  EXPECT_GT(nested.size(), flat.size()) << "the edit is written, inside the group's list";
  struct Row {
    const char* what;
    std::string text;
  } refused[] = {
      {"IN names no field", "[WINDOW]\nNAME=W\n" + inside},
      {"IN names a group written after it", "[WINDOW]\nNAME=W\n" + inside + "[FIELD]\nKIND=FIELDGROUP\nNAME=GRP\n"},
      {"IN names a field that is no group", "[WINDOW]\nNAME=W\n[FIELD]\nKIND=EDIT\nNAME=GRP\n" + inside},
      {"IN with TAB", group + "[FIELD]\nKIND=EDIT\nNAME=EDT_A\nIN=GRP\nTAB=T\nPANE=1\n"},
  };
  for (const Row& row : refused) {
    kpack::WindowSource read;
    std::string failure;
    EXPECT_FALSE(bRead(row.text, &read, &failure)) << row.what;
    EXPECT_FALSE(failure.empty()) << row.what;
  }
}

TEST_F(WindowSourceTest, ARepeatersTemplateHoldsTheFieldsInIt) {
  const std::string repeater = "[WINDOW]\nNAME=W\n[FIELD]\nKIND=REPEATER\nNAME=REP\n";
  const std::string inner = "[FIELD]\nKIND=REPEATER\nNAME=REP_IN\nIN=REP\n";
  kpack::WindowSource nested, alone;
  std::string error;
  ASSERT_TRUE(bRead(repeater + inner + "[FIELD]\nKIND=EDIT\nNAME=EDT_PRICE\nIN=REP_IN\n", &nested, &error)) << error;
  ASSERT_TRUE(bRead(repeater, &alone, &error)) << error;
  EXPECT_EQ(nested.fields.at(0).kind, 30u);
  const auto held = kpack::WindowDescriptionOf(nested, 0x100000000ull);
  EXPECT_TRUE(bHoldsText(held, "REP_IN"));
  EXPECT_TRUE(bHoldsText(held, "EDT_PRICE")) << "a field of the inner repeater's template";
  EXPECT_GT(held.size(), kpack::WindowDescriptionOf(alone, 0x100000000ull).size());
  kpack::WindowSource refused;
  EXPECT_FALSE(bRead("[WINDOW]\nNAME=W\n" + inner + "[FIELD]\nKIND=REPEATER\nNAME=REP\n", &refused, &error))
      << "a template field names a repeater written after it";
  EXPECT_NE(error.find("IN names no FIELDGROUP, INLINE or REPEATER before it"), std::string::npos) << error;
}
