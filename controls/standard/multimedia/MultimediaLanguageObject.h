#pragma once
// CMultimediaLanguageObject: the operations the multimedia field hands the
// language beside its properties: the picture size, the display mode, the
// open state with its last error, and the two stored settings. The field
// owns it.
#include <cstdint>

class CMultimedia;
class CXError;

class CMultimediaLanguageObject {
 public:
  explicit CMultimediaLanguageObject(CMultimedia* field) noexcept : field_(field) {}

  bool bGetPictureSize(int32_t* width, int32_t* height) noexcept;
  // Only the modes 1, 3, 6, 7 and 8 are taken; others are ignored.
  void SetDisplayMode(int32_t mode) noexcept;
  static bool bIsDisplayMode(int32_t mode) noexcept;
  // False with the last open error copied to the caller when the media
  // did not open.
  bool bIsOpened(CXError* error) noexcept;
  int32_t nGetSettingA() noexcept;
  void SetSettingA(int32_t value) noexcept;
  void SetSettingB(int32_t value) noexcept;

 private:
  CMultimedia* field_;
};
