/*
 * Keeps a fixed table of link views, hands out pointers into it by slot, and resets each view that
 * shows a given module.
 */
#include "vm/code/codemodules/DebuggerLinkViews.h"

namespace {
SDebuggerLinkView g_views[kDebuggerLinkCount];
}

SDebuggerLinkView* pDebuggerLinkView(uint32_t nSlot) noexcept {
  return nSlot < kDebuggerLinkCount ? &g_views[nSlot] : nullptr;
}

void ForgetCodeModule(const CCodeModule* pModule) noexcept {
  for (SDebuggerLinkView& view : g_views) {
    if (view.pModule == pModule) {
      view.pModule = nullptr;
      view.nPosition = -1;
    }
  }
}
