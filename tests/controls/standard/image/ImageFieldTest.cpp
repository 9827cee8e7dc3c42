// The image field read from window descriptions by the window's field list,
// its record written back, its damaged records, its properties, and the
// images it shows on a real window, loaded through the real image component
// (kp200img.so, bound by the machine's own component manager) and checked
// on screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "common/values/MemoReference.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/animation/AnimationNumbers.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/standard/image/ImageField.h"
#include "platform/Clock.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/images/ImageFixtures.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tests/controls/support/IntegerProperty.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// The values a test puts into a kind part and expects back from the field. They are filled in by
// position, as in kGiven, so the order of the members matters; a list that ends early leaves the
// rest at their defaults, such as -1 for the sizes and 1000 for optionC.
struct Words {
  int32_t clickable = 1, x = 0, y = 0, width = -1, height = -1;
  int32_t animation = 0, buttonOption = 0, optionA = 0, optionB = 0, optionC = 1000;
  int32_t orientationFix = 0, optionD = 0;
};

// Takes the whole stream from its start up to nSize(), wherever its position stands after the
// writing.
Bytes StreamBytes(const CBinaryStream& stream) { return Bytes(stream.pData(), stream.pData() + stream.nSize()); }

// A default settings object writes its own record, so the test's bytes follow bWrite() and there
// is no second copy of that layout to keep in step.
Bytes SettingsRecord() {
  CBinaryStream out;
  CImageSettings().bWrite(out);
  return StreamBytes(out);
}

