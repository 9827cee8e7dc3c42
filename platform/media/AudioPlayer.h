#pragma once
// The device's media player as the multimedia field drives it: it plays
// PCM sound files (RIFF "WAVE") at their own pace, keeps a position, a
// volume (0 to 100) and a mute switch, and reports its play state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Export.h"

namespace platform::media {

inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultFail = int32_t(0x80004005u);
inline constexpr int32_t kResultNotFound = int32_t(0x80070002u);
inline constexpr int32_t kResultBadFormat = int32_t(0xC00D1199u);
// Largest sound file the player opens.
inline constexpr uint32_t kMaxMediaBytes = 256u << 20;

enum PlayState : int32_t { kStopped = 1, kPaused = 2, kPlaying = 3 };

struct WaveFormat {
  uint16_t channels = 0;
  uint16_t bitsPerSample = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint32_t dataBytes = 0;
};

// Reads the format and the data chunk's size of a PCM sound file; false
// for anything else, or a data chunk that does not fit the bytes.
KP_PLATFORM_API bool bReadWaveFormat(const uint8_t* bytes, size_t size, WaveFormat* format) noexcept;

class KP_PLATFORM_API CAudioPlayer {
 public:
  int32_t Open(std::u16string_view path) noexcept;
  // A sound file's bytes held in memory: the media is named "*MEMORY*".
  int32_t OpenBytes(const uint8_t* bytes, size_t size) noexcept;
  void Close() noexcept;
  bool bHasMedia() const noexcept { return !mediaName_.empty(); }
  const std::u16string& MediaName() const noexcept { return mediaName_; }
  // A looping media starts again at its end instead of stopping; closing
  // the media ends the loop.
  void SetLooping(bool looping) noexcept { looping_ = looping; }
  int32_t Play() noexcept;
  int32_t Pause() noexcept;
  int32_t Stop() noexcept;
  // Seconds; the end of the media stops it.
  double Position() noexcept;
  double Duration() const noexcept;
  int32_t SetPosition(double seconds) noexcept;
  PlayState State() noexcept;
  int32_t nVolume() const noexcept { return volume_; }
  void SetVolume(int32_t volume) noexcept;
  bool bMuted() const noexcept { return muted_; }
  void SetMuted(bool muted) noexcept { muted_ = muted; }

 private:
  void Settle() noexcept;

  std::u16string mediaName_;
  WaveFormat format_;
  PlayState state_ = kStopped;
  double position_ = 0;
  uint32_t playedFrom_ = 0;  // tick count when playing started
  int32_t volume_ = 50;
  bool muted_ = false;
  bool looping_ = false;
};

}  // namespace platform::media
