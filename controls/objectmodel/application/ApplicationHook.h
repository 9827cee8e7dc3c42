#pragma once
// The application's hook object: a plain language object the application
// makes with itself. Its companion is the window part the virtual machine
// takes from the application (companion operation 8) and gives back at the
// end of the run.
#include "controls/objectmodel/language/LanguageObject.h"

class CApplicationHook final : public CLanguageObject {
 public:
  // It is no control of the factory's table.
  static constexpr uint32_t kNoControlType = 0xFFFFFFFF;

  uint32_t nGetControlType() noexcept override { return kNoControlType; }
  uint32_t nTypeNameMessage() noexcept override;

 private:
  ~CApplicationHook() override = default;
};