Bytes StyleRecord() {
  CBinaryStream out;
  CStyleDesc().bWrite(out);
  return StreamBytes(out);
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Adds the eight bytes in the order in which the machine holds them in memory.
void PutDouble(Bytes& out, double x) {
  uint8_t bytes[8];
  std::memcpy(bytes, &x, 8);
  out.insert(out.end(), bytes, bytes + 8);
}

// The kind part as a writer of that version lays it out.
Bytes KindPart(int32_t version, const Words& w, std::u16string_view name = u"") {
  Bytes part;
  Put(part, {uint32_t(version), uint32_t(w.clickable), uint32_t(w.x), uint32_t(w.y), uint32_t(w.width),
             uint32_t(w.height)});
  PutText(part, name);
  Append(part, SettingsRecord());
  // From here on each item depends on the version, and a higher version keeps the items of the
  // lower ones. Version 9 is the exception: its two extra words are written for 9 alone, and from
  // 10 on two doubles and a word stand there instead.
  if (version >= 2) Put(part, {uint32_t(w.animation)});
  if (version >= 3) Put(part, {uint32_t(w.buttonOption)});
  // Versions 1 to 4 end here. From version 5 the remaining items are first gathered in a block of
  // their own, because Sized() is given the finished bytes.
  if (version < 5) return part;
  Bytes block;
  Put(block, {0});  // animation kind
  if (version >= 6) Put(block, {0});
  if (version >= 7) Put(block, {uint32_t(w.optionA)});
  if (version >= 8) {
    // optionB and optionC are not neighbours: two zero words lie between them, and another zero
    // word comes before the style record.
    Put(block, {uint32_t(w.optionB), 0, 0, uint32_t(w.optionC), 0});
    Append(block, StyleRecord());
  }
  if (version >= 9) Put(block, {0});
  if (version == 9) Put(block, {0, 0});
  if (version >= 10) {
    PutDouble(block, 100.0);
    PutDouble(block, 100.0);
    Put(block, {0});
  }
  // The last change of layout made here: parts for versions 11, 12 and 105 differ in their version
  // word alone.
  if (version >= 11) Put(block, {uint32_t(w.orientationFix), uint32_t(w.optionD)});
  Append(part, Sized(block));
  return part;
}

// EXPECT rather than ASSERT lets one run report each word that differs, and the text in what tells
// which record it came from.
void ExpectWords(CImageField* f, const Words& w, const std::string& what) {
  EXPECT_EQ(f->bClickable, w.clickable) << what;
  EXPECT_EQ(f->nSourceX, w.x) << what;
  EXPECT_EQ(f->nSourceY, w.y) << what;
  EXPECT_EQ(f->nSourceWidth, w.width) << what;
  EXPECT_EQ(f->nSourceHeight, w.height) << what;
  EXPECT_EQ(f->nStoredAnimation, w.animation) << what;
  EXPECT_EQ(f->nButtonOptionWord, w.buttonOption) << what;
  EXPECT_EQ(f->nOptionA, w.optionA) << what;
  EXPECT_EQ(f->nOptionB, w.optionB) << what;
  EXPECT_EQ(f->nOptionC, w.optionC) << what;
  EXPECT_EQ(f->bOrientationFix, w.orientationFix) << what;
  EXPECT_EQ(f->nOptionD, w.optionD) << what;
}

// Each value differs from its default in Words, so an item that is skipped or read from the wrong
// place shows up in ExpectWords().
const Words kGiven{0, 3, 4, 50, 60, 7, 1, 8, 9, 10, 1, 11};

using ImageFieldRecord = StandardTest;

TEST_F(ImageFieldRecord, AWindowDescriptionMakesItAndItWritesItsRecordBackByteForByte) {
  const Bytes record = Record(CImageField::kControlType, KindPart(12, kGiven), u"Label", 1,
                              fixture::WritePlainStyleDescRecord({}));
  auto* field = dynamic_cast<CImageField*>(Load({record}));
  ASSERT_NE(field, nullptr) << "type 8 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  ExpectWords(field, kGiven, "version 12");
  // The stored word is 1, but kGiven makes the field not clickable, so the answer is 0 while the
  // word itself must survive to be written back.
  EXPECT_EQ(field->nButtonOption(), 0u) << "not clickable";
  EXPECT_EQ(Written(field), record);
}

// The field's own font is the style its markup is drawn in.
TEST_F(ImageFieldRecord, ItsOwnFontIsItsCaptionStyles) {
  const Bytes record = Record(CImageField::kControlType, KindPart(12, kGiven), u"Label", 1,
                              fixture::WritePlainStyleDescRecord({}));
  auto* field = dynamic_cast<CImageField*>(Load({record}));
  ASSERT_NE(field, nullptr);
  // Property 115 must reach the font of the caption style. Weight 700 is bold, so the last check
  // proves more than reading the property back would.
  WriteIntProperty(field, 115, 1);
  EXPECT_EQ(nReadIntProperty(field, 115), 1);
  EXPECT_EQ(nFontWeight(field->CaptionStyle().font), 700);
}

TEST_F(ImageFieldRecord, TypesNinetyTwoAndNinetyThreeMakeImageFieldsThatAnswerTypeEight) {
  for (uint32_t type : {8u, 92u, 93u}) {
    IFieldWindowPart* made = nullptr;
    // Creation hands out an interface pointer, which pFieldOfInterface() turns back into the
    // field. No window takes the field over, so the test releases the reference itself at the end
    // of the pass.
    ASSERT_EQ(nCreateObjectOfType(type, &made), 0) << type;
    auto* field = dynamic_cast<CImageField*>(pFieldOfInterface(made));
    ASSERT_NE(field, nullptr) << type;
    EXPECT_EQ(field->nGetControlType(), 8u) << type;
    CTypedValue value;
    field->GetProperty2(&value);
    int32_t n = 0;
    value.nGetInt32(&n);
    EXPECT_EQ(n, 30001) << "a clickable image answers the button type";
    EXPECT_EQ(field->nButtonOption(), 0u);
    field->nReleaseReference();
  }
}

TEST_F(ImageFieldRecord, EachVersionReadsOnlyTheItemsItHas) {
  // What version 1 keeps of kGiven. Its record holds 50 and 60 as the sizes, yet they are read as
  // -1, and the items it lacks get values from the reader, among them 1 for the button option and
  // 1000 for option C.
  const Words none{0, 3, 4, -1, -1, 0, 1, 0, 0, 1000, 0, 0};
  const struct {
    int32_t version;
    Words read;
  } cases[] = {
      {1, none},                                   // sizes forced automatic, button option 1
      {2, {0, 3, 4, -1, -1, 7, 1, 0, 0, 1000, 0, 0}},
      {3, {0, 3, 4, -1, -1, 7, 1, 0, 0, 1000, 0, 0}},
      {4, {0, 3, 4, 50, 60, 7, 1, 0, 0, 1000, 0, 0}},  // no record length yet
      {5, {0, 3, 4, 50, 60, 7, 1, 0, 0, 1000, 0, 0}},
      {7, {0, 3, 4, 50, 60, 7, 1, 8, 0, 1000, 0, 0}},
      {8, {0, 3, 4, 50, 60, 7, 1, 8, 9, 10, 0, 0}},
      {9, {0, 3, 4, 50, 60, 7, 1, 8, 9, 10, 0, 0}},    // two ignored words
      {10, {0, 3, 4, 50, 60, 7, 1, 8, 9, 10, 0, 0}},   // two ignored doubles and a word
      {11, kGiven},
      {105, kGiven},
  };
  for (const auto& c : cases) {
    // Removes the field of the previous pass, so that each record is loaded into an empty window.
    window_->ClearFields();
    auto* field = dynamic_cast<CImageField*>(Load({Record(8, KindPart(c.version, kGiven))}));
    ASSERT_NE(field, nullptr) << c.version;
    EXPECT_TRUE(NoPendingError()) << c.version;
    ExpectWords(field, c.read, "version " + std::to_string(c.version));
  }
}

TEST_F(ImageFieldRecord, VersionsOutsideTheAcceptedRangeAreRefused) {
  // 0 and 106 lie just outside the accepted versions, 1 to 105, and each end of the range has its
  // own error code.
  for (auto [version, code] : {std::pair{0, 10014u}, {106, 10084u}}) {
    window_->ClearFields();
    Bytes part;
    Put(part, {uint32_t(version), 0, 0});
    Load({Record(8, part)});
    EXPECT_EQ(TakePendingCode(), code) << version;
  }
}

TEST_F(ImageFieldRecord, ADamagedRecordStopsWithAnErrorAndNeverReadsPastItsBytes) {
  // A fresh field supplies the whole record, and cutting bytes off its end makes the damaged ones.
  // They are handed straight to ReadDescription(), without the window's loading in between.
  auto* source = Make<CImageField>(8);
  const Bytes whole = Written(source);
  source->nReleaseReference();
  const struct {
    const char* what;
    size_t cut;
  } cases[] = {{"one byte short", 1}, {"one field short", 4}, {"the orientation words missing", 8},
               {"half the record", whole.size() / 2}};
  for (const auto& c : cases) {
    auto* field = Make<CImageField>(8);
    CBinaryStream stream;
    stream.WriteBytes(whole.data(), uint32_t(whole.size() - c.cut));
    // The stream was filled by writing, so it is set back for the reading to start at the first
    // byte.
    stream.bSetPosition(0);
    field->ReadDescription(stream);
    EXPECT_NE(TakePendingCode(), 0u) << c.what;
    // An error alone is not enough: the position must also have stayed within the shortened
    // stream.
    EXPECT_LE(stream.nPosition(), stream.nSize()) << c.what;
    field->nReleaseReference();
  }
}

using ImageFieldProperties = StandardTest;

// Calls the getter through a member pointer, so that one helper serves the different properties;
// the object which the getter returns is not used.
int32_t IntProperty(CImageField* f, ILanguageObject* (CImageField::*get)(CTypedValue*)) {
  CTypedValue value;
  (f->*get)(&value);
  int32_t n = 0;
  value.nGetInt32(&n);
  return n;
}

TEST_F(ImageFieldProperties, OutOfRangeValuesAreRefusedWithTheirErrorAndBoundariesAccepted) {
  auto* field = dynamic_cast<CImageField*>(Load({Record(8, KindPart(12, {}))}));
  ASSERT_NE(field, nullptr);
  // Through the property dispatcher, as the language sets them.
  const struct {
    uint32_t id;
    int32_t value;
    uint32_t code;
  } cases[] = {
      {86, -1, 10081}, {86, 0, 0},  {87, -1, 10082}, {87, 0, 0},  {88, -2, 10095}, {88, -1, 0},
      {89, -2, 10096}, {89, -1, 0}, {85, 0, 10080},  {85, 11, 10080}, {85, 10, 0},  {85, 'E', 0},
  };
  // The cases run in order on one field, so the last accepted value, 'E', is the one still set
  // after the loop. Properties 88 and 89 have a bound one lower than 86 and 87, because a size of
  // -1 is the automatic one.
  for (const auto& c : cases) {
    CTypedValue value;
    value.SetInt32(c.value);
    CXError* error = pNewControlsError();
    bSetProperty(field, c.id, &value, error);
    const uint32_t pending = TakePendingCode();
    // A refusal may show as the pending error or in the error object handed to the setter. The
    // pending one is taken first, and 0 in both means that the value was accepted.
    EXPECT_EQ(pending ? pending : error->nCode, c.code) << c.id << " <- " << c.value;
    error->Release();
  }
  EXPECT_EQ(field->settings.nDisplayMode, 3u) << "'E' is stretched";
  EXPECT_EQ(IntProperty(field, &CImageField::GetProperty85), 'E');
}

TEST_F(ImageFieldProperties, DisplayModeLettersAndFlagsMapBothWays) {
  auto* field = dynamic_cast<CImageField*>(Load({Record(8, KindPart(12, {}))}));
  ASSERT_NE(field, nullptr);
  const struct {
    uint32_t given, stored, read;
  } cases[] = {
      {'N', 1, 'N'}, {'C', 2, 'C'}, {'M', 4, 'M'}, {'H', 6, 'H'}, {5 | (1u << 17), 5 | (1u << 17), 5 | (1u << 17)},
      {8 | (1u << 17) | (1u << 21), 8 | (1u << 21), 8 | (1u << 21)},
      {9 | (1u << 16) | (1u << 18), 10, 10},
  };
  // The letters are stored as numbers and read back as letters: 'N' is kept as 1 and answers 'N'.
  // A number with flags answers as a number: 5 with bit 17 stays 131077. Mode 8 loses bit 17 but
  // keeps bit 21, and 9 with bits 16 and 18 becomes a plain 10.
  for (const auto& c : cases) {
    EXPECT_TRUE(field->bSetDisplayMode(c.given)) << c.given;
    EXPECT_EQ(field->settings.nDisplayMode, c.stored) << c.given;
    EXPECT_EQ(uint32_t(IntProperty(field, &CImageField::GetProperty85)), c.read) << c.given;
  }
  EXPECT_TRUE(NoPendingError());
}

// Gives each test a loaded field that is not clickable, with its own window inside an open
// top-level window and an image component behind it. SetUp() goes from the component to the
// field's window, and TearDown() takes them down in the opposite order.
class ImageFieldOnScreen : public StandardTest {
 protected:
  void SetUp() override {
    images_.Start("kp-imgfield");
    StandardTest::SetUp();
    // Has to be done before a test names an image, since the images are loaded through the
    // component that this manager binds.
    pTheApplication()->SetComponentManager(images_.pManager());
    field_ = dynamic_cast<CImageField*>(Load({Record(8, KindPart(12, {0}))}));
    ASSERT_NE(field_, nullptr);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
    const ui::Rect place{10, 10, 130, 90};
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, &place));
    // Lets the messages and paints of the opening run out, so that a test starts from a settled
    // field.
    ui::RunUntilIdle();
  }
  void TearDown() override {
    // googletest calls TearDown() even when SetUp() stopped at a fatal failure, so field_ may
    // still be null here.
    if (field_) field_->DestroyOwnWindow();
    StandardTest::TearDown();
    images_.Stop();
  }
  // The setter is a parameter because the two used here differ when a load fails: property 5 keeps
  // the old image, while property 1 clears it.
  void Name(ILanguageObject* (CImageField::*set)(CTypedValue*), const std::u16string& name) {
    CTypedValue value;
    value.SetString(name.c_str());
    (field_->*set)(&value);
  }
  // Gives a function that reads the colour at a point counted from the field's corner. The tests
  // ask for a new one after they change what the field shows.
  std::function<uint32_t(int32_t, int32_t)> Shot() { return images_.Shot(window_->hWnd(), field_->hWnd()); }

  imagetest::CImageComponentHarness images_;
  CImageField* field_ = nullptr;
};

