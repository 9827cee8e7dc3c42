#pragma once
// The media-player interface the multimedia field plays its media through,
// and the site that offers it over the device's media player. Without
// media every operation answers false or 0.
#include <cstdint>
#include <string>

#include "platform/media/AudioPlayer.h"

class CXError;
class IWMPEvents;

class IMediaPlayer {
 public:
  // An empty name opens nothing and answers true.
  virtual bool Open(const std::u16string& name, CXError* error) noexcept = 0;
  virtual void Close() noexcept = 0;
  virtual bool Play() noexcept = 0;
  virtual bool Pause() noexcept = 0;
  virtual bool Stop() noexcept = 0;
  // Mode 1 counts from the end; the position is kept within the media.
  virtual bool SetPosition(double seconds, int32_t mode) noexcept = 0;
  virtual double GetPosition() noexcept = 0;
  virtual double GetDuration() noexcept = 0;
  virtual bool GetPictureSize(int32_t* width, int32_t* height) noexcept = 0;
  // 1 stopped, 2 paused, 3 playing.
  virtual int32_t GetPlayState() noexcept = 0;
  // False with error 10400 when no media is open.
  virtual bool GetMediaName(std::u16string* name, CXError* error) noexcept = 0;
  // The volume as set (0 to 100), 0 while muted.
  virtual int32_t GetVolume() noexcept = 0;
  // 0 to 99 and above set 1 to 100 (a value below 0 counts as 0); unmutes.
  virtual bool SetVolume(int32_t volume) noexcept = 0;

 protected:
  ~IMediaPlayer() = default;
};

// The site tells its connected event sink of every change of play state it
// makes, and of the end of the media the first time a query of the play
// state finds it played out.
class CMediaPlayerSite final : public IMediaPlayer {
 public:
  CMediaPlayerSite() noexcept = default;
  CMediaPlayerSite(const CMediaPlayerSite&) = delete;
  CMediaPlayerSite& operator=(const CMediaPlayerSite&) = delete;
  ~CMediaPlayerSite() { Unadvise(); }
  // Connects the sink (one reference kept), replacing an earlier one.
  void Advise(IWMPEvents* sink) noexcept;
  void Unadvise() noexcept;

  bool Open(const std::u16string& name, CXError* error) noexcept override;
  void Close() noexcept override;
  bool Play() noexcept override { return bReported(player_.Play()); }
  bool Pause() noexcept override { return bReported(player_.Pause()); }
  bool Stop() noexcept override { return bReported(player_.Stop()); }
  bool SetPosition(double seconds, int32_t mode) noexcept override;
  double GetPosition() noexcept override { return player_.Position(); }
  double GetDuration() noexcept override { return player_.Duration(); }
  // Sound has no picture.
  bool GetPictureSize(int32_t* width, int32_t* height) noexcept override;
  int32_t GetPlayState() noexcept override;
  bool GetMediaName(std::u16string* name, CXError* error) noexcept override;
  int32_t GetVolume() noexcept override { return player_.bMuted() ? 0 : player_.nVolume(); }
  bool SetVolume(int32_t volume) noexcept override;

 private:
  // A command's result; a successful one tells the sink of the new state.
  bool bReported(int32_t result) noexcept;

  platform::media::CAudioPlayer player_;
  IWMPEvents* sink_ = nullptr;
  bool playing_ = false;  // the state last told to the sink
};
