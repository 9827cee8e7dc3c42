#pragma once
// What a field reaches through its code context: the context's current
// event record (the window message the running code is for, and the answer
// the code may give the window procedure) and the application's message
// box, owned by the field's window.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CField;

// The current event record of a code context: kept by the window that
// holds the context and filled before the code of a message event runs.
struct CurrentEventRecord {
  // The answer word while the code has given none.
  static constexpr uint32_t kNoAnswer = 0xE35A6BCA;
  std::u16string fieldName;
  uint32_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
  platform::ui::Hwnd window = 0;
  uint32_t answer = kNoAnswer;
  bool bAnswered() const noexcept { return answer != kNoAnswer; }
};

// The current event record of the field's code context; null without one.
CurrentEventRecord* nFieldCodeContextEvent(CField* field) noexcept;
// Fills a record for a message of the field (nothing for a null record):
// the field's window and name, the message and the answer word cleared.
void SetCurrentEventMessage(CurrentEventRecord* record, CField* field, uint32_t message, uint32_t wParam,
                            int32_t lParam) noexcept;
// An information message (icon flags 64) for the field through the
// application's message box, owned by the field's window: the button
// chosen, 0 without a code context.
int32_t ShowFieldInfo(CField* field, const std::u16string& text) noexcept;
// A yes-or-no question for the field, asked the same way: the button
// chosen, 0 without a code context, -1 when it could not be shown.
int32_t nAskFieldQuestion(CField* field, const std::u16string& text) noexcept;
