// The chart field (type 33): its chart section read and written, damaged
// sections refused, the chart attached through the chart component's gate
// when its window is laid out, its properties and external interface, and
// on the headless display the picture the chart draws and the zoom a
// stylus drag makes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/chart/ChartField.h"
#include "controls/standard/chart/ChartFieldProxy.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "controls/appearance/descriptions/FontSetStyleDesc.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tests/controls/standard/chart/TestChartGate.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;
using namespace charttest;

// Writes a record as a size word followed by that many of its raw bytes. A smaller size gives the
// shorter record of an older writer: 112 writes the first 112 bytes of the parameter record and
// leaves out the rest. The size must not exceed sizeof(Record), since the bytes are copied
// straight from the object.
template <class Record>
void PutRecord(Bytes& out, const Record& record, uint32_t size = sizeof(Record)) {
  Put(out, {size});
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), bytes, bytes + size);
}

// A chart section as a writer of that version lays it out.
struct Section {
  int32_t version = 1019;
  bool present = true;
  std::vector<std::u16string> texts = std::vector<std::u16string>(14);
  ChartAxisRecord axes;
  ChartParamRecord params;
  ChartViewRecord view;
  // Less than the full size stands for an older, shorter parameter record.
  uint32_t paramBytes = sizeof(ChartParamRecord);
  std::vector<Bytes> series;
  // When set, the size word of the first series block.
  int64_t firstBlockSize = -1;
  std::vector<int32_t> flags = {0, 0, 0, 0};
  Bytes extra;
  int32_t stored = 0, option = 1, optionA = 1, optionB = 1;

  // Starts from the same initialised records that a field uses, so a test states only what it
  // wants to differ.
  Section() {
    InitAxisRecord(axes);
    InitParamRecord(params);
    InitViewRecord(view);
  }
  // Assembles the section in the order in which the field reads it. Every version test here is a
  // lower bound, so a later version contains the parts of the earlier ones.
  Bytes Build() const {
    Bytes body;
    Put(body, {2, 4, present ? 1u : 0u});
    if (present) {
      Put(body, {uint32_t(texts.size())});
      for (const std::u16string& text : texts) PutText(body, text);
      PutRecord(body, axes);
      PutRecord(body, params, paramBytes);
      PutRecord(body, view);
      Put(body, {uint32_t(series.size())});
      for (const Bytes& block : series) {
        // The first block is recognised by its address, because two blocks may hold equal bytes.
        // Only its size word is falsified; the bytes after it stay as they are.
        const bool first = &block == &series.front();
        Put(body, {first && firstBlockSize >= 0 ? uint32_t(firstBlockSize) : uint32_t(block.size())});
        body.insert(body.end(), block.begin(), block.end());
      }
      if (version >= 1002) {
        Put(body, {uint32_t(flags.size())});
        for (int32_t flag : flags) Put(body, {uint32_t(flag)});
      }
      if (version >= 1003) {
        Put(body, {uint32_t(extra.size())});
        body.insert(body.end(), extra.begin(), extra.end());
      }
    }
    // These words follow outside the block above, so a section without chart data carries them as
    // well.
    if (version >= 1007) Put(body, {uint32_t(stored)});
    if (version >= 1017) Put(body, {uint32_t(option)});
    if (version >= 1018) Put(body, {uint32_t(optionA)});
    if (version >= 1019) Put(body, {uint32_t(optionB)});
    Bytes out;
    Put(out, {uint32_t(version)});
    // Before 1003 the body follows the version word directly, without a length in front of it.
    if (version < 1003) {
      out.insert(out.end(), body.begin(), body.end());
      return out;
    }
    const Bytes sized = Sized(body);
    out.insert(out.end(), sized.begin(), sized.end());
    return out;
  }
};

// A section in which the parts hold values that can be told apart. The second of the three series
// is empty on purpose, so that a reader which skips empty blocks would lose count.
Section Given() {
  Section s;
  s.texts[0] = u"Sales";
  s.texts[7] = u"Left";
  s.texts[13] = u"Last";
  s.axes.dBound2 = 12.5;
  s.axes.bGiven2 = 1;
  s.params.word[kParamKind] = 9;
  s.params.word[40] = 77;
  s.view.n48 = 3;
  s.series = {{1, 2, 3}, {}, {9}};
  s.flags = {1, 0, 5, 6};
  s.extra = {7, 7};
  s.stored = 11, s.option = 12, s.optionA = 0, s.optionB = 14;
  return s;
}

