#include "controls/lists/tabs/PaneDispatch.h"

#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/objectmodel/fields/Field.h"

uint32_t CPaneDispatch::nAddReference() noexcept { return pane_->nAddCountedReference(); }
uint32_t CPaneDispatch::nReleaseReference() noexcept { return pane_->nReleaseReference(); }
ILanguageObject* CPaneDispatch::pObject() noexcept { return pane_; }

platform::ui::Hwnd CPaneDispatch::hGetPaneWindow() noexcept { return pane_->hGetPaneWindow(); }

uint32_t CPaneDispatch::nFieldCount() noexcept { return pane_->nCount(); }
CField* CPaneDispatch::pFieldAt(uint32_t position) noexcept { return pane_->pFieldAt(position); }

CField* CPaneDispatch::pFieldByName(const char16_t* name) noexcept {
  return name && *name ? pane_->pFindField(name) : nullptr;
}

uint32_t CPaneDispatch::nCountFields() noexcept { return pane_->nCountVisible(); }
ILanguageObject* CPaneDispatch::pFieldAtIndex(uint32_t index) noexcept { return pane_->pFieldAtIndex(index); }

bool CPaneDispatch::bAddField(CField* field) noexcept {
  auto* page = dynamic_cast<CTabPane*>(pane_);
  return page && field && page->bAddFieldAtRunTime(field);
}