// Left half red, right half blue.
uint32_t Halves(int32_t x, int32_t) { return x < 20 ? imagetest::kRed : imagetest::kBlue; }

TEST_F(ImageFieldOnScreen, TheNamedImageShowsInTheFieldAndItsSourceRectanglePicksAPart) {
  images_.WriteBmp("halves.bmp", 40, 30, Halves);
  Name(&CImageField::SetProperty5, u"\\halves.bmp");
  ASSERT_NE(field_->pImage(), nullptr);
  EXPECT_EQ(field_->NaturalSize().width, 40);
  auto shot = Shot();
  // The picture is drawn unscaled from the field's corner, so x 5 falls in its red half, below 20,
  // and x 30 in its blue half.
  EXPECT_EQ(shot(5, 5), imagetest::kRed);
  EXPECT_EQ(shot(30, 5), imagetest::kBlue);

  CTypedValue x;
  x.SetInt32(20);
  field_->SetProperty86(&x);  // width -1: right stays the natural width
  EXPECT_EQ(field_->ShownRect().left, 20);
  EXPECT_EQ(field_->ShownRect().right, 40);
  // The field's x 5 now shows the picture's x 20 + 5 = 25, which is in the blue half.
  EXPECT_EQ(Shot()(5, 5), imagetest::kBlue);
}