// Puts chart fields into a window on a headless display and gives the application a test component
// manager, through which the fields obtain their charts. The manager counts what is created and
// held, and TearDown checks these counts once the fields are gone.
class ChartTest : public StandardTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    StandardTest::SetUp();
    pTheApplication()->SetComponentManager(&manager_);
  }
  void TearDown() override {
    // Destroys the windows and gives up this fixture's references before the base fixture ends,
    // because the counts below can fall to zero only after the fields have let go of their charts.
    for (CField* field : made_) {
      field->DestroyOwnWindow();
      field->nReleaseReference();
    }
    StandardTest::TearDown();
    EXPECT_EQ(manager_.gate.factory.held, 0) << "the factory is released with the field";
    EXPECT_EQ(manager_.gate.factory.charts, 0) << "the chart is destroyed through the factory";
    EXPECT_EQ(manager_.gate.factory.seriesAlive, 0);
    EXPECT_EQ(manager_.gate.count, 0) << "the gate is released after use";
  }
  // Goes through the control factory as a real window would, so the registration of the type is
  // tested too. The reference obtained is kept in made_ and released in TearDown.
  CChartField* Make() {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CChartField::kControlType, &part), 0);
    auto* field = dynamic_cast<CChartField*>(pFieldOfInterface(part));
    if (field) made_.push_back(field);
    return field;
  }
  // The field with its window in the test window.
  CChartField* Shown(ui::Rect place = {10, 10, 210, 110}) { return Placed(Make(), place); }
  // A made field with its window in the test window.
  CChartField* Placed(CChartField* field, ui::Rect place = {10, 10, 110, 60}) {
    // Name and position have to be set before the window is created: the chart is attached when
    // the window is laid out and takes the name then.
    field->SetName(u"CHART1");
    field->nDescX = place.left, field->nDescY = place.top;
    field->nDescWidth = place.Width(), field->nDescHeight = place.Height();
    // The top-level window is opened only if it is not yet there, so a test may open it itself or
    // place several fields.
    if (!window_->hWnd()) EXPECT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    return field;
  }
  static void ReadSection(CChartFieldBase* field, const Bytes& bytes) {
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // Writing leaves the position at the end, so the stream is set back before the field reads it.
    stream.bSetPosition(0);
    field->ReadChartSection(stream);
  }
  static Bytes WrittenSection(CChartFieldBase* field) {
    CBinaryStream out;
    EXPECT_TRUE(field->bWriteChartSection(out));
    return Bytes(out.pData(), out.pData() + out.nSize());
  }
  // Repaints the window, takes a screenshot and returns a function that reads single pixels in the
  // field's client coordinates. The function owns its copy of the picture, so it stays usable
  // after the file is deleted, but it does not follow later changes; take a new shot after a zoom.
  // Without a picture it gives 1.
  std::function<uint32_t(int32_t, int32_t)> Shot(CField* field) {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const std::string path = (std::filesystem::temp_directory_path() / "kp-chartfield.png").string();
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    ui::Point corner{0, 0};
    ui::ClientToScreen(field->hWnd(), &corner);
    return [shot, corner](int32_t x, int32_t y) { return shot ? shot->Read(corner.x + x, corner.y + y) & 0xFFFFFF : 1u; };
  }
  // The chart the factory made last, or null once that one has been destroyed.
  CTestChart* Chart() { return manager_.gate.factory.last; }

  CChartManager manager_;
  std::vector<CField*> made_;
};

TEST_F(ChartTest, TheFactoryMakesTypeThirtyThreeWithTheRecordsDefaults) {
  CChartField* field = Make();
  ASSERT_NE(field, nullptr) << "type 33 is installed at library start";
  EXPECT_EQ(field->nGetControlType(), 33u);
  EXPECT_EQ(field->pParamRecord->word[0], 344);
  EXPECT_EQ(field->pParamRecord->word[kParamKind], 2);
  EXPECT_EQ(field->pParamRecord->Byte112(), 255);
  EXPECT_EQ(field->pParamRecord->Double(72), 335.0);
  EXPECT_EQ(field->pAxisRecord->nSize, 168);
  EXPECT_EQ(field->pAxisRecord->bAuto0, 1);
  EXPECT_EQ(field->pViewRecord->n48, 15);
  EXPECT_FLOAT_EQ(field->pViewRecord->f40, 1.28f);
  EXPECT_TRUE(field->bFirstAxisHorizontal()) << "word 6 set, kind 2";
  // Only the record is changed here. With no chart attached the field keeps the answer it worked
  // out for kind 2, although the word now says 27.
  field->pParamRecord->word[kParamKind] = 27;
  EXPECT_TRUE(field->bFirstAxisHorizontal()) << "without a chart the record cannot be refreshed";
}

TEST_F(ChartTest, AWindowDescriptionLoadsTheFieldAndItWritesItBackByteForByte) {
  // The record of the first field of a window (the field list numbers
  // its fields from 1).
  CChartField* source = Make();
  // The section is first read into a source field, so that the record loaded below is one the
  // field itself wrote. The last comparison then checks the section against bytes built without
  // the field's writer.
  ReadSection(source, Given().Build());
  ASSERT_TRUE(NoPendingError());
  source->nOrder = 1;
  const Bytes record = Written(source);
  auto* field = dynamic_cast<CChartField*>(Load({record}));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(field->Text(0), u"Sales");
  EXPECT_EQ(field->Text(13), u"Last");
  EXPECT_EQ(field->nChartKind, 9);
  EXPECT_EQ(field->pParamRecord->word[40], 77);
  EXPECT_EQ(field->pAxisRecord->dBound2, 12.5);
  EXPECT_EQ(field->nPendingSeries(), 3u);
  EXPECT_EQ(field->nFlags[3], 6);
  EXPECT_EQ(field->nChartOptionB, 14);
  EXPECT_EQ(Written(field), record);
  EXPECT_EQ(WrittenSection(field), Given().Build()) << "the section as the writer lays it out";
}

