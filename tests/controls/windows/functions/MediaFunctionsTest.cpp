// The multimedia field's media played as the machine calls the function,
// on a window opened from its description with a multimedia field and a
// plain field; the media is a sound file of the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/standard/multimedia/Multimedia.h"
#include "controls/windows/functions/SoundPlayer.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/Threads.h"
#include "platform/media/AudioPlayer.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;
namespace media = platform::media;

// Calls two functions by their element numbers, 344 on a multimedia field and 61 on a sound player
// reached through SoundPlayer(), and checks both what the call reports and the state of the player
// behind it. The fixture writes a one-second sound under a temporary device root, opens a window
// and makes it current, so that calls can name fields and files by text. One caller serves a whole
// test and its error code is that of the latest call, so it has to be read before the next. The
// sound tests also measure time and depend on the sound's length.
constexpr uint32_t kPlay = 344, kPlaySound = 61, kNoMedia = 10400;

// A PCM sound of 8000 one-byte samples a second, one second long.
Bytes Wave() {
  // The header comes to 44 bytes: 8 for the RIFF tag and size, 8 for the next two tags, 20 for the
  // format size and fields, 8 for the data tag and size. The buffer test counts on this when it
  // cuts the sound at 43 bytes.
  Bytes out{'R', 'I', 'F', 'F'};
  auto put = [&out](uint32_t v, int bytes) {
    // Lowest byte first, as RIFF stores numbers: 8000 is 0x1F40, so four bytes come out as 40 1F
    // 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  // A RIFF size leaves out the tag and the size field themselves: 8044 bytes in all, less 8, is
  // 8036.
  put(36 + 8000, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(8000, 4);
  // Unsigned 8-bit samples rest at 0x80, so the second of sound is silent.
  out.resize(out.size() + 8000, 0x80);
  return out;
}

Bytes MultimediaPart() {
  Bytes part;
  fixture::AppendU32(part, 3);
  const Bytes id = fixture::StringRecord(CMultimedia::kPlayerClassId);
  part.insert(part.end(), id.begin(), id.end());
  for (uint32_t word : {0u, 0u, 4u}) fixture::AppendU32(part, word);
  return part;
}

class MediaFunctions : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    // mkdtemp writes the directory's real name over the six X's, so the text must be writable and
    // end in them. The root is set only once that has worked.
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-mediaplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    platform::SetDeviceRoot(root);
    const Bytes wave = Wave();
    // The stream is a temporary closed at the end of this statement, so the whole file is written
    // before a test plays it.
    std::ofstream(root + "/tone.wav", std::ios::binary).write(reinterpret_cast<const char*>(wave.data()),
                                                              std::streamsize(wave.size()));
    InstallMultimediaKind();  // as library start does
    fixture::WindowSpec spec = BasicWindow(7125);
    fixture::FieldRecordSpec record;
    record.kind = CMultimedia::kControlType;
    record.base.name = u"MM_Player";
    record.base.width = 100, record.base.height = 60;
    record.appearance = fixture::WriteStyleDescRecord({});
    record.kindPart = MultimediaPart();
    spec.fieldList = ListOf({fixture::FieldRecord(record), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    player = dynamic_cast<CMultimedia*>(window->pFindField(u"MM_Player"));
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override {
    // Undoes SetUp from the window outwards: the application lets go of the window before the base
    // fixture's teardown, and the device root is reset before its directory is deleted. The error
    // code keeps a failed removal from throwing.
    pTheApplication()->SetCurrentWindow(nullptr);
    WindowOpening::TearDown();
    platform::SetDeviceRoot("");
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }
  int32_t Call(uint32_t syntax, const std::vector<Argument>& arguments) {
    caller.Call(RowOf(MediaFunctionRows(), kPlay), syntax, arguments);
    return caller.Result().integer;
  }

  std::string root;
  CWindow* window = nullptr;
  CMultimedia* player = nullptr;
  Caller caller;
};

TEST_F(MediaFunctions, AFileGivenIsOpenedAndPlayedAndWithoutOneTheCurrentMediaPlaysAgain) {
  EXPECT_EQ(Call(0, {u"MM_Player"}), 0) << "no media yet";
  EXPECT_EQ(caller.nErrorCode(), kNoMedia);

  EXPECT_EQ(Call(1, {u"MM_Player", u"\\tone.wav"}), 1);
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_TRUE(player->bOpened());
  EXPECT_EQ(player->Player().GetPlayState(), media::kPlaying);

  // Stopped first, so that the playing state checked below can only come from the second call,
  // which names no file and reuses the opened one.
  ASSERT_TRUE(player->Player().Stop());
  EXPECT_EQ(Call(0, {u"MM_Player"}), 1);
  EXPECT_EQ(player->Player().GetPlayState(), media::kPlaying);
}

TEST_F(MediaFunctions, AMissingFileOrAFieldThatIsNoPlayerPlaysNothing) {
  EXPECT_EQ(Call(1, {u"MM_Player", u"\\missing.wav"}), 0);
  EXPECT_NE(caller.nErrorCode(), 0u) << "the open's error reaches the call";
  EXPECT_FALSE(player->bOpened());
  EXPECT_EQ(Call(1, {u"BTN_OK", u"\\tone.wav"}), 0);
  EXPECT_EQ(Call(1, {u"Missing", u"\\tone.wav"}), 0);
  // This code is that of the call naming a field the window lacks; for the plain field only the
  // result is checked.
  EXPECT_EQ(caller.nErrorCode(), 10063u);
}

}  // namespace

namespace {

TEST_F(MediaFunctions, ASoundFilePlaysWhileTheProgramGoesOnOrToItsEndAndAnEmptyNameStopsIt) {
  media::CAudioPlayer& sound = SoundPlayer();
  // The two trailing blanks are dropped from the name, as the media name below shows.
  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 0, {u"\\tone.wav  "});
  EXPECT_EQ(sound.State(), media::kPlaying) << "played while the program goes on by default";
  EXPECT_EQ(sound.MediaName(), u"\\tone.wav");
  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 0, {u""});
  EXPECT_EQ(sound.State(), media::kStopped);
  EXPECT_FALSE(sound.bHasMedia());

  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 1, {u"\\tone.wav", 8});
  EXPECT_EQ(sound.State(), media::kPlaying) << "a loop goes on with the program";
  // Longer than the one-second sound: played once it would have ended by now, while a loop is
  // about 0.1 seconds into its second round, hence the position below 0.5.
  platform::Sleep(1100);
  EXPECT_EQ(sound.State(), media::kPlaying) << "a loop starts again at the end of the sound";
  EXPECT_LT(sound.Position(), 0.5);
  const uint32_t start = platform::TickCount();
  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 1, {u"\\tone.wav", 0});
  // With flag 0 the call returns only after the sound has ended; 900 rather than 1000 milliseconds
  // leaves room for coarse timing.
  EXPECT_GE(platform::TickCount() - start, 900u) << "played to its end first";
  EXPECT_EQ(sound.State(), media::kStopped);

  // A file that can't be opened leaves the player without media but reports no error, unlike
  // element 344.
  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 1, {u"\\missing.wav", 1});
  EXPECT_FALSE(sound.bHasMedia());
  EXPECT_EQ(caller.nErrorCode(), 0u);
}

