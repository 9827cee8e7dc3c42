/*
 * Checks how the multimedia field opens, plays, seeks, stores and reports sound, using a
 * two-second wave file made afresh for each field test under a temporary device root. Every field
 * is loaded from a hand-built description record, so loading is exercised along the way. Commands
 * go from the field to its player; the player's changes come back as posted notices, which update
 * the play state the field knows and raise events. Tests of that return path need a window and a
 * run of the message queue, while one test calls the handler directly. The wave reader is checked
 * separately, on bytes in memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/multimedia/MediaPlayerEvents.h"
#include "controls/standard/multimedia/Multimedia.h"
#include "controls/standard/multimedia/MultimediaWindowHandler.h"
#include "controls/windows/events/EventCode.h"
#include "platform/DevicePaths.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace media = platform::media;

void Put16(Bytes& out, uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); }

// A PCM sound of 8000 one-byte samples a second, `seconds` long.
Bytes Wave(uint32_t seconds) {
  Bytes out{'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own eight-byte chunk header: one second of sound gives 8036 in a
  // file of 8044 bytes.
  Put(out, {36 + 8000 * seconds});
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(out, {16});
  Put16(out, 1), Put16(out, 1);
  Put(out, {8000, 8000});
  Put16(out, 1), Put16(out, 8);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put(out, {8000 * seconds});
  out.resize(out.size() + 8000 * seconds, 0x80);
  return out;
}

TEST(WaveFormatTest, OnlyWholePcmSoundFilesAreRead) {
  const Bytes whole = Wave(1);
  Bytes notPcm = whole;
  notPcm[20] = 3;
  Bytes noFormat = whole;
  noFormat[12] = 'x';  // the format chunk becomes an unknown chunk
  Bytes noRate = whole;
  // The byte rate takes bytes 28 to 31. 8000 is 0x1F40, so clearing the two low bytes makes the
  // whole word zero.
  noRate[28] = noRate[29] = 0;
  const struct {
    const char* what;
    Bytes bytes;
    bool read;
  } cases[] = {
      {"whole", whole, true},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), false},
      {"header only", Bytes(whole.begin(), whole.begin() + 12), false},
      {"eleven bytes", Bytes(whole.begin(), whole.begin() + 11), false},
      {"not PCM", notPcm, false},
      {"data before format", noFormat, false},
      {"no byte rate", noRate, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    media::WaveFormat format;
    EXPECT_EQ(media::bReadWaveFormat(c.bytes.data(), c.bytes.size(), &format), c.read) << c.what;
    if (c.read) EXPECT_EQ(format.dataBytes, 8000u) << c.what;
  }
}

class Multimedia : public StandardTest {
 protected:
  void SetUp() override {
    StandardTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-media-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so root_ can be copied only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    platform::SetDeviceRoot(root_);
    const Bytes wave = Wave(2);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(root_ + "/tone.wav", std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), wave.size());
    error_ = pNewControlsError();
  }
  void TearDown() override {
    error_->Release();
    platform::SetDeviceRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    StandardTest::TearDown();
  }
  // Wraps a hand-built description in a record and loads it. The result is null when the loaded
  // field is not a CMultimedia, so callers assert it before use.
  CMultimedia* LoadField() {
    Bytes part;
    Put(part, {3});
    PutText(part, CMultimedia::kPlayerClassId);
    Put(part, {0, 0, 4});
    return dynamic_cast<CMultimedia*>(Load({Record(CMultimedia::kControlType, part)}));
  }

  std::string root_;
  CXError* error_ = nullptr;
};

TEST_F(Multimedia, SettingTheValueOpensAndPlaysTheMediaAndAnEmptyValueClosesIt) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr) << "type 39 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  CTypedValue value;
  value.SetString(u"\\tone.wav");
  field->SetProperty1(&value);
  EXPECT_TRUE(field->bOpened());
  EXPECT_EQ(field->Player().GetPlayState(), media::kPlaying);
  EXPECT_DOUBLE_EQ(field->Player().GetDuration(), 2.0);
  CTypedValue name;
  field->GetProperty1(&name);
  const char16_t* text = nullptr;
  ASSERT_EQ(name.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"\\tone.wav");

  value.SetString(u"");
  field->SetProperty1(&value);
  EXPECT_FALSE(field->bOpened());
  EXPECT_EQ(field->Player().GetPlayState(), media::kStopped);
  std::u16string none;
  // With the media closed there is no name to give: the call returns false and puts 10400 in the
  // error object.
  EXPECT_FALSE(field->Player().GetMediaName(&none, error_));
  EXPECT_EQ(error_->nCode, 10400);
}

TEST_F(Multimedia, AFailedOpenIsKeptAsTheLastOpenError) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->OpenMedia(u"\\missing.wav", error_));
  EXPECT_FALSE(field->bOpened());
  EXPECT_EQ(error_->nCode, 2);
  EXPECT_EQ(uint32_t(error_->nSystemError), uint32_t(media::kResultNotFound));
  EXPECT_EQ(field->LastOpenError().nCode, 2);
  // A successful open must clear the stored error, or the failure on the missing file would still
  // be reported here.
  EXPECT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  EXPECT_FALSE(field->LastOpenError().bIsError());
}

TEST_F(Multimedia, AWindowInAStateOfItsOwnOpensNothing) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->pWindow, window_);
  // The field looks at the state of the window that holds it, which is why pWindow is compared
  // with window_ first. The refusal comes before any open is tried, so no last open error is
  // stored.
  window_->nState = 3;
  EXPECT_FALSE(field->OpenMedia(u"\\tone.wav", error_));
  EXPECT_FALSE(field->bOpened());
  EXPECT_FALSE(field->LastOpenError().bIsError()) << "nothing was tried";
  window_->nState = 0;
  EXPECT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  EXPECT_TRUE(field->bOpened());
}

TEST_F(Multimedia, TheVolumeIsSetOneAboveWithinOneToAHundred) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  field->SetVolume(0);  // kept for the next open
  ASSERT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  EXPECT_EQ(field->Player().GetVolume(), 1);
  // The player gets the set value plus one, held between 1 and 100: 98 gives 99, both 99 and 150
  // give 100, and -5 gives 1.
  const struct {
    int32_t set, read;
  } cases[] = {{150, 100}, {100, 100}, {99, 100}, {98, 99}, {1, 2}, {0, 1}, {-5, 1}};
  for (const auto& c : cases) {
    field->SetVolume(c.set);
    EXPECT_EQ(field->Player().GetVolume(), c.read) << c.set;
  }
}

TEST_F(Multimedia, ASeekStaysWithinTheMedia) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  // Mode 0 counts from the start and mode 1 back from the end, and the result is held between 0
  // and the two-second length. So 0.5 in mode 1 gives 2 - 0.5 = 1.5, while 5 gives -3 and is
  // raised to 0.
  const struct {
    double seconds;
    int32_t mode;
    double position;
  } cases[] = {{5, 1, 0}, {0.5, 1, 1.5}, {7, 0, 2}, {-1, 0, 0}, {1, 0, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(field->Player().SetPosition(c.seconds, c.mode));
    EXPECT_DOUBLE_EQ(field->Player().GetPosition(), c.position) << c.seconds << " " << c.mode;
  }
}

TEST_F(Multimedia, ThePlayersNoticeKeepsEachNewPlayState) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  // The handler is called directly, without a message queue. A wParam of 0 makes it copy the
  // player's present state into the field; 1 reports the end and leaves the copied state alone.
  WindowHandler notice = field->pGetWindowHandlerFor(CMultimediaWindowHandler::kMsgPlayerNotice);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice(field, 0, 0), 0);
  EXPECT_EQ(field->nKnownPlayState(), media::kStopped);
  ASSERT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  ASSERT_TRUE(field->Player().Play());
  EXPECT_EQ(notice(field, 0, 0), 0);
  EXPECT_EQ(field->nKnownPlayState(), media::kPlaying);
  EXPECT_EQ(notice(field, 1, 0), 0);  // the end of the media keeps the state
  EXPECT_EQ(field->nKnownPlayState(), media::kPlaying);
}

TEST_F(Multimedia, ItsDescriptionWrapsTheHostedFieldsAndOlderOnesAreReadAsOne) {
  CMultimedia* old = LoadField();  // a hosted-control description without the marker
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(old->nDisplayMode, 6);
  // Display mode and setting A are moved off their defaults of 6 and 1, so a value that was not
  // written or read back would show.
  old->nDisplayMode = 3, old->nSettingA = 0, old->nSettingB = 9;
  const Bytes written = Written(old);

  // The field list reads the type word, then hands the rest to the field.
  window_->ClearFields();
  fixture::FieldListSpec list;
  list.entries.push_back({written});
  const Bytes bytes = fixture::FieldList(list);
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.bSetPosition(0);
  window_->ReadFieldList(stream);
  auto* again = dynamic_cast<CMultimedia*>(window_->pFieldAt(0));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(again->nDisplayMode, 3);
  EXPECT_EQ(again->nSettingA, 0);
  EXPECT_EQ(again->nSettingB, 9);
  EXPECT_EQ(again->controlName, CMultimedia::kPlayerClassId);
  EXPECT_EQ(Written(again), written);

  // The block's version word, 20 bytes before the end, out of its range.
  for (const auto& [version, error] : {std::pair{14023u, 10014u}, std::pair{14125u, 10084u}}) {
    Bytes patched = written;
    // Writes the version low byte first: 14023 is 0x36C7, stored as C7 36 00 00.
    for (int i = 0; i < 4; ++i) patched[patched.size() - 20 + i] = uint8_t(version >> (8 * i));
    window_->ClearFields();
    fixture::FieldListSpec bad;
    bad.entries.push_back({patched});
    const Bytes badBytes = fixture::FieldList(bad);
    CBinaryStream in;
    in.WriteBytes(badBytes.data(), uint32_t(badBytes.size()));
    in.bSetPosition(0);
    window_->ReadFieldList(in);
    EXPECT_EQ(TakePendingCode(), error) << version;
  }
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(Multimedia, ItsLanguageOperationsKeepTheModeTheSettingsAndTheOpenState) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  CMultimediaLanguageObject* language = field->pMultimediaLanguageObject();
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(field->pMultimediaLanguageObject(), language) << "made once";
  const struct {
    int32_t mode;
    bool taken;
  } modes[] = {{0, false}, {1, true}, {2, false}, {3, true}, {5, false}, {6, true},
               {7, true},  {8, true}, {9, false}, {-1, false}};
  for (const auto& c : modes) {
    // Each pass starts from mode 6, so a refused mode is seen to leave the field unchanged and a
    // mode accepted earlier cannot carry over.
    field->nDisplayMode = 6;
    language->SetDisplayMode(c.mode);
    EXPECT_EQ(CMultimediaLanguageObject::bIsDisplayMode(c.mode), c.taken) << c.mode;
    EXPECT_EQ(field->nDisplayMode, c.taken ? c.mode : 6) << c.mode;
  }
  EXPECT_EQ(language->nGetSettingA(), 1);
  language->SetSettingA(4);
  language->SetSettingB(9);
  EXPECT_EQ(language->nGetSettingA(), 4);
  EXPECT_EQ(field->nSettingB, 9);

  EXPECT_FALSE(field->OpenMedia(u"\\missing.wav", nullptr));
  // error_ was not passed to the failed open, so code 2 can only come from the field's stored last
  // open error.
  EXPECT_FALSE(language->bIsOpened(error_));
  EXPECT_EQ(error_->nCode, 2) << "the last open error is handed back";
  int32_t width = -1, height = -1;
  EXPECT_FALSE(language->bGetPictureSize(&width, &height));
  ASSERT_TRUE(field->OpenMedia(u"\\tone.wav", nullptr));
  EXPECT_TRUE(language->bIsOpened(nullptr));
  EXPECT_FALSE(language->bGetPictureSize(&width, &height)) << "sound has no picture";
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}


TEST_F(Multimedia, AResetPlaysTheCurrentMediaAgainAndLeavesAClosedFieldClosed) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  field->ResetValue(0);
  EXPECT_FALSE(field->bOpened()) << "no media, nothing to open";
  ASSERT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  // Stopping first makes the playing state below proof that the reset started the media again.
  ASSERT_TRUE(field->Player().Stop());
  field->ResetValue(0);
  EXPECT_TRUE(field->bOpened());
  EXPECT_EQ(field->Player().GetPlayState(), media::kPlaying);
}

// The player's notices waiting in the queue, taken out (wParam of each).
std::vector<uint32_t> TakeNotices() {
  std::vector<uint32_t> notices;
  platform::ui::Message message{};
  // Equal lower and upper bounds let only the player's notice through, and other messages stay
  // queued. The final 1 removes each one found; without it the loop would see the same message
  // forever.
  while (platform::ui::PeekMessage(&message, 0, CMediaPlayerEvents::kMsgPlayerNotice,
                                   CMediaPlayerEvents::kMsgPlayerNotice, 1))
    notices.push_back(message.wParam);
  return notices;
}

struct MediaEvents final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { seen.push_back(event); }
  std::vector<uint32_t> seen;
};

// Follows the reference count by hand. A new sink starts at 0, the successful query makes it 1 and
// AddRef 2; the two releases at the end bring it to 0, which deletes it.
TEST_F(Multimedia, TheEventSinkAnswersOnlyItsInterfaceAndPostsOnlyWhileTheWindowLives) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 120}));
  auto* sink = new CMediaPlayerEvents(window_->hWnd());
  InterfaceId other = kMediaPlayerEventsId;
  other.bytes[15] ^= 1;
  const struct {
    const char* what;
    InterfaceId id;
    int32_t result;
  } cases[] = {{"the events", kMediaPlayerEventsId, 0}, {"the counting base", kUnknownId, kResultNoInterface},
               {"one byte off", other, kResultNoInterface}};
  for (const auto& c : cases) {
    // out starts at a known address, so a refused query can be seen to leave the caller's pointer
    // untouched.
    void* out = &other;
    EXPECT_EQ(sink->QueryInterface(c.id, &out), c.result) << c.what;
    EXPECT_EQ(out, c.result == 0 ? static_cast<void*>(static_cast<IWMPEvents*>(sink)) : &other) << c.what;
  }
  EXPECT_EQ(sink->AddRef(), 2u) << "the query added the first";
  sink->StatusChange();
  // StatusChange posts 0 and EndOfStream posts 1; the 7 passed here does not reach the message's
  // wParam.
  sink->EndOfStream(7);
  EXPECT_EQ(TakeNotices(), (std::vector<uint32_t>{0, 1}));

  ASSERT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  auto* late = new CMediaPlayerEvents(field->hWnd());
  late->AddRef();
  field->DestroyOwnWindow();
  // Notices already queued are dropped, so whatever is found after this comes from calls made once
  // the window is destroyed.
  TakeNotices();
  late->EndOfStream(0);
  late->StatusChange();
  EXPECT_TRUE(TakeNotices().empty()) << "the window is gone";
  EXPECT_EQ(late->Release(), 0u);
  EXPECT_EQ(sink->Release(), 1u);
  EXPECT_EQ(sink->Release(), 0u);  // deleted: the leak check sees it go
}

TEST_F(Multimedia, ItsWindowHearsThePlayerAndRunsThePlayStateAndEndEvents) {
  CMultimedia* field = LoadField();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 120}));
  ASSERT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  MediaEvents events;
  field->pEventObserver = &events;
  // Runs whatever creating the window queued, and the events it caused are then forgotten, so the
  // lists below hold only the player's.
  platform::ui::RunUntilIdle();
  events.seen.clear();

  ASSERT_TRUE(field->OpenMedia(u"\\tone.wav", error_));
  platform::ui::RunUntilIdle();
  EXPECT_EQ(field->nKnownPlayState(), media::kStopped) << "opening tells the state";
  events.seen.clear();
  ASSERT_TRUE(field->Player().Play());
  platform::ui::RunUntilIdle();
  EXPECT_EQ(events.seen, (std::vector<uint32_t>{CMultimedia::kEventPlayState}));
  EXPECT_EQ(field->nKnownPlayState(), media::kPlaying);

  events.seen.clear();
  // Moves playback to 1.99 seconds, 10 ms before the end; the 40 ms sleep then lets it run out.
  ASSERT_TRUE(field->Player().SetPosition(0.01, 1));
  usleep(40 * 1000);
  EXPECT_EQ(field->Player().GetPlayState(), media::kStopped);
  // The state is asked for a second time to show that a repeated query does not report the end
  // again.
  EXPECT_EQ(field->Player().GetPlayState(), media::kStopped);
  platform::ui::RunUntilIdle();
  EXPECT_EQ(events.seen, (std::vector<uint32_t>{CMultimedia::kEventMediaEnded}))
      << "the end is told once";
  // The observer is a local object that dies with this test body, so the field must not keep its
  // address.
  field->pEventObserver = nullptr;
}

}  // namespace
}  // namespace standardtest