// The chart's description is the image field's with five fonts and seven
// colours: what one field writes another reads whole and writes back.
TEST_F(ChartTest, ItsFontSetDescriptionIsReadWholeAndWrittenBack) {
  CChartField* source = Make();
  ReadSection(source, Given().Build());
  ASSERT_TRUE(NoPendingError());
  source->nOrder = 1;
  auto* looks = dynamic_cast<CDescAppearance*>(source->pAppearance);
  ASSERT_NE(looks, nullptr);
  auto* desc = dynamic_cast<CFontSetStyleDesc*>(looks->Description);
  ASSERT_NE(desc, nullptr) << "the chart describes itself with the font-set description";
  desc->pszName = u"CHT";
  // The last colour and the last font are changed, since a reader that stopped early would lose
  // exactly these.
  desc->Colours[6] = 0x445566;
  desc->Fonts[4].SetHeight(-20);
  const Bytes record = Written(source);
  auto* field = dynamic_cast<CChartField*>(Load({record}));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(field->nChartKind, 9) << "the chart's own part after the description";
  auto* read = dynamic_cast<CFontSetStyleDesc*>(dynamic_cast<CDescAppearance*>(field->pAppearance)->Description);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pszName, u"CHT");
  EXPECT_EQ(read->Colours[6], 0x445566u);
  EXPECT_TRUE(read->pGetFont(4)->bEquals(desc->Fonts[4]));
  // Font 4 must also differ from font 0, so the check above cannot pass merely because all fonts
  // came out alike.
  EXPECT_FALSE(read->pGetFont(4)->bEquals(read->Fonts[0]));
  EXPECT_EQ(Written(field), record);
}

TEST_F(ChartTest, TheChartKindWrittenIsTheKindCopy) {
  CChartField* field = Make();
  ReadSection(field, Given().Build());
  // Changes the parameter word behind the field's back. The section must still carry kind 9, which
  // the field keeps in nChartKind, and so equals the section that was read.
  field->pParamRecord->word[kParamKind] = 20;
  Section expected = Given();
  EXPECT_EQ(WrittenSection(field), expected.Build());
}

TEST_F(ChartTest, ASectionWithoutChartDataIsThirtySixBytes) {
  CChartField* field = Make();
  const Bytes written = WrittenSection(field);
  // The version and length words make 8 bytes, the three words at the start of the body 12, and
  // the four option words at its end 16, together 36.
  EXPECT_EQ(written.size(), 36u);
  Section absent;
  absent.present = false;
  EXPECT_EQ(written, absent.Build());
}

TEST_F(ChartTest, DamagedSectionsAreRefused) {
  const Bytes whole = Given().Build();
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t code;
  };
  Section newer = Given(), older = Given(), huge = Given();
  newer.version = 1100;
  older.version = 1000;
  huge.firstBlockSize = 0x7F7F7F7F;  // more than the bytes present
  // The cut sections keep their length word, which then promises more than the bytes that follow.
  // Taking off four bytes removes exactly the last option, so the loss of a whole field has to be
  // noticed and not only a broken one.
  const std::vector<Case> cases = {
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
      {"cut inside the records", Bytes(whole.begin(), whole.begin() + 200), kErrRecordOverrun},
      {"only the version", Bytes(whole.begin(), whole.begin() + 4), kErrRecordOverrun},
      {"a block larger than the bytes", huge.Build(), kErrRecordOverrun},
      {"version 1100", newer.Build(), kErrDescriptionTooNew},
      {"version 1000", older.Build(), kErrDescriptionTooOld},
  };
  for (const Case& c : cases) {
    // A new field for each case, so that nothing read from one damaged section can affect the
    // next. Taking the pending code also clears the way for the following case.
    CChartField* field = Make();
    ReadSection(field, c.bytes);
    EXPECT_EQ(TakePendingCode(), c.code) << c.what;
  }
}

TEST_F(ChartTest, OlderVersionsAreUpgraded) {
  // Version 1001: no length word, no flags and no extra block.
  Section old = Given();
  old.version = 1001;
  CChartField* field = Make();
  ReadSection(field, old.Build());
  ASSERT_TRUE(NoPendingError());
  EXPECT_EQ(field->nPendingSeries(), 3u);
  EXPECT_EQ(field->nFlags[0], 0) << "no flags in 1001";
  // A new field has 1 here, so the 0 comes from upgrading the older section and not from a
  // default.
  EXPECT_EQ(field->pAxisRecord->bAuto0, 0) << "before 1005 bounds 0 and 1 are not automatic";
  EXPECT_EQ(field->pParamRecord->word[27], 0) << "before 1004";
  EXPECT_EQ(field->nChartOptionA, 0) << "options before 1018 are 0 for the chart field";

  // A 112-byte parameter record: kind 15 takes byte 112 from the view.
  for (int32_t kind : {15, 2}) {
    Section s;
    // 112 bytes are the words 0 to 27, so byte 112 is the first one missing and has to be supplied
    // by the reader.
    s.paramBytes = 112;
    s.params.word[kParamKind] = kind;
    s.params.word[26] = 1;
    s.view.b36 = 0x0F;
    CChartField* f = Make();
    ReadSection(f, s.Build());
    ASSERT_TRUE(NoPendingError()) << kind;
    // Word 26 is inside the short record and was written as 1 both times, yet it survives only for
    // kind 15. For that kind the view's byte 36 of 0x0F gives 0xF0 in byte 112.
    EXPECT_EQ(f->pParamRecord->word[26], kind == 15 ? 1 : 0) << kind;
    if (kind == 15) EXPECT_EQ(f->pParamRecord->Byte112(), 0xF0);
    // The record in memory has its full size again although only 112 bytes were read.
    EXPECT_EQ(f->pParamRecord->word[0], 344) << "the size word is set back";
  }

  // Sixteen texts keep fourteen; a flag count of 3 leaves flag 3.
  Section more = Given();
  more.texts.resize(16, u"extra");
  more.flags = {4, 5, 6};
  CChartField* f = Make();
  // Set beforehand to show that reading three flags leaves the fourth untouched and does not clear
  // it.
  f->nFlags[3] = 9;
  ReadSection(f, more.Build());
  ASSERT_TRUE(NoPendingError());
  EXPECT_EQ(f->Text(13), u"Last");
  EXPECT_EQ(f->nFlags[2], 6);
  EXPECT_EQ(f->nFlags[3], 9);
}

