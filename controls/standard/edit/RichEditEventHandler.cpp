/*
 * Answers window messages for an edit field in rich-ink mode. GetMessageHandler looks the message
 * up in a fixed table whose entries are RouteRich instances; each finds the handler object again
 * through the window's owning field and then calls one member function on it. The functions work
 * on the field behind edit_ and keep no state of their own.
 */
#include "controls/standard/edit/RichEditEventHandler.h"

#include <utility>

#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "platform/ui/Types.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kPaint = 0x000F, kEraseBackground = 0x0014;

// Runs an operation of the field's handler while it is a rich-ink one (the
// field may have left rich-ink mode since the message was routed).
template <int32_t (CRichEditEventHandler::*kOperation)(uint32_t, int32_t)>
int32_t RouteRich(CWindowObject* object, uint32_t wParam, int32_t lParam) noexcept {
  auto* edit = dynamic_cast<CEdit*>(object->pOwningField());
  auto* handler = edit ? dynamic_cast<CRichEditEventHandler*>(edit->pEventHandler()) : nullptr;
  if (!handler) return 0;
  // The field is referenced across the call because the operation may run code that gives it up;
  // nothing touches the field after the release.
  edit->nAddReference();
  const int32_t result = (handler->*kOperation)(wParam, lParam);
  edit->nReleaseReference();
  return result;
}

constexpr std::pair<uint32_t, WindowHandler> kRichHandlers[] = {
    {kPaint, RouteRich<&CRichEditEventHandler::OnPaint>},
    {kEraseBackground, RouteRich<&CRichEditEventHandler::OnEraseBackground>},
    {CRichEditEventHandler::kMsgSelectAll, RouteRich<&CRichEditEventHandler::OnSelectAll>},
};

}  // namespace

WindowHandler CRichEditEventHandler::GetMessageHandler(uint32_t message) noexcept {
  return pFindHandler(kRichHandlers, message);
}

int32_t CRichEditEventHandler::OnPaint(uint32_t wParam, int32_t lParam) noexcept {
  return DefaultProcessing(kPaint, wParam, lParam);
}

int32_t CRichEditEventHandler::OnEraseBackground(uint32_t wParam, int32_t) noexcept {
  const ui::Hdc dc = ui::Hdc(wParam);
  // wParam carries the device context. Returning 1 reports the background as erased, 0 leaves it
  // marked for erasing.
  if (!dc) return 0;
  edit_->PaintBackgroundUnder(dc, {0, 0, edit_->nClientWidth, edit_->nClientHeight});
  return 1;
}

int32_t CRichEditEventHandler::OnSelectAll(uint32_t, int32_t) noexcept {
  // Start 0 with end -1 means the whole text, as in EM_SETSEL.
  if (INativeEdit* native = edit_->pGetControlInterface()) native->SetSelection(0, -1, true);
  return 0;
}