TEST_F(ImageFieldOnScreen, StretchedImagesFillTheFieldAndAMissingNameClearsOnlyWhenAssigned) {
  images_.WriteBmp("red.bmp", 8, 8, imagetest::kRed);
  Name(&CImageField::SetProperty5, u"\\red.bmp");
  ASSERT_TRUE(field_->bSetDisplayMode('E'));
  auto shot = Shot();
  // This point is three pixels in from the far corner; a picture of 8 x 8 pixels gets there only
  // when it is stretched.
  EXPECT_EQ(shot(field_->nClientWidth - 3, field_->nClientHeight - 3), imagetest::kRed);
  Name(&CImageField::SetProperty5, u"\\missing.bmp");
  EXPECT_NE(field_->pImage(), nullptr) << "property 5 keeps the old image";
  Name(&CImageField::SetProperty1, u"\\missing.bmp");
  EXPECT_EQ(field_->pImage(), nullptr) << "the value clears it";
  // Takes the error that the failed loads may have left, so that it does not stay pending after
  // the test.
  TakePendingCode();
}

// After a resize only a picture placed by the field's size is repainted
// whole; otherwise what the field showed inside its old size stays on the
// screen and only the uncovered strips are painted.
TEST_F(ImageFieldOnScreen, AResizeRepaintsThePictureWholeOnlyWhenTheFieldsSizePlacesIt) {
  images_.WriteBmp("red.bmp", 100, 70, imagetest::kRed);
  Name(&CImageField::SetProperty5, u"\\red.bmp");
  ASSERT_NE(field_->pImage(), nullptr);
  // The member whole is the expected answer to two questions: whether the screen was repainted at
  // the marker, and what bPlacedByFieldSize() returns.
  struct Case {
    uint32_t mode;
    int32_t frameOn;
    bool whole;
  };
  const Case cases[] = {
      {'N', 0, false},
      {'N' | CImageField::kFlag21, 0, false},  // the reload flag places nothing
      {'M', 0, false},
      {'M' | CImageField::kFlag18, 0, false},
      {'N' | CImageField::kFlag16, 0, true},  // aligned
      {'C', 0, true},
      {'E', 0, true},
      {'N', 1, true},  // an image frame
  };
  const uint32_t marker = gdi::Rgb(0, 255, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frame " << c.frameOn);
    ASSERT_TRUE(field_->bSetDisplayMode(c.mode));
    field_->bImageFrameOn = c.frameOn;
    // Brings each case to the same starting size and lets its paint run out before the marker is
    // set. A paint still waiting could wipe the marker away and pass for the full repaint that is
    // being tested.
    field_->ResizeTo(120, 80);
    ui::RunUntilIdle();
    ui::Hdc dc = ui::ClientDc(field_->hWnd());
    // A point the picture covers before and after, in every mode.
    gdi::SetPixel(dc, 50, 40, marker);
    // A full repaint covers the green marker with red. In mode 'N' the picture takes x 0 to 99 and
    // y 0 to 69 at both sizes, so the growth uncovers strips from x 120 and y 80 on, and the
    // marker at (50, 40) stays.
    field_->ResizeTo(140, 95);
    ui::RunUntilIdle();
    EXPECT_EQ(gdi::GetPixel(dc, 50, 40) != marker, c.whole);
    EXPECT_EQ(field_->bPlacedByFieldSize(), c.whole);
    ui::ReleaseDc(field_->hWnd(), dc);
  }
  // The last case leaves the frame switched on; this undoes it before the field is taken down.
  field_->bImageFrameOn = 0;
}

TEST_F(ImageFieldOnScreen, ABufferValueIsImageDataAndALongPathIsAName) {
  const Bytes bmp = imagetest::Bmp(20, 20, [](int32_t, int32_t) { return imagetest::kGreen; });
  CTypedValue buffer;
  ASSERT_EQ(buffer.nSetFromBytes(bmp.data(), uint32_t(bmp.size()), kTypeBuffer), 0);
  EXPECT_TRUE(field_->bAssignValue(&buffer, CImageField::OnFailure::kClear));
  // Image data has no file name, so no name is kept beside it.
  EXPECT_TRUE(field_->imageName.empty());
  EXPECT_EQ(Shot()(5, 5), imagetest::kGreen);

  // A path of 300 characters is a name that does not load, never data.
  const std::u16string longPath = u"\\" + std::u16string(299, u'a');
  // At 300 characters the text is longer than the 260 bytes above which a buffer counts as picture
  // data, so length alone must not turn a string into data.
  Name(&CImageField::SetProperty1, longPath);
  EXPECT_EQ(field_->pImage(), nullptr);
  EXPECT_EQ(field_->imageName, longPath);
  TakePendingCode();
}

