#include "controls/windows/events/WindowAttachment.h"

#include "controls/windows/events/ExecContext.h"
#include "controls/windows/window/Window.h"

void AttachWindowToCode(CWindow& window) noexcept {
  if (!window.pCodeContext) return;
  void* companion = window.pGetCompanion();  // one reference, the context takes its own
  if (!companion) return;
  exec_context::AttachWindow(window.pCodeContext, companion);
  window.nReleaseReference();
}

void DetachWindowFromCode(CWindow& window) noexcept {
  if (window.pCodeContext) exec_context::AttachWindow(window.pCodeContext, nullptr);
}
