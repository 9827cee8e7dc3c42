/*
 * Each operation reads or changes the owning field through a plain pointer and keeps no state of
 * its own, so the object must not be used after the field is gone.
 */
#include "controls/standard/multimedia/MultimediaLanguageObject.h"

#include "common/errors/CXError.h"
#include "controls/standard/multimedia/Multimedia.h"

bool CMultimediaLanguageObject::bGetPictureSize(int32_t* width, int32_t* height) noexcept {
  return field_->Player().GetPictureSize(width, height);
}

bool CMultimediaLanguageObject::bIsDisplayMode(int32_t mode) noexcept {
  return mode == 1 || mode == 3 || mode == 6 || mode == 7 || mode == 8;
}

void CMultimediaLanguageObject::SetDisplayMode(int32_t mode) noexcept {
  if (bIsDisplayMode(mode)) field_->nDisplayMode = mode;
}

bool CMultimediaLanguageObject::bIsOpened(CXError* error) noexcept {
  if (field_->bOpened()) return true;
  // The error is the one kept by the last OpenMedia; after a good open followed by a close it is
  // merely a reset one.
  if (error) error->CopyFrom(field_->LastOpenError());
  return false;
}

int32_t CMultimediaLanguageObject::nGetSettingA() noexcept { return field_->nSettingA; }

void CMultimediaLanguageObject::SetSettingA(int32_t value) noexcept { field_->nSettingA = value; }

void CMultimediaLanguageObject::SetSettingB(int32_t value) noexcept { field_->nSettingB = value; }