TEST_F(ImageFieldOnScreen, AnObjectMemoGivenAsItsValueShowsTheImageItCarries) {
  const Bytes bmp = imagetest::Bmp(20, 20, [](int32_t, int32_t) { return imagetest::kGreen; });
  CMemoReference* memo = CMemoReference::pCreate();
  ASSERT_TRUE(memo->bSetInlineData(bmp.data(), uint32_t(bmp.size())));
  CTypedValue reference;
  SetMemoReference(reference, memo);
  // The value carries the memo from here on, so the test gives up the reference it got from
  // pCreate().
  memo->Release();
  CXError* error = pNewControlsError();
  EXPECT_TRUE(bSetProperty(field_, 1, &reference, error)) << "the value, as the language sets it";
  error->Release();
  ASSERT_NE(field_->pImage(), nullptr);
  EXPECT_EQ(Shot()(5, 5), imagetest::kGreen);
}

TEST_F(ImageFieldOnScreen, EscapeMarkupIsNeverLoadedAsAFile) {
  images_.WriteBmp("red.bmp", 8, 8, imagetest::kRed);
  // The file red.bmp exists, but the escape character in front makes the text markup: it is kept
  // as the name, and no image comes from it.
  Name(&CImageField::SetProperty1, u"\x1b" u"red.bmp");
  EXPECT_EQ(field_->pImage(), nullptr);
  EXPECT_EQ(field_->imageName, u"\x1b" u"red.bmp");
}

TEST_F(ImageFieldOnScreen, ItsValueIsTheNameOfItsImageAndLoadsInAFieldGivenIt) {
  images_.WriteBmp("red.bmp", 8, 8, imagetest::kRed);
  // Each read also checks that no error is left behind, so an empty answer cannot hide a failed
  // read.
  const auto valueRead = [&] {
    CTypedValue out;
    field_->GetProperty1(&out);
    EXPECT_EQ(TakePendingCode(), 0u) << "the value is readable";
    return TextOf(&out);
  };
  const struct {
    std::u16string given, read;
  } cases[] = {{u"\\red.bmp", u"\\red.bmp"}, {u"", u""}, {u"\x1b" u"R(0,0,30,20,R,R)", u""}};
  // Markup is accepted as a value but reads back empty, since it names no image.
  for (const auto& c : cases) {
    Name(&CImageField::SetProperty1, c.given);
    EXPECT_EQ(valueRead(), c.read);
  }

  // The value read, given back, loads the same image.
  Name(&CImageField::SetProperty1, u"\\red.bmp");
  CTypedValue value;
  field_->GetProperty1(&value);
  // The field is emptied first, so the image found afterwards can come only from giving back the
  // value that was read.
  Name(&CImageField::SetProperty1, u"");
  ASSERT_EQ(field_->pImage(), nullptr);
  field_->SetProperty1(&value);
  EXPECT_NE(field_->pImage(), nullptr);

  // A field showing a drawing has no name to give.
  ASSERT_NE(field_->Drawing().hGetDc(0, 0), 0u);
  // Asking for the drawing's device context has made the field show a drawing, so the value is
  // empty although red.bmp was loaded by name just before.
  EXPECT_EQ(valueRead(), u"");
}

TEST_F(ImageFieldOnScreen, PropertyFortyOneSetsTheTextsHorizontalAlignmentAndRepaints) {
  // The first argument is the vertical alignment and the second the horizontal one. The field
  // starts with 2 and 0, so the setter has to change the 0 to 2 and leave the other alone.
  field_->CaptionStyle().SetAlignment(2, 0);
  // Clears the update region, so that a region found at the end stems from the property's setter.
  ui::ValidateRect(field_->hWnd(), nullptr);
  CTypedValue right;
  right.SetInt32(2);
  field_->SetProperty41(&right);
  EXPECT_EQ(field_->CaptionStyle().nHorizontalAlignment, 2u);
  EXPECT_EQ(field_->CaptionStyle().nVerticalAlignment, 2u) << "the vertical alignment is kept";
  ui::Rect dirty{};
  EXPECT_TRUE(ui::UpdateRect(field_->hWnd(), &dirty, false)) << "the field repaints";
}