TEST_F(ChartTest, TheAppearancesFontsAndColoursGoToTheChartAndComeBack) {
  // With zooming permitted the chart would get zoom bars, and attaching it would then alter the
  // loaded parameters.
  manager_.gate.factory.zooms = false;
  CChartField* field = Make();
  ReadSection(field, Given().Build());
  CFontSetStyleDesc* looks = field->pFontSet();
  ASSERT_NE(looks, nullptr);
  // Changed before the field gets its window, because attaching the chart is the moment when fonts
  // and colours are handed over.
  looks->Fonts[2].SetHeight(-20);
  looks->Fonts[2].nColour = 0x00AA00;
  Placed(field);
  CTestChart* chart = Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->fonts[2].font.height, -20) << "the appearance's font reached the chart";
  EXPECT_EQ(chart->fonts[2].nColour, 0x00AA00u);
  // The loaded record's colour words are the appearance's colours now.
  EXPECT_EQ(looks->Colours[1], 0xFFF0F0u) << "colour 2 is parameter word 19";
  EXPECT_EQ(looks->Colours[6], 0xC8C8C8u) << "colour 7 is parameter word 20";

  // The chart's fonts and colours come back into the appearance.
  chart->fonts[1].font.height = -33;
  chart->fonts[1].nColour = 0x0000CC;
  // The appearance's colours are not stored in a row: Colours[0], [1], [2] and [6] belong to the
  // parameter words 18, 19, 24 and 20.
  chart->params.word[24] = 0x778899;  // colour 3
  CChartFieldProxy* proxy = field->CreateProxy();
  ASSERT_NE(proxy, nullptr);
  // Takes the values from the chart into the appearance. Until this call the changes made on the
  // chart above are unknown to the field.
  proxy->PullFontsAndParameters();
  platform::gdi::LogFont font{};
  looks->Fonts[1].GetLogFont(&font);
  EXPECT_EQ(font.height, -33);
  EXPECT_EQ(looks->Fonts[1].nColour, 0x0000CCu);
  EXPECT_EQ(looks->Colours[2], 0x778899u);
  // And go to the chart again from the appearance.
  looks->Fonts[1].SetHeight(-15);
  looks->Colours[0] = 0x112233;
  // kNoColour means that the appearance has no say: the push leaves word 20 at the value the chart
  // already had.
  looks->Colours[6] = CFontSetStyleDesc::kNoColour;
  proxy->PushFontsAndColours();
  EXPECT_EQ(chart->fonts[1].font.height, -15);
  EXPECT_EQ(chart->params.word[18], 0x112233);
  EXPECT_EQ(chart->params.word[20], 0xC8C8C8) << "a colour left unset keeps the record's word";
}

TEST_F(ChartTest, LayingOutTheWindowAttachesAChartOfTheDefaultKindAndSendsOnlyTheTitle) {
  CChartField* field = Shown();
  CTestChart* chart = Chart();
  ASSERT_NE(chart, nullptr) << "the factory came through the gate \"GrfGate\"";
  EXPECT_EQ(manager_.gate.factory.created, std::vector<int32_t>{2});
  // The log lists the texts the chart was given. A field without loaded data passes on only text 0
  // and leaves the others to the chart.
  EXPECT_EQ(chart->log, "text0 ");
  EXPECT_EQ(chart->name, u"CHART1");
  EXPECT_EQ(chart->notify, static_cast<IChartFieldNotify*>(field));
  EXPECT_NE(chart->options, nullptr);
  EXPECT_TRUE(field->bZoomHorizontal && field->bZoomVertical);
  // Permitting zoom brings the bars with it, so their size is put into word 29 of the field's
  // record and of the chart's alike.
  EXPECT_EQ(field->pParamRecord->word[29], CChartField::kDefaultBarSize);
  EXPECT_EQ(chart->params.word[29], CChartField::kDefaultBarSize) << "given back to the chart";
  EXPECT_NE(ui::WindowWord(field->hWnd(), ui::GWL_STYLE) & ui::WS_CLIPCHILDREN, 0u);
}

TEST_F(ChartTest, ALoadedDescriptionGoesToTheChartAndTheSeriesBecomeLive) {
  manager_.gate.factory.zooms = false;  // the zoom bars would change word 29
  CChartField* field = Make();
  ReadSection(field, Given().Build());
  Placed(field);
  CTestChart* chart = Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(manager_.gate.factory.created, std::vector<int32_t>{9});
  EXPECT_EQ(chart->texts[0], u"Sales");
  EXPECT_EQ(chart->params.word[40], 77);
  EXPECT_EQ(chart->series.size(), 3u);
  EXPECT_EQ(static_cast<CTestSeries*>(chart->series[2])->bytes, Bytes{9});
  // Once a chart exists the loaded series blocks are turned into live series and no longer kept as
  // pending bytes. From then on the section is written from the chart.
  EXPECT_EQ(field->nPendingSeries(), 0u);
  EXPECT_EQ(field->Text(7), u"Left") << "flag 0 is set";
  // Through the chart the section still writes the same series bytes.
  EXPECT_EQ(WrittenSection(field), Given().Build());
}

