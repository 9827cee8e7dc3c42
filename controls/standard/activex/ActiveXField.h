#pragma once
// CActiveXField: the field of control type 17 that hosts a control named by
// its programmatic identifier or class id text. The hosting component is
// not part of this system: the field keeps its record (the control's name
// and persisted state) and writes it back unchanged, and hosts no control.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/standard/interactive/InteractiveField.h"

class CActiveXField : public CInteractiveField {
 public:
  static constexpr uint32_t kControlType = control_types::kHost;
  static constexpr int32_t kWrittenVersion = 3, kOldestVersion = 2, kNewestVersion = 103;
  static constexpr uint32_t kKindNameMessage = 7367;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  MadeAppearance CreateAppearance() noexcept override;
  bool WriteKindDescription(CBinaryStream& stream) noexcept override;
  void ReadKindDescription(CBinaryStream& stream) noexcept override;
  std::u16string KindText() noexcept override { return controlName; }
  void SetKindText(const std::u16string& text) noexcept override { controlName = text; }

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;

  // The control's persisted state as the description holds it.
  const std::vector<uint8_t>& PersistedState() const noexcept { return persistedState_; }
  void SetPersistedState(std::vector<uint8_t> state) noexcept { persistedState_ = std::move(state); }

  std::u16string controlName;

 private:
  std::vector<uint8_t> persistedState_;
};

// Installs the creator of type 17 in the control factory.
void InstallActiveXKind() noexcept;
