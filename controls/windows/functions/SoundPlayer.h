#pragma once
// The one sound the language plays at a time, on the device's media
// player: a sound file played while the program goes on, or to its end
// before the call returns.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::media {
class CAudioPlayer;
}

// Flags of a sound: played while the program goes on; played again and
// again (while the program goes on) until another sound replaces it.
inline constexpr int32_t kSoundAsync = 0x1, kSoundLoop = 0x8;

// Stops the sound playing for an empty name; else plays the sound file in
// its place (trailing spaces of the name ignored). False when the file is
// not a sound the player reads.
bool bPlaySoundFile(std::u16string_view name, int32_t flags) noexcept;
// Plays a sound file's bytes to their end before returning. False when
// they are not a sound the player reads.
bool bPlaySoundBytes(const uint8_t* bytes, size_t size) noexcept;
// The library's sound player.
platform::media::CAudioPlayer& SoundPlayer() noexcept;