// Syntaxes 2 and 3 of element 61 take a buffer, which the machine hands
// over as its string handle.
TEST_F(MediaFunctions, ABuffersSoundPlaysToItsEndAndBytesThatAreNoSoundPlayNothing) {
  media::CAudioPlayer& sound = SoundPlayer();
  const Bytes wave = Wave();
  CRefString bytes;
  ASSERT_EQ(bytes.nAssignBytes(wave.data(), int32_t(wave.size())), 0);
  const uint32_t start = platform::TickCount();
  // The cast only carries the handle's address through the argument type; there is no CTypedValue
  // behind it.
  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 3, {reinterpret_cast<CTypedValue*>(&bytes), 1});
  EXPECT_GE(platform::TickCount() - start, 900u) << "played to its end first, whatever the flags";
  EXPECT_EQ(sound.MediaName(), u"*MEMORY*");
  EXPECT_EQ(sound.Duration(), 1.0);
  EXPECT_EQ(sound.State(), media::kStopped);

  CRefString noSound;
  ASSERT_EQ(noSound.nAssignBytes(wave.data(), 43), 0) << "one byte short of the header";
  caller.Call(RowOf(SoundFunctionRows(), kPlaySound), 2, {reinterpret_cast<CTypedValue*>(&noSound)});
  EXPECT_FALSE(sound.bHasMedia());
  EXPECT_EQ(caller.nErrorCode(), 0u);
}

}  // namespace
