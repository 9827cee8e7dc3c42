/*
 * Setting the value opens the named media and, if that succeeds, plays it; the outcome stays in
 * nOpened and openError_ for later questions. Player events come back by a detour: the sink made
 * in AfterCreate posts a message, the window handler passes it to OnPlayerNotice, and that runs
 * the field's events.
 */
#include "controls/standard/multimedia/Multimedia.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/multimedia/MediaPlayerEvents.h"
#include "controls/standard/multimedia/MultimediaWindowHandler.h"

void InstallMultimediaKind() noexcept {
  SetKindCreator(CMultimedia::kControlType, nCreateFieldOfKind<CMultimedia>);
}

bool CMultimedia::OpenMedia(const std::u16string& name, CXError* error) noexcept {
  // A window in a state of its own (parked, greyed, hidden) opens nothing
  // until its value is refreshed.
  if (pWindow && pWindow->nGetDisplayState() != 0) return false;
  // From here the earlier result no longer counts: a failure leaves nOpened at 0 with the new
  // error kept.
  nOpened = 0;
  openError_.Reset();
  CXError local;
  if (!player_.Open(name, &local)) {
    openError_.CopyFrom(local);
    if (error) error->CopyFrom(local);
    return false;
  }
  nOpened = 1;
  // -1 means no volume was ever asked for, so the player keeps its own.
  if (nPendingVolume != -1) player_.SetVolume(nPendingVolume);
  return true;
}

void CMultimedia::SetVolume(int32_t volume) noexcept {
  nPendingVolume = volume;
  if (bOpened()) player_.SetVolume(volume);
}

ILanguageObject* CMultimedia::SetProperty1(CTypedValue* value) noexcept {
  const char16_t* text = nullptr;
  const std::u16string name = value && value->nGetTextW(&text) == 0 && text ? text : u"";
  // An empty name is handled here because the player's Open answers true for it, which would mark
  // the field as opened.
  if (name.empty()) {
    player_.Close();
    nOpened = 0;
  } else if (OpenMedia(name, nullptr)) {
    player_.Play();
  }
  return this;
}

ILanguageObject* CMultimedia::GetProperty1(CTypedValue* out) noexcept {
  std::u16string name;
  CXError ignored;
  player_.GetMediaName(&name, &ignored);
  if (out) out->SetString(name.c_str());
  return this;
}

void CMultimedia::ResetValue(int32_t) noexcept {
  std::u16string name;
  CXError ignored;
  // The name is copied out first, since setting the value opens the media anew. Without media
  // there is nothing to repeat.
  if (!player_.GetMediaName(&name, &ignored) || name.empty()) return;
  CTypedValue value;
  value.SetString(name.c_str());
  SetProperty1(&value);
}

void CMultimedia::OnPlayerNotice(uint32_t notice) noexcept {
  if (notice == 1) {
    bRunEvent(kEventMediaEnded);
    return;
  }
  // This query may itself find the media played out; the sink then posts notice 1, which arrives
  // as a separate message.
  const int32_t state = player_.GetPlayState();
  if (state == lastPlayState_) return;
  lastPlayState_ = state;
  bRunEvent(kEventPlayState);
}

void CMultimedia::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  // The sink starts with a count of 0 and Advise takes the first reference, so the player's
  // connection owns it. Without memory the field works on, but gets no notices.
  if (auto* sink = new (std::nothrow) CMediaPlayerEvents(hWnd())) player_.Advise(sink);
  CActiveXField::AfterCreate(flags, wParam, lParam);
}

CMultimediaLanguageObject* CMultimedia::pMultimediaLanguageObject() noexcept {
  if (!languageObject_) languageObject_.reset(new (std::nothrow) CMultimediaLanguageObject(this));
  return languageObject_.get();
}

WindowHandler CMultimedia::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (WindowHandler handler = CMultimediaWindowHandler::pHandlerFor(message)) return handler;
  return CActiveXField::pGetWindowHandlerFor(message);
}
