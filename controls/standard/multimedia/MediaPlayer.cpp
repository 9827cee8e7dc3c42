/*
 * Commands on the site go to the audio player, and their results pass through bReported, which
 * refreshes the remembered playing flag and tells the sink. The end of the media is not announced
 * by the player here: GetPlayState discovers it by comparing that flag with the current state, so
 * somebody has to keep asking.
 */
#include "controls/standard/multimedia/MediaPlayer.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/multimedia/MediaPlayerEvents.h"

namespace {

constexpr int32_t kOpenFailedCode = 2;

}  // namespace

void CMediaPlayerSite::Advise(IWMPEvents* sink) noexcept {
  // The new sink is counted before the old one is released, so connecting the same sink again
  // cannot drop its last reference in between.
  if (sink) sink->AddRef();
  Unadvise();
  sink_ = sink;
}

void CMediaPlayerSite::Unadvise() noexcept {
  if (sink_) sink_->Release();
  sink_ = nullptr;
}

bool CMediaPlayerSite::bReported(int32_t result) noexcept {
  if (result != platform::media::kResultOk) return false;
  playing_ = player_.State() == platform::media::kPlaying;
  if (sink_) sink_->StatusChange();
  return true;
}

int32_t CMediaPlayerSite::GetPlayState() noexcept {
  const int32_t state = player_.State();
  // A successful Stop refreshes playing_ through bReported, so stopped with the flag still set
  // means the media ran out. Clearing the flag before the call makes the end reported once.
  if (playing_ && state == platform::media::kStopped) {
    playing_ = false;
    if (sink_) sink_->EndOfStream(0);
  }
  return state;
}

void CMediaPlayerSite::Close() noexcept {
  player_.Close();
  // Closing yields no result, so success is passed in to refresh the flag and tell the sink.
  bReported(platform::media::kResultOk);
}

bool CMediaPlayerSite::Open(const std::u16string& name, CXError* error) noexcept {
  if (name.empty()) return true;
  const int32_t result = player_.Open(name);
  if (bReported(result)) return true;
  // Error 2, carrying the player's answer as the system's code and text.
  if (error) {
    error->Reset();
    error->nLevel = kErrorLevelError;
    error->nCode = kOpenFailedCode;
    error->SetSystemError(uint32_t(result));
    error->FormatSystemMessage();
  }
  return false;
}

bool CMediaPlayerSite::SetPosition(double seconds, int32_t mode) noexcept {
  const double duration = player_.Duration();
  // With 60 seconds of media, mode 1 and 10 seconds give 50; 70 seconds give -10, which is clamped
  // to 0.
  const double wanted = mode == 1 ? duration - seconds : seconds;
  return player_.SetPosition(std::clamp(wanted, 0.0, duration)) == platform::media::kResultOk;
}

bool CMediaPlayerSite::GetPictureSize(int32_t* width, int32_t* height) noexcept {
  if (width) *width = 0;
  if (height) *height = 0;
  return false;
}

bool CMediaPlayerSite::GetMediaName(std::u16string* name, CXError* error) noexcept {
  if (!player_.bHasMedia()) {
    RaiseControlsError(error, kErrNoMediaName);
    return false;
  }
  if (name) *name = player_.MediaName();
  return true;
}

bool CMediaPlayerSite::SetVolume(int32_t volume) noexcept {
  // The player takes 1 to 100: a volume is never set to silence.
  player_.SetVolume(std::clamp(volume, 0, 99) + 1);
  player_.SetMuted(false);
  return true;
}