TEST_F(ImageFieldOnScreen, EscapeMarkupIsDrawnInPlaceOfAnImage) {
  Name(&CImageField::SetProperty1, u"\x1bR(0,0,30,20,R,R)");
  EXPECT_EQ(field_->pImage(), nullptr);
  auto shot = Shot();
  // The markup draws its red rectangle from (0, 0) to (30, 20), so (5, 5) lies inside it and (60,
  // 50) outside.
  EXPECT_EQ(shot(5, 5), imagetest::kRed) << "the rectangle of the markup";
  EXPECT_NE(shot(60, 50), imagetest::kRed);
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(ImageFieldOnScreen, TheOrientationFixTurnsThePictureUpright) {
  images_.WriteBmp("halves.bmp", 40, 30, Halves);
  Name(&CImageField::SetProperty5, u"\\halves.bmp");
  ASSERT_NE(field_->pGetImagePart(), nullptr) << "the painter part gives the image";
  CImageInterface* before = field_->pImage();
  // Orientation 1 is upright already, and 0 and 9 lie outside the EXIF values 1 to 8. For each the
  // call returns false and the field keeps the same image object.
  for (int32_t unchanged : {1, 0, 9}) EXPECT_FALSE(field_->ApplyOrientation(unchanged)) << unchanged;
  EXPECT_EQ(field_->pImage(), before);

  // Orientation 6: turned clockwise, the left (red) half comes on top.
  ASSERT_TRUE(field_->ApplyOrientation(6));
  EXPECT_EQ(field_->NaturalSize().width, 30);
  EXPECT_EQ(field_->NaturalSize().height, 40);
  auto shot = Shot();
  // The sides have swapped from 40 x 30 to 30 x 40, and the border between the colours has moved
  // from x 20 to y 20: y 5 is red and y 30 is blue.
  EXPECT_EQ(shot(5, 5), imagetest::kRed);
  EXPECT_EQ(shot(5, 30), imagetest::kBlue);

  // Orientation 3: turned by 180 degrees, blue comes on top.
  ASSERT_TRUE(field_->ApplyOrientation(3));
  // This turn starts from the picture as already turned, 30 x 40. Turning the loaded 40 x 30
  // picture instead would leave the point at y 30 just below its last row.
  shot = Shot();
  EXPECT_EQ(shot(5, 5), imagetest::kBlue);
  EXPECT_EQ(shot(5, 30), imagetest::kRed);
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// Filled by CNotingImageField::bRunEvent() and shared by all its objects, so a test has to clear
// it before each field it watches.
std::vector<uint32_t> gRunEvents;

// The image field with its events noted instead of run.
class CNotingImageField final : public CImageField {
 public:
  // Answers true without calling the base class, so the event is noted and goes no further.
  bool bRunEvent(uint32_t event) noexcept override {
    gRunEvents.push_back(event);
    return true;
  }
};

TEST_F(ImageFieldRecord, AClickableImageAnswersAPressAndReleaseWithItsClickEvent) {
  // The tap needs a display to arrive through, and the headless one does without a screen.
  ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
  for (int32_t clickable : {1, 0}) {
    gRunEvents.clear();
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CNotingImageField>(&part), 0);
    // The static_cast is enough, because nCreateFieldOfKind() was just asked for exactly this
    // class.
    auto* field = static_cast<CNotingImageField*>(pFieldOfInterface(part));
    field->bClickable = clickable;
    // The described rectangle runs from 20 to 80 across and from 20 to 60 down, so the tap at (40,
    // 40) falls inside it.
    field->nDescX = 20, field->nDescY = 20, field->nDescWidth = 60, field->nDescHeight = 40;
    window_->AddField(field);
    ASSERT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::Tap({40, 40});
    ui::RunUntilIdle();
    // Event 18 is the click. A press and release may note other events too, so it is looked for in
    // the list instead of comparing the whole list.
    const bool clicked = std::find(gRunEvents.begin(), gRunEvents.end(), 18u) != gRunEvents.end();
    EXPECT_EQ(clicked, clickable == 1) << clickable;
    // The field's window goes first, then the parent's list lets the field go, and last the test
    // gives up the reference from creation. Until then that reference keeps the field alive for
    // the calls before it.
    field->DestroyOwnWindow();
    window_->ClearFields();
    field->nReleaseReference();
  }
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(ImageFieldOnScreen, AGifLoadsThroughTheImageComponentByNameAndFromABuffer) {
  // One 4 x 4 frame of palette entry 1 (red).
  const Bytes gif = image_fixtures::GifFile(4, 4, {0x000000, 0xFF0000})
                        .Image(0, 0, 4, 4, Bytes(16, 1))
                        .End();
  images_.WriteBytes("red.gif", gif);
  // Stretching makes the picture of 4 x 4 pixels cover the point (30, 30) that is checked below.
  ASSERT_TRUE(field_->bSetDisplayMode('E'));
  Name(&CImageField::SetProperty5, u"\\red.gif");
  ASSERT_NE(field_->pImage(), nullptr);
  EXPECT_EQ(field_->NaturalSize().width, 4);
  CTypedValue frames;
  field_->GetProperty105(&frames);
  int32_t count = 0;
  frames.nGetInt32(&count);
  EXPECT_GE(count, 1);
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed);

  // Emptying the field first makes sure that the red seen at the end comes from the buffer.
  Name(&CImageField::SetProperty1, u"");
  EXPECT_EQ(field_->pImage(), nullptr) << "an empty name leaves no image";
  // A buffer of a few bytes: the value is the picture's data only above
  // 260 bytes, so a small GIF is padded after its trailer.
  Bytes padded = gif;
  // 400 bytes are above the limit, and the added zeros lie behind the trailer, which ends a GIF's
  // data.
  padded.resize(400, 0);
  CTypedValue buffer;
  ASSERT_EQ(buffer.nSetFromBytes(padded.data(), uint32_t(padded.size()), kTypeBuffer), 0);
  EXPECT_TRUE(field_->bAssignValue(&buffer, CImageField::OnFailure::kClear));
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed);
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(ImageFieldOnScreen, AMultiSizeIconShowsTheLargestSizeThatFitsElseItsSmallest) {
  using image_fixtures::MakeIcon;
  using image_fixtures::MakeIconDib;
  // Two of the cases are built from the field's own client size, so they test the exact edge of
  // fitting whatever that size is.
  const int32_t w = field_->nClientWidth, h = field_->nClientHeight;
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    // An index into sizes, counted from 0. Property 106 counts from 1, so index 1 is expected
    // there as 2.
    int32_t chosen;
  } cases[] = {
      {"the largest that fits", {{16, 16}, {48, 48}, {32, 32}, {200, 200}}, 1},
      {"exactly the field's size fits", {{16, 16}, {w, h}}, 1},
      {"none fits: the smallest", {{w + 40, h + 40}, {w + 1, h + 1}, {w + 20, h + 20}}, 1},
  };
  // In the first case 200 x 200 is too big, and 48 x 48 wins over 32 x 32 and 16 x 16. In the last
  // one all three are too big, and w + 1 by h + 1 exceeds the field by the least.
  for (const auto& c : cases) {
    std::vector<Bytes> entries;
    for (auto [x, y] : c.sizes) entries.push_back(MakeIconDib(24, x, y));
    images_.WriteBytes("sizes.ico", MakeIcon(entries));
    Name(&CImageField::SetProperty1, u"\\sizes.ico");
    ASSERT_NE(field_->pImage(), nullptr) << c.what;
    EXPECT_EQ(field_->NaturalSize().width, c.sizes[size_t(c.chosen)].first) << c.what;
    CTypedValue frame;
    field_->GetProperty106(&frame);
    int32_t n = 0;
    frame.nGetInt32(&n);
    EXPECT_EQ(n, c.chosen + 1) << c.what;
  }
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(ImageFieldRecord, AStripAnimationRecordIsReadIntoTheFieldsAnimationAndWrittenBack) {
  auto* source = dynamic_cast<CImageField*>(Load({Record(8, KindPart(12, kGiven))}));
  ASSERT_NE(source, nullptr);
  auto* strip = dynamic_cast<CImageStripAnimation*>(source->pAnimation());
  ASSERT_NE(strip, nullptr) << "kind 1 makes a strip at the field's initialisation";
  // A grid of 3 by 2 gives the 6 images that are counted after loading.
  strip->SetGrid(3, 2);
  CTypedValue once;
  once.SetInt32(0);
  strip->SetSettingValue(CAnimatedPicture::kLoop, once);
  // The record loaded above holds kind 0, so the described kind is set here for the strip's own
  // record to be written.
  source->nDescribedKind = CImageStripAnimation::kKind;
  // Option A comes after the animation in the block, so the 5 returns only if reading took exactly
  // the bytes of the animation's record.
  source->nOptionA = 5;
  const Bytes record = Written(source);
  window_->ClearFields();

  auto* field = dynamic_cast<CImageField*>(Load({record}));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(NoPendingError());
  ASSERT_NE(field->pAnimation(), nullptr);
  EXPECT_EQ(field->pAnimation()->nImageCount(), 6);
  CTypedValue loop;
  field->pAnimation()->GetSettingValue(CAnimatedPicture::kLoop, &loop);
  // Starts at 1, so that a read which leaves n untouched cannot pass for the stored 0.
  int32_t n = 1;
  loop.nGetInt32(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(field->nOptionA, 5) << "the items after the animation's record are read";
  EXPECT_EQ(Written(field), record);
}

TEST_F(ImageFieldOnScreen, AnAnimatedStripShowsTheImagesOfItsGridInTurnAtEachTick) {
  images_.WriteBmp("halves.bmp", 40, 30, Halves);
  // Two cells across cut the picture of 40 pixels into two images of 20, the first red and the
  // second blue.
  field_->settings.SetCellCounts(2, 1);
  Name(&CImageField::SetProperty5, u"\\halves.bmp");
  ASSERT_NE(field_->pAnimation(), nullptr);
  EXPECT_FALSE(field_->pAnimation()->bRunning()) << "animation is off";
  field_->pAnimation()->SetAllDelays(600000);  // only the ticks the test sends move it
  CTypedValue on;
  on.SetBoolean(1);
  CXError* error = pNewControlsError();
  ASSERT_TRUE(bSetProperty(field_, 78, &on, error)) << "animation on, as the language sets it";
  error->Release();
  EXPECT_TRUE(field_->pAnimation()->bRunning()) << "an image and a window: the strip plays";
  // Kept for the end of the test, where a message for the stopped timer is sent.
  const uint32_t number = field_->nTimerId();
  EXPECT_EQ(field_->ShownRect().right, 20) << "the first image of the grid";
  EXPECT_EQ(Shot()(5, 5), imagetest::kRed);

  // The message stands in for a due timer. It moves the strip from image 1 to image 2, whose part
  // of the picture begins at x 20.
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, field_->nTimerId(), 0);
  EXPECT_EQ(field_->pAnimation()->nCurrentImage(), 2);
  EXPECT_EQ(field_->ShownRect().left, 20);
  EXPECT_EQ(Shot()(5, 5), imagetest::kBlue);

  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, field_->nTimerId(), 0);
  EXPECT_EQ(Shot()(5, 5), imagetest::kRed) << "the loop starts again";
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, field_->nTimerId() + 1, 0);
  EXPECT_EQ(field_->pAnimation()->nCurrentImage(), 1) << "another timer moves nothing";

  CTypedValue off;
  off.SetBoolean(0);
  field_->SetProperty78(&off);
  EXPECT_FALSE(field_->pAnimation()->bRunning());
  // A timer message that is already queued can still arrive after the stop, so the old number is
  // sent once more and must move nothing.
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, number, 0);
  EXPECT_EQ(field_->pAnimation()->nCurrentImage(), 1) << "a stopped strip stays";
}