TEST_F(ChartTest, TheChartDrawsItsPictureAndAStylusDragZoomsTheFirstAxis) {
  CChartField* field = Shown();
  auto shot = Shot(field);
  EXPECT_EQ(shot(5, 5), kVisiblePixel) << "all of 0-1000 is visible";
  ASSERT_GT(Chart()->draws, 0);

  // In this test chart one pixel is one unit. The drag from (40, 20) to (100, 80) therefore gives
  // the first axis 40 to 100. On the second axis the low end lies at the bottom of the rectangle,
  // so its range is 80 to 20.
  ui::Point from{40, 20}, to{100, 80};
  ui::ClientToScreen(field->hWnd(), &from);
  ui::ClientToScreen(field->hWnd(), &to);
  // The drag takes screen coordinates, which is why both points were converted from the field's
  // client area first.
  ui::Drag(from, to);
  ui::RunUntilIdle();
  EXPECT_EQ(Chart()->range[0][0], 40.0);
  EXPECT_EQ(Chart()->range[0][1], 100.0);
  EXPECT_EQ(Chart()->range[1][0], 80.0) << "bottom is the second axis's low";
  EXPECT_EQ(Chart()->range[1][1], 20.0);
  EXPECT_EQ(field->bZoomed[0], 1);
  EXPECT_EQ(Chart()->axes.nWord96, 0) << "the first axis zoomed";
  // Properties 177 and 178 give the low and high end of the zoomed first axis as doubles, so the
  // value is copied out of the raw data.
  CTypedValue low, high;
  field->GetProperty177(&low);
  field->GetProperty178(&high);
  EXPECT_EQ(low.nType(), 12);
  double x = 0;
  std::memcpy(&x, high.pData(), sizeof x);
  EXPECT_EQ(x, 100.0);
  // A new picture is needed after the zoom. Columns 20 and 150 lie outside 40 to 100 and show the
  // background, while column 60 lies inside.
  shot = Shot(field);
  EXPECT_EQ(shot(20, 5), kBackgroundPixel) << "left of the zoomed range";
  EXPECT_EQ(shot(60, 5), kVisiblePixel);
  EXPECT_EQ(shot(150, 5), kBackgroundPixel);
}

// With Ctrl held, + and - zoom in and out around the plot's centre, each
// side moving by a tenth of its distance to it; 0 clears the counter.
TEST_F(ChartTest, KeysWithControlHeldZoomStepByStepAroundThePlotsCentre) {
  CChartField* field = Shown();
  // Both axes start with the same range, so one expected pair per step serves for both.
  for (auto& axis : {0, 1}) Chart()->range[axis][0] = 100, Chart()->range[axis][1] = 220;
  ui::SetFocus(field->hWnd());
  ui::SendMessage(field->hWnd(), ui::WM_KEYDOWN, 107, 0);
  EXPECT_EQ(field->nZoomLevel, 0) << "without Ctrl nothing happens";
  EXPECT_EQ(Chart()->range[0][0], 100.0);
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  // The key state has to be taken in before the next message: SendMessage reaches the window
  // directly and would overtake an injected key still waiting in the queue.
  ui::RunUntilIdle();
  // Results are cut to whole pixels, so zooming in and out again does not quite return to the
  // start. The second step has 54 on each side of 160: 106 - 5.4 gives 100 and 214 + 5.4 gives
  // 219. The third starts from 100 to 219 with the centre at 159: 59 below it gives 94.1, cut to
  // 94, and 60 above it gives 225.
  struct Step {
    uint32_t key;
    int32_t level;
    double low, high;
  } steps[] = {
      {107, 1, 106, 214},  // in around 160: 6 pixels each side
      {109, 0, 100, 219},  // out: 5.4 and 5.4, truncated; a counter of 1 becomes 0
      {109, -1, 94, 225},
      {48, 0, 94, 225},  // the counter only
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    ui::SendMessage(field->hWnd(), ui::WM_KEYDOWN, step.key, 0);
    EXPECT_EQ(field->nZoomLevel, step.level);
    for (int axis : {0, 1}) {
      EXPECT_EQ(Chart()->range[axis][0], step.low);
      EXPECT_EQ(Chart()->range[axis][1], step.high);
    }
  }
  // Ctrl is released again so that it does not count as held for whatever runs afterwards.
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  ui::RunUntilIdle();
}

TEST_F(ChartTest, EscapeEndsADragWithoutZooming) {
  CChartField* field = Shown();
  ui::Point from{40, 20}, to{100, 80};
  ui::ClientToScreen(field->hWnd(), &from);
  ui::ClientToScreen(field->hWnd(), &to);
  // Pressed and moved but not lifted, so the drag is still open and the field holds the capture
  // when Escape arrives.
  ui::InjectPointer(ui::PointerAction::kDown, from);
  ui::InjectPointer(ui::PointerAction::kMove, to);
  ui::RunUntilIdle();
  ASSERT_EQ(ui::GetCapture(), field->hWnd());
  ui::SendMessage(field->hWnd(), ui::WM_KEYDOWN, 27, 0);
  EXPECT_EQ(ui::GetCapture(), ui::Hwnd(0));
  EXPECT_EQ(field->nHandlerWord, 0);
  // Lifting the stylus after Escape must find no drag to finish; the range checked below would
  // otherwise have changed.
  ui::InjectPointer(ui::PointerAction::kUp, to);
  ui::RunUntilIdle();
  EXPECT_EQ(Chart()->range[0][1], 1000.0) << "no zoom";
}

