#pragma once
// A language procedure run as an event procedure: when its message reaches
// a field, the procedure runs in the code context it was registered from,
// on the field's object, with the message, wParam and lParam as its three
// parameters. A value it returns is the message's result and handles it.
#include <atomic>
#include <cstdint>

#include "controls/objectmodel/fields/EventProcedures.h"

class CLanguageEventProcedure final : public IEventProcedure {
 public:
  // Holds a reference on the context; the numbers are the procedure's, as
  // the context finds it by name. One reference for the caller.
  CLanguageEventProcedure(void* context, const uint32_t numbers[3]) noexcept;
  void AddReference() noexcept override;
  void Release() noexcept override;
  bool bRun(CField& field, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result) noexcept override;
  void* pCodeContext() const noexcept override { return context_; }

 private:
  ~CLanguageEventProcedure();
  std::atomic<int32_t> references_{1};
  void* context_;
  uint32_t numbers_[3];
};