// An image whose file holds frames of its own plays them, one a tick of
// the field's timer, while animation is on.
TEST_F(ImageFieldOnScreen, AnImageWithFramesOfItsOwnPlaysThemAtEachTick) {
  // Palette entry 0 is red and entry 1 is blue, and each frame fills its 16 pixels with its own
  // number, so frame 0 is red and frame 1 blue. GIF delays count in hundredths of a second: 60000
  // of them make 600 seconds.
  image_fixtures::GifFile gif(4, 4, {0xFF0000, 0x0000FF});
  gif.Looping();
  // Frames of ten minutes: only the ticks the test sends move them, however
  // slowly the test runs.
  for (uint8_t frame = 0; frame < 2; ++frame) gif.Control(0, false, 0, 60000).Image(0, 0, 4, 4, Bytes(16, frame));
  images_.WriteBytes("frames.gif", gif.End());
  ASSERT_TRUE(field_->bSetDisplayMode('E'));
  // Animation is switched on before the image is named, so the frames have their timer as soon as
  // the image is loaded.
  field_->bAnimationOn = 1;
  Name(&CImageField::SetProperty5, u"\\frames.gif");
  ASSERT_NE(field_->pImage(), nullptr);
  const uint32_t number = field_->nTimerId();
  ASSERT_NE(number, 0u) << "the frames run under a number of the animation table";
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed);
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, field_->nTimerId(), 0);
  EXPECT_EQ(Shot()(30, 30), imagetest::kBlue) << "the second frame";
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, field_->nTimerId() + 1, 0);
  EXPECT_EQ(Shot()(30, 30), imagetest::kBlue) << "another timer moves nothing";
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, field_->nTimerId(), 0);
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed) << "the file loops";

  CTypedValue off;
  off.SetBoolean(0);
  field_->SetProperty78(&off);
  EXPECT_EQ(field_->nTimerId(), 0u);
  ui::SendMessage(field_->hWnd(), ui::WM_TIMER, number, 0);
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed) << "a stopped image stays";
  const uint32_t next = nAllocateAnimationNumber();
  EXPECT_EQ(next, number) << "its number was given back";
  // Gives the number back again, so that the test leaves the animation table as it found it.
  ReleaseAnimationNumber(next);
}

