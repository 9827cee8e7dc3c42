#pragma once
// The focus change protocol between fields: the field being left may
// refuse, the field being entered may refuse, a move made meanwhile by
// either field's code is noticed, and the target window finally gets the
// keyboard focus. The pending focus request is what the language's code
// asked for during a field's events.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;

// The kind of request the window gives once the running code has ended.
constexpr int32_t kFocusRequestLater = 2;

struct FocusRequest {
  CField* object = nullptr;
  int32_t kind = 0;
};

bool bChangeFocus(CField* target, int32_t reason, platform::ui::Hwnd targetWindow, CField* leaving,
                  CField* initiating) noexcept;
// Moves the pending request out (kind 0 when there is none).
void TakePendingFocusRequest(FocusRequest* out) noexcept;
void PutPendingFocusRequest(const FocusRequest& request) noexcept;
bool bHasPendingFocusRequest() noexcept;
// A request made by the language's code (its focus function).
void RequestFocus(CField* object, int32_t kind) noexcept;
// Moves the focus to the field as the language's code asks: a table's
// cell through its table, which edits the cell's column.
void GiveRequestedFocus(CField& field) noexcept;
// The field whose leave handler accepted during the move in progress.
CField* pFieldBeingLeft() noexcept;
