#pragma once
// CCamera: the field of control type 24 that shows the device camera's live
// picture and through whose device the language takes photos and records
// video. It keeps five settings of its own that the capture does not read:
// they are stored in the description and exposed as they are.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/camera/CameraDevice.h"

class CCamera : public CField {
 public:
  static constexpr uint32_t kControlType = 24;
  static constexpr int32_t kWrittenVersion = 4, kNewestVersion = 101;
  static constexpr uint32_t kKindNameMessage = 2591;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  MadeAppearance CreateAppearance() noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // Once the window lives: the capture starts while the field is shown.
  void RunEvent14() noexcept override;
  bool WriteKindDescription(CBinaryStream& stream) noexcept override;
  void ReadKindDescription(CBinaryStream& stream) noexcept override;

  CCameraDevice& Device() noexcept { return device_; }
  static constexpr char16_t kInMemoryTarget[] = u"*EN MEMOIRE*";
  // A photo into the file named by the target, the result the boolean
  // answer; the target kInMemoryTarget (exactly) gives the photo's bytes
  // as a binary buffer instead, or false.
  bool bSavePhoto(const std::u16string& target, int32_t format, uintptr_t parameter, CTypedValue* result,
                  CXError* error) noexcept;
  // Starts the engine once, while the field is shown: the thread, the
  // field's window as owner and the graph built; the window runs the graph
  // from its message loop (at once without a window).
  void StartCapture() noexcept;

  std::u16string settingText;
  int32_t nFlagWord = 1;
  int32_t nSetting3 = 0;
  int32_t nSetting4 = 60;
  int32_t nSetting5 = 0;

 private:
  CCameraDevice device_;
};

// Installs the creator of type 24 in the control factory.
void InstallCameraKind() noexcept;
