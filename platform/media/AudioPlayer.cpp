/*
 * Plays by the clock alone: the position is worked out from tick counts, not counted in samples.
 * Opening a sound reads its header into format_ and then lets the bytes go, since byte rate and
 * data size are enough for the duration. Settle brings the position up to now and handles the end;
 * the methods that read or change a running position call it first. No timer runs, so an end that
 * has passed takes effect at the next such call.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace platform::media {

namespace {

constexpr uint16_t kPcm = 1;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool bReadWholeFile(std::u16string_view path, std::vector<uint8_t>* bytes) noexcept {
  FileHandle file = OpenFile(path, kFileAccessRead, kFileShareRead, kOpenExisting, 0);
  if (file == kInvalidFileHandle) return false;
  uint64_t size = 0;
  // The size limit also keeps the cast to 32 bits below lossless. A file that reads short counts
  // as a failure.
  bool ok = GetFileSize(file, &size) && size <= kMaxMediaBytes;
  if (ok) {
    bytes->resize(size_t(size));
    uint32_t read = 0;
    ok = size == 0 || (ReadFile(file, bytes->data(), uint32_t(size), &read) && read == size);
  }
  CloseFile(file);
  return ok;
}

}  // namespace

bool bReadWaveFormat(const uint8_t* bytes, size_t size, WaveFormat* format) noexcept {
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
  WaveFormat found;
  bool haveFormat = false;
  // The walk keeps at no larger than size, so this unsigned subtraction cannot wrap. A chunk's
  // length is likewise compared with the bytes left instead of being added to at.
  for (size_t at = 12; size - at >= 8;) {
    const uint32_t length = U32(bytes + at + 4);
    const uint8_t* body = bytes + at + 8;
    if (length > size - at - 8) return false;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
      if (length < 16 || U16(body) != kPcm) return false;
      found.channels = U16(body + 2);
      found.sampleRate = U32(body + 4);
      found.byteRate = U32(body + 8);
      found.bitsPerSample = U16(body + 14);
      haveFormat = found.channels > 0 && found.byteRate > 0;
      if (!haveFormat) return false;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      // The format chunk has to come before the data chunk; other chunks are stepped over.
      if (!haveFormat) return false;
      found.dataBytes = length;
      *format = found;
      return true;
    }
    // Chunks are padded to an even length: a body of 5 bytes moves at by 8 + 5 + 1 = 14. A missing
    // pad byte at the end of the file would put at past size, hence the check that follows.
    at += 8 + size_t(length) + (length & 1);
    if (at > size) return false;
  }
  return false;
}

int32_t CAudioPlayer::Open(std::u16string_view path) noexcept {
  // Closing first means a failed open leaves no media. It also clears the loop flag, so SetLooping
  // has to follow the open.
  Close();
  std::vector<uint8_t> bytes;
  if (!bReadWholeFile(path, &bytes)) return kResultNotFound;
  WaveFormat format;
  if (!bReadWaveFormat(bytes.data(), bytes.size(), &format)) return kResultBadFormat;
  format_ = format;
  mediaName_ = path;
  return kResultOk;
}

int32_t CAudioPlayer::OpenBytes(const uint8_t* bytes, size_t size) noexcept {
  Close();
  WaveFormat format;
  if (!bytes || size > kMaxMediaBytes || !bReadWaveFormat(bytes, size, &format)) return kResultBadFormat;
  format_ = format;
  mediaName_ = u"*MEMORY*";
  return kResultOk;
}

void CAudioPlayer::Close() noexcept {
  mediaName_.clear();
  format_ = {};
  state_ = kStopped;
  position_ = 0;
  looping_ = false;
}

double CAudioPlayer::Duration() const noexcept {
  return format_.byteRate ? double(format_.dataBytes) / double(format_.byteRate) : 0;
}

void CAudioPlayer::Settle() noexcept {
  if (state_ != kPlaying) return;
  const uint32_t now = TickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 is 10 ms.
  position_ += double(now - playedFrom_) / 1000.0;
  playedFrom_ = now;
  const double duration = Duration();
  if (position_ < duration) return;
  if (looping_ && duration > 0) {
    // A late call may have passed several rounds: 5 s into a 2 s loop gives 1 s.
    position_ = std::fmod(position_, duration);
    return;
  }
  position_ = 0;
  state_ = kStopped;
}

int32_t CAudioPlayer::Play() noexcept {
  if (!bHasMedia()) return kResultFail;
  // When already playing, this banks the time run so far before playedFrom_ moves; without it that
  // time would be lost.
  Settle();
  playedFrom_ = TickCount();
  state_ = kPlaying;
  return kResultOk;
}

int32_t CAudioPlayer::Pause() noexcept {
  if (!bHasMedia()) return kResultFail;
  Settle();
  // Settle may just have found the end, and then the player stays stopped.
  if (state_ == kPlaying) state_ = kPaused;
  return kResultOk;
}

int32_t CAudioPlayer::Stop() noexcept {
  if (!bHasMedia()) return kResultFail;
  state_ = kStopped;
  position_ = 0;
  return kResultOk;
}

double CAudioPlayer::Position() noexcept {
  Settle();
  return position_;
}

int32_t CAudioPlayer::SetPosition(double seconds) noexcept {
  if (!bHasMedia()) return kResultFail;
  Settle();
  position_ = std::clamp(seconds, 0.0, Duration());
  playedFrom_ = TickCount();
  return kResultOk;
}

PlayState CAudioPlayer::State() noexcept {
  Settle();
  return state_;
}

void CAudioPlayer::SetVolume(int32_t volume) noexcept { volume_ = std::clamp(volume, 0, 100); }

}  // namespace platform::media
