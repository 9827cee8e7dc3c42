// 1,000 keys typed into an edit field whose mask checks every key (a
// regular-expression mask of digits), beside the same keys typed into the
// bare platform edit control; both on the headless display, through the
// same input road.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/Edit.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;

// Both the final length checks and the item counts rest on this number, so the reported rate is
// keys per second.
constexpr int kKeys = 1000;

const std::u16string& Keys() {
  static const std::u16string keys = [] {
    std::u16string text;
    // The digits 0 to 9 repeated 100 times; all of them fit the mask [0-9]*, so the field has no
    // reason to refuse a key.
    for (int n = 0; n < kKeys; ++n) text.push_back(char16_t(u'0' + n % 10));
    return text;
  }();
  return keys;
}

// A top-level window of the library, made once.
CWindow* TheWindow() {
  // Both benchmarks put their control into this one window, so each has to take its own away
  // before it ends.
  static CWindow* window = [] {
    // The display is started first; the || leaves the library unstarted when that fails, and the
    // program stops.
    if (!platform::display::StartDisplay(platform::display::BackendKind::kHeadless) ||
        nStartControlsLibrary(reinterpret_cast<void*>(0x7707)) != 1)
      std::abort();
    IFieldWindowPart* made = nullptr;
    if (nCreateObjectOfType(CWindow::kControlType, &made) != 0) std::abort();
    // The downcast relies on the object having been asked for by CWindow's own type number just
    // above.
    auto* made_window = static_cast<CWindow*>(pFieldOfInterface(made));
    made_window->nDescWidth = made_window->nWidth = 400;
    made_window->nDescHeight = made_window->nHeight = 100;
    made_window->nCreateWindow(u"", ui::WS_POPUP | ui::WS_VISIBLE, 0, 0, 400, 100, 0, 0, ControlsModuleHandle());
    if (!made_window->hWnd()) std::abort();
    return made_window;
  }();
  return window;
}

void BM_MaskedEditField(benchmark::State& state) {
  CWindow* window = TheWindow();
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(CEdit::kControlType, &made) != 0) std::abort();
  auto* edit = static_cast<CEdit*>(pFieldOfInterface(made));
  edit->nDescWidth = 380, edit->nDescHeight = 24;
  window->AddField(edit);
  if (!edit->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr)) std::abort();
  CTypedValue mask;
  mask.SetString(u"regexp:[0-9]*");
  edit->SetProperty16(&mask);
  // TypeText is given no window, so the focus decides where the keys arrive.
  ui::SetFocus(edit->hWnd());
  for (auto _ : state) {
    // Emptied before each pass; otherwise the text would grow by 1,000 digits a pass and the
    // length check would fail.
    edit->SetControlText(u"", true);
    ui::TypeText(Keys().c_str());
    // Draining the queue inside the loop puts the handling of the keys into the time, not just
    // their posting.
    ui::RunUntilIdle();
  }
  if (edit->GetControlText(0).size() != size_t(kKeys)) state.SkipWithError("the keys did not all reach the field");
  state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
  // Takes the field off the shared window before another benchmark uses it.
  window->ClearFields();
}
BENCHMARK(BM_MaskedEditField)->Unit(benchmark::kMillisecond);

void BM_PlatformEditControl(benchmark::State& state) {
  CWindow* window = TheWindow();
  // Without ES_AUTOHSCROLL a Win32 edit control stops taking text at its width, and 1,000 digits
  // are far wider than 380 pixels.
  ui::Hwnd edit = ui::CreateWindow(0, u"EDIT", u"", ui::WS_CHILD | ui::WS_VISIBLE | ui::ES_AUTOHSCROLL, 10, 10, 380, 24,
                                   window->hWnd(), 0, ControlsModuleHandle(), nullptr);
  if (!edit) std::abort();
  ui::SetFocus(edit);
  for (auto _ : state) {
    ui::SetWindowText(edit, u"");
    ui::TypeText(Keys().c_str());
    ui::RunUntilIdle();
  }
  if (ui::WindowTextOf(edit).size() != size_t(kKeys)) state.SkipWithError("the keys did not all reach the control");
  state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
  // The control alone is destroyed; its parent stays for later calls.
  ui::DestroyWindow(edit);
}
BENCHMARK(BM_PlatformEditControl)->Unit(benchmark::kMillisecond);

}  // namespace
