#pragma once
// The 32 debugger link slots of the virtual machine, each showing a current
// code module and a position in it. A module that dies is forgotten by
// every link that shows it.
#include <cstdint>

class CCodeModule;

constexpr uint32_t kDebuggerLinkCount = 32;

struct SDebuggerLinkView {
  CCodeModule* pModule = nullptr;
  int32_t nPosition = -1;
};

// The view of a slot (null outside 0-31).
SDebuggerLinkView* pDebuggerLinkView(uint32_t nSlot) noexcept;
// Every link showing the module: module none, position -1.
void ForgetCodeModule(const CCodeModule* pModule) noexcept;