TEST_F(ChartTest, ZoomsOutsideTheReportedRangeOrSmallerThanFivePixelsChangeNothing) {
  CChartField* field = Shown();
  // The arguments are two x values followed by two y values. 23 and 20 differ by 3 and 44 and 40
  // by 4, so neither direction reaches 5 pixels.
  field->ZoomToRectangle(23, 20, 44, 40);
  EXPECT_EQ(Chart()->range[0][1], 1000.0) << "a drag of less than 5 pixels both ways";
  // Set to 1 first, so that the 0 afterwards shows the refusal. The y values 100 and 40 reach
  // below the 50 reported for the second axis, and then the first axis is left alone as well,
  // although its own range would be acceptable.
  field->bZoomValid = 1;
  field->ReportRange1(50.0, 1000.0);
  field->ZoomToRectangle(80, 20, 100, 40);
  EXPECT_EQ(field->bZoomValid, 0) << "40 lies below the reported range";
  EXPECT_EQ(Chart()->range[0][0], 0.0);
  EXPECT_EQ(field->bZoomed[0], 0);
  field->CancelZoom();
  EXPECT_EQ(field->bZoomValid, 0);
}

TEST_F(ChartTest, WithoutZoomPermittedADragIsAClick) {
  manager_.gate.factory.zooms = false;
  CChartField* field = Shown();
  ASSERT_FALSE(field->bWantsStylus());
  ui::Point from{40, 20}, to{100, 80};
  ui::ClientToScreen(field->hWnd(), &from);
  ui::ClientToScreen(field->hWnd(), &to);
  // The same drag that zooms in the test above; only the permission differs.
  ui::Drag(from, to);
  ui::RunUntilIdle();
  EXPECT_EQ(Chart()->range[0][1], 1000.0) << "no zoom";
}

TEST_F(ChartTest, ReplacingTheChartDestroysTheOldOneThroughTheFactory) {
  CChartField* field = Shown();
  auto* other = new CTestChart(u"OTHER", 2, manager_.gate.factory.seriesAlive);
  // This chart was made without the factory, so it is counted by hand. Its destruction through the
  // factory then brings the count back to zero, as TearDown expects.
  ++manager_.gate.factory.charts;
  field->ReplaceChart(other);
  EXPECT_EQ(field->pChart(), other);
  EXPECT_EQ(Chart(), nullptr) << "the old chart was destroyed";
  field->ReplaceChart(other);
  EXPECT_EQ(other->detaches, 0) << "the same chart again changes nothing";
  field->ReplaceChart(nullptr);
  EXPECT_EQ(field->pChart(), nullptr) << "forgotten, neither told nor destroyed";
  // Setting null gave up the field's pointer without destroying the chart, so the test has to do
  // it.
  manager_.gate.factory.DestroyChart(other);
}

TEST_F(ChartTest, AClickReachesTheChartOnlyForItsKindsWithViewWord48) {
  CChartField* field = Shown();
  ui::MessageSpy spy;
  spy.Watch(field->hWnd());
  Chart()->params.word[kParamKind] = 15;
  Chart()->view.n48 = 0;
  // The word was changed in the chart itself, and the field decides by its own view record, so it
  // has to fetch the chart's state first.
  field->bSyncView(true);
  field->OnStylus();
  EXPECT_EQ(Chart()->clicks, 0) << "view word 48 is 0: only a repaint";
  Chart()->view.n48 = 15;
  field->bSyncView(true);
  ui::Point at{60, 50};
  ui::ClientToScreen(field->hWnd(), &at);
  // This time the click travels the whole way from the pointer through the window, while the call
  // above went straight to the handler.
  ui::Tap(at);
  ui::RunUntilIdle();
  EXPECT_EQ(Chart()->clicks, 1) << "a tap is a click on the chart";
  bool posted = false;
  for (const auto& entry : spy.Entries()) posted |= entry.message == CChartField::kClickedMessage;
  EXPECT_TRUE(posted);
}

TEST_F(ChartTest, PropertiesKeepTheirRanges) {
  CChartField* field = Make();
  struct Case {
    ILanguageObject* (CChartField::*set)(CTypedValue*);
    ILanguageObject* (CChartField::*get)(CTypedValue*);
    int32_t given, read;
  };
  // Each row sets a value and gives what is read back. Property 262 raises -4 to 0, keeps 7 and
  // turns 300000000 into 30; 289 does not go below 1; 290 keeps the low byte, so 0x1234 becomes
  // 0x34. Properties 78 and 82 accept a value but go on reading 0.
  const Case cases[] = {
      {&CChartField::SetProperty262, &CChartField::GetProperty262, -4, 0},
      {&CChartField::SetProperty262, &CChartField::GetProperty262, 7, 7},
      {&CChartField::SetProperty262, &CChartField::GetProperty262, 300000000, 30},
      {&CChartField::SetProperty289, &CChartField::GetProperty289, 0, 1},
      {&CChartField::SetProperty289, &CChartField::GetProperty289, 1, 1},
      {&CChartField::SetProperty290, &CChartField::GetProperty290, 0x1234, 0x34},
      {&CChartField::SetProperty78, &CChartField::GetProperty78, 1, 0},
      {&CChartField::SetProperty82, &CChartField::GetProperty82, 1, 0},
  };
  for (const Case& c : cases) {
    CTypedValue value, out;
    value.SetInt32(c.given);
    (field->*c.set)(&value);
    (field->*c.get)(&out);
    // Starts at -1, which no row expects, so a property that delivers nothing is noticed.
    int32_t n = -1;
    out.nGetInt32(&n);
    EXPECT_EQ(n, c.read) << c.given;
  }
  CTypedValue stored, back;
  stored.SetInt32(41);
  field->SetProperty54(&stored);
  field->GetProperty52(&back);
  int32_t kept = 0;
  back.nGetInt32(&kept);
  EXPECT_EQ(kept, 41) << "property 54 passes on to 52";
  CTypedValue colour;
  field->GetProperty288(&colour);
  int32_t n = 0;
  colour.nGetInt32(&n);
  EXPECT_EQ(uint32_t(n), CChartField::kDefaultOverlayColour);
}