// A GIF given as the field's value switches animation on (property 78),
// and switching it on again leaves the running frames where they are.
TEST_F(ImageFieldOnScreen, AGifGivenAsAValuePlaysAndSwitchingItOnAgainDoesNotRewindIt) {
  // With this clock installed, time moves only when tick() advances it, so the speed of the
  // machine cannot change which frame is shown.
  platform::TestClock clock(0);
  platform::ScopedClock installed(clock);
  const auto tick = [&] {  // the field's timer, due after a frame's delay
    // The frames below last 10 hundredths of a second, 100 ms, so an advance of 200 ms makes the
    // timer due; running the queue then delivers the tick.
    ui::AdvanceClock(clock, 200);
    ui::RunUntilIdle();
  };
  image_fixtures::GifFile gif(4, 4, {0xFF0000, 0x0000FF});
  gif.Looping();
  for (uint8_t frame = 0; frame < 2; ++frame) gif.Control(0, false, 0, 10).Image(0, 0, 4, 4, Bytes(16, frame));
  images_.WriteBytes("frames.gif", gif.End());
  images_.WriteBmp("halves.bmp", 40, 30, Halves);
  ASSERT_TRUE(field_->bSetDisplayMode('E'));
  const auto animationOn = [&] {
    CTypedValue on;
    field_->GetProperty78(&on);
    return BoolOf(&on);
  };
  Name(&CImageField::SetProperty1, u"\\halves.bmp");
  EXPECT_FALSE(animationOn()) << "only a GIF switches it on";
  // Nothing has set property 78 up to here, so giving the GIF as the value must have switched it
  // on.
  Name(&CImageField::SetProperty1, u"\\frames.gif");
  EXPECT_TRUE(animationOn());
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed) << "the first frame";
  tick();
  EXPECT_EQ(Shot()(30, 30), imagetest::kBlue) << "the second frame";

  CTypedValue on;
  on.SetBoolean(1);
  // The frames are running already, so this must not start them anew: a rewind would show the red
  // first frame.
  field_->SetProperty78(&on);
  EXPECT_EQ(Shot()(30, 30), imagetest::kBlue) << "still the second frame";
  tick();
  EXPECT_EQ(Shot()(30, 30), imagetest::kRed) << "and it plays on";
}

TEST_F(ImageFieldOnScreen, ASettingOrAKindGivenByTheLanguageRestartsTheAnimation) {
  images_.WriteBmp("halves.bmp", 40, 30, Halves);
  field_->bAnimationOn = 1;
  Name(&CImageField::SetProperty5, u"\\halves.bmp");
  EXPECT_FALSE(field_->pAnimation()->bRunning()) << "a grid of one image does not animate";
  CTypedValue across;
  across.SetInt32(2);
  // Setting 4 takes the grid from one image to two. No other call starts the strip here, so the
  // field has to restart it by itself when the setting changes.
  ASSERT_TRUE(field_->bSetAnimationSetting(4, across)) << "images across";
  EXPECT_TRUE(field_->pAnimation()->bRunning());
  EXPECT_EQ(field_->ShownRect().right, 20);
  // The settings are numbered 0 to 5, which makes 6 the first number refused.
  EXPECT_FALSE(field_->bSetAnimationSetting(6, across)) << "the strip has six settings";

  field_->SetAnimationKind(0);
  EXPECT_EQ(field_->pAnimation(), nullptr) << "kind 0: no animation";
  EXPECT_EQ(field_->ShownRect().right, 40) << "the whole picture again";
  // With no animation there is nothing to hold a setting, so even number 0 is refused.
  EXPECT_FALSE(field_->bSetAnimationSetting(0, across));
  field_->SetAnimationKind(1);
  ASSERT_NE(field_->pAnimation(), nullptr);
}

}  // namespace
}  // namespace standardtest
