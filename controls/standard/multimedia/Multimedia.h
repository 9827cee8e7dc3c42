#pragma once
// CMultimedia: the field of control type 39 that plays sound and video
// through the device's media player. Its value is the name of the media:
// setting it opens and plays the media, an empty name closes it.
#include <cstdint>
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "controls/standard/activex/ActiveXField.h"
#include "controls/standard/multimedia/MediaPlayer.h"
#include "controls/standard/multimedia/MultimediaLanguageObject.h"

class CMultimedia : public CActiveXField {
 public:
  static constexpr uint32_t kControlType = 39;
  static constexpr uint32_t kKindNameMessage = 7386;
  static constexpr char16_t kPlayerClassId[] = u"{6BF52A52-394A-11d3-B153-00C04F79FAA6}";
  // Events: the play state changed; the media ended.
  static constexpr uint32_t kEventPlayState = 108, kEventMediaEnded = 109;

  CMultimedia() noexcept { controlName = kPlayerClassId; }

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // A reset opens and plays the current media again.
  void ResetValue(int32_t how) noexcept override;

  IMediaPlayer& Player() noexcept { return player_; }
  // Opens the media; on failure the error goes to the caller and is kept
  // as the last open error.
  bool OpenMedia(const std::u16string& name, CXError* error) noexcept;
  bool bOpened() const noexcept { return nOpened != 0; }
  const CXError& LastOpenError() const noexcept { return openError_; }
  // Applied now when media is open, and after every later open.
  void SetVolume(int32_t volume) noexcept;
  // The player's notice: 0 the play state may have changed (event 108 when
  // it did), 1 the media ended (event 109).
  void OnPlayerNotice(uint32_t notice) noexcept;
  // The play state the last notice found.
  int32_t nKnownPlayState() const noexcept { return lastPlayState_; }
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // Connects the player's events to the new window before the described
  // media opens.
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  // The field's own language operations, made on first use; null without
  // memory.
  CMultimediaLanguageObject* pMultimediaLanguageObject() noexcept;

  int32_t nDisplayMode = 6;
  int32_t nOpened = 0;
  int32_t nPendingVolume = -1;
  int32_t nSettingA = 1;
  int32_t nSettingB = 0;

 private:
  CMediaPlayerSite player_;
  CXError openError_;
  std::unique_ptr<CMultimediaLanguageObject> languageObject_;
  int32_t lastPlayState_ = 0;
};

// Installs the creator of type 39 in the control factory.
void InstallMultimediaKind() noexcept;