TEST_F(ChartTest, PropertyTwentyFourGivesTheChartAnIntegerOption) {
  CChartField* field = Shown();
  struct Case {
    const char* what;
    std::function<void(CTypedValue&)> make;
    int32_t given;
  };
  // The value is converted by its type: true becomes 1, and a text becomes 0 and is not parsed, so
  // even "5" does not give 5.
  const Case cases[] = {
      {"a 32-bit integer", [](CTypedValue& v) { v.SetInt32(7); }, 7},
      {"a boolean", [](CTypedValue& v) { v.SetBoolean(true); }, 1},
      {"a text", [](CTypedValue& v) { v.SetString(u"5"); }, 0},
  };
  for (const Case& c : cases) {
    CTypedValue value;
    c.make(value);
    field->SetProperty24(&value);
    EXPECT_EQ(Chart()->integerOption, c.given) << c.what;
  }
}

TEST_F(ChartTest, ItsFirstMembershipListHoldsFourteenEighteenAnd225) {
  CChartField* field = Make();
  for (uint32_t code : {14u, 18u, 225u}) EXPECT_TRUE(field->bInElementList(code, 0)) << code;
  // The direct neighbours of the three codes are tried too, so a range taken for the single codes
  // would fail.
  for (uint32_t code : {0u, 13u, 15u, 224u, 226u}) EXPECT_FALSE(field->bInElementList(code, 0)) << code;
  EXPECT_EQ(field->nGetKindNameMessage(), 4335u);
}

TEST_F(ChartTest, TheMainTextFollowsTheChartKind) {
  CChartField* field = Shown();
  struct Case {
    int32_t kind;
    uint32_t text;
  };
  // Which of the chart's texts counts as the main one depends on its kind: kind 0 uses text 4,
  // kind 5 text 6, kind 7 text 5, kind 32 text 11 and kind 2 text 3.
  for (const Case& c : {Case{0, 4}, Case{5, 6}, Case{7, 5}, Case{32, 11}, Case{2, 3}}) {
    Chart()->params.word[kParamKind] = c.kind;
    // The kind is changed in the chart while the field's copy stays as it was, so setting the text
    // has to go by the chart's current kind.
    CTypedValue value;
    value.SetString(u"Main");
    field->SetProperty4(&value);
    EXPECT_EQ(Chart()->texts[c.text], u"Main") << c.kind;
    Chart()->texts[c.text] = u"";
  }
}

