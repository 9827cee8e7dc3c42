/*
 * Opens a sound file or a block of sound bytes on one shared player, starts it, then either
 * returns at once or polls every 10 ms until the player leaves the playing state.
 */
#include "controls/windows/functions/SoundPlayer.h"

#include "platform/Threads.h"
#include "platform/media/AudioPlayer.h"

namespace media = platform::media;

media::CAudioPlayer& SoundPlayer() noexcept {
  static media::CAudioPlayer player;
  return player;
}

namespace {

void WaitForTheEnd(media::CAudioPlayer& player) noexcept {
  while (player.State() == media::kPlaying) platform::Sleep(10);
}

}  // namespace

bool bPlaySoundFile(std::u16string_view name, int32_t flags) noexcept {
  while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
  media::CAudioPlayer& player = SoundPlayer();
  if (name.empty()) {
    player.Close();
    return true;
  }
  if (player.Open(name) != media::kResultOk) return false;
  player.SetLooping((flags & kSoundLoop) != 0);
  if (player.Play() != media::kResultOk) return false;
  // A looping sound has no end to wait for, so the loop flag alone returns here too: flags 0x8
  // return at once, flags 0 go on to the wait.
  if (flags & (kSoundAsync | kSoundLoop)) return true;
  WaitForTheEnd(player);
  return true;
}

bool bPlaySoundBytes(const uint8_t* bytes, size_t size) noexcept {
  media::CAudioPlayer& player = SoundPlayer();
  if (player.OpenBytes(bytes, size) != media::kResultOk || player.Play() != media::kResultOk) return false;
  WaitForTheEnd(player);
  return true;
}