TEST_F(ChartTest, ElementsAreSeriesByIndexOrForKind36ByName) {
  CChartField* field = Make();
  CXError* error = pNewControlsError();
  CTypedValue zero;
  zero.SetInt32(0);
  EXPECT_EQ(field->GetElement(zero, error), nullptr);
  EXPECT_EQ(error->nCode, kErrNoSuchRow) << "no chart";
  error->Release();

  Section s = Given();
  CChartField* shown = Make();
  ReadSection(shown, s.Build());
  shown->SetName(u"CHART1");
  shown->nDescX = 10, shown->nDescY = 10, shown->nDescWidth = 100, shown->nDescHeight = 50;
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  window_->AddField(shown);
  ASSERT_TRUE(shown->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // Indices count from 1. With three series, 0 and 4 are the nearest values outside, and both give
  // the same error as a field without a chart.
  for (int32_t index : {0, 4}) {
    CXError* e = pNewControlsError();
    CTypedValue value;
    value.SetInt32(index);
    EXPECT_EQ(shown->GetElement(value, e), nullptr) << index;
    EXPECT_EQ(e->nCode, kErrNoSuchRow) << index;
    e->Release();
  }
  CTypedValue three;
  three.SetInt32(3);
  CChartSeries* third = Chart()->series[2];
  // Index 3 is the series at position 2. No error object is passed here, which is allowed when the
  // element exists.
  ILanguageObject* got = shown->GetElement(three, nullptr);
  ASSERT_EQ(got, third->pLanguageObject()) << "an index for kind 9";
  third->Release();

  static_cast<CTestSeries*>(Chart()->series[1])->text = u"Costs";
  // With kind 36 the same call looks the series up by its text, and it goes by the field's kind
  // copy, since the chart's own word is not touched here.
  shown->nChartKind = 36;
  CTypedValue name;
  name.SetString(u"Costs");
  EXPECT_EQ(shown->GetElement(name, nullptr), Chart()->series[1]->pLanguageObject());
}

TEST_F(ChartTest, TheExternalInterfaceKeepsBoundsFlagsAndTheKindCopy) {
  CChartField* field = Make();
  ILanguageObject* object = field->pGetLanguageObject();
  ASSERT_NE(object, nullptr);
  // Gives back the reference just obtained. The field keeps its language object and the proxy with
  // it, so both can be used further on.
  object->nReleaseReference();
  CChartFieldProxy* proxy = field->pProxy();
  ASSERT_NE(proxy, nullptr) << "made with the field's language object";
  EXPECT_EQ(field->CreateProxy(), proxy) << "made once and kept";
  // kNoBound is not stored as a number: it switches the bound to automatic and sets the value to
  // 0. Reading turns the flag back into kNoBound.
  proxy->SetBound(0, CChartFieldProxy::kNoBound);
  EXPECT_EQ(field->pAxisRecord->bAuto0, 1);
  EXPECT_EQ(field->pAxisRecord->dBound0, 0.0);
  EXPECT_EQ(proxy->GetBound(0), CChartFieldProxy::kNoBound);
  proxy->SetBound(0, 3.5);
  EXPECT_EQ(proxy->GetBound(0), 3.5);
  proxy->SetBound(4, 8.0);
  EXPECT_EQ(proxy->GetBound(4), 8.0);
  // Bound 4 was given as 8 just before, yet it reads as missing now, because clearing bound 5
  // clears the flag that both use.
  proxy->SetBound(5, CChartFieldProxy::kNoBound);
  EXPECT_EQ(proxy->GetBound(4), CChartFieldProxy::kNoBound) << "bounds 4 and 5 share their flag";
  // Flag 0 tells whether text 7 was given: an empty text clears it and any other sets it.
  proxy->SetText(7, u"");
  EXPECT_EQ(field->nFlags[0], 0);
  proxy->SetText(7, u"Left");
  EXPECT_EQ(field->nFlags[0], 1);
  EXPECT_EQ(proxy->GetSeriesText(), u"") << "no series";
  EXPECT_EQ(proxy->GetRectangleWord(36), 0) << "word 31 is 0 and no chart";

  CChartField* shown = Shown();
  CChartFieldProxy* live = shown->CreateProxy();
  live->SetChartKind(5);
  Chart()->params.word[kParamKind] = 8;
  EXPECT_EQ(live->GetChartKind(), 5) << "the kind copy, not the chart's word";
  live->SetViewWord(48, 0);
  EXPECT_EQ(Chart()->view.n48, 0);
  // Byte 112 has room for 0xFF at most, and 0x1FF ends up as that.
  live->SetParamByte112(0x1FF);
  EXPECT_EQ(Chart()->params.Byte112(), 0xFF);
  // This numbering is separate from the appearance's: colour word 3 is parameter word 21 here,
  // while the appearance's third colour is word 24.
  live->SetColourWord(3, 0x123456);
  EXPECT_EQ(Chart()->params.word[21], 0x123456);
  // Rectangle A is (10, 11, 12, 13): words 36-39 are its top, left, bottom
  // and right; B is (20, 21, 22, 23) for words 32-35.
  EXPECT_EQ(live->GetRectangleWord(36), 11);
  EXPECT_EQ(live->GetRectangleWord(37), 10);
  EXPECT_EQ(live->GetRectangleWord(38), 13);
  EXPECT_EQ(live->GetRectangleWord(39), 12);
  EXPECT_EQ(live->GetRectangleWord(32), 21);
  // Word 31 decides where the rectangle words come from. While it is 0 they are asked of the
  // chart, and once it is set the stored words count, so 99 is given instead of 11.
  live->SetParamWord(31, 1);
  live->SetParamWord(36, 99);
  EXPECT_EQ(live->GetRectangleWord(36), 99) << "word 31 set: the stored word";
  int32_t c[4] = {};
  live->GetRectangle(ChartRectangle::kC, c);
  EXPECT_EQ(c[3], 33);
  // A null target is accepted and simply gets nothing.
  live->GetRectangle(ChartRectangle::kC, nullptr);
  EXPECT_EQ(shown->nGetElementCount(), 0u);
  shown->SetName(u"RENAMED");
  EXPECT_EQ(Chart()->name, u"RENAMED") << "the chart takes the field's name";
}

TEST_F(ChartTest, StateBlocksCarryTheSeriesAndTheExtraData) {
  CChartField* field = Make();
  // With the component absent no chart can be obtained, so the export has to manage with what the
  // field itself holds.
  manager_.present = false;
  const std::vector<uint8_t> empty = field->ExportState();
  EXPECT_EQ(empty, (Bytes{0, 0, 0, 0, 0, 0, 0, 0})) << "no series, and an extra block of length 0";
  manager_.present = true;
  Bytes state;
  // The block holds the number of series, then for each its size and bytes, then the size and
  // bytes of the extra data. Here these are two series, {5, 6} and an empty one, and one extra
  // byte 8, which makes 19 bytes.
  Put(state, {2, 2});
  state.insert(state.end(), {5, 6});
  Put(state, {0, 1});
  state.push_back(8);
  ASSERT_TRUE(field->bImportState(state.data(), uint32_t(state.size())));
  EXPECT_EQ(field->nPendingSeries(), 2u);
  EXPECT_EQ(field->ExportState(), state);
  // Cutting one byte removes the extra data. Cutting four also breaks into its size word. The
  // series before it are intact both times, but they are dropped together with the damaged part.
  for (size_t cut : {size_t(1), size_t(4)}) {
    EXPECT_FALSE(field->bImportState(state.data(), uint32_t(state.size() - cut))) << cut;
    EXPECT_EQ(field->nPendingSeries(), 0u) << "nothing of a damaged block is kept";
  }
  // Blocks are sized from the bytes present: a size word beyond them (or a
  // count beyond them) refuses the block without reading past its end.
  Bytes huge;
  // One series that claims 0x7FFFFFFF bytes with only four left behind its size word.
  Put(huge, {1, 0x7FFFFFFF, 0});
  Bytes many;
  Put(many, {0xFFFFFFFF, 0, 0});
  for (const Bytes& damaged : {huge, many}) {
    EXPECT_FALSE(field->bImportState(damaged.data(), uint32_t(damaged.size())));
    EXPECT_EQ(field->nPendingSeries(), 0u);
  }
}

}  // namespace
}  // namespace standardtest
