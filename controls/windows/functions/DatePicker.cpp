#include "controls/windows/functions/DatePicker.h"

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr char16_t kSelectorName[] = u"Kelvara_CalendrierSelecteur";
constexpr int32_t kSide = 160;

template <class Kind>
Kind* pMake(uint32_t type) noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(type, &made) != 0 || !made) return nullptr;
  auto* object = dynamic_cast<Kind*>(pFieldOfInterface(made));
  if (!object) made->Release();
  return object;
}

// Twice the size on a screen of twice the usual resolution.
int32_t nSelectorSide(const CWindow* owner) noexcept {
  return owner && owner->nDpiX >= 2 * CWindow::kDefaultDpi ? 2 * kSide : kSide;
}

// The calendar fills the window and closes it with the date validated.
void PlaceCalendar(CWindow& window, CCalendar& calendar, int32_t side) noexcept {
  window.nClientWidth = window.nBaseWidth = window.nDescWidth = side;
  window.nClientHeight = window.nBaseHeight = window.nDescHeight = side;
  calendar.dateSelectorMode = 1;
  calendar.nX = calendar.nY = calendar.nBaseX = calendar.nBaseY = calendar.nDescX = calendar.nDescY = 0;
  calendar.nWidth = calendar.nBaseWidth = calendar.nDescWidth = side;
  calendar.nHeight = calendar.nBaseHeight = calendar.nDescHeight = side;
}

}  // namespace

// A fixed window with a title bar and its close box: no sizing, no
// minimise or maximise boxes.
CWindow* pCreateDateSelectorWindow() noexcept {
  auto* window = pMake<CWindow>(CWindow::kControlType);
  if (!window) return nullptr;
  window->bTitleBar = 1;
  window->bMinimizeBox = 0;
  window->bMaximizeBox = 0;
  window->bSystemMenu = 1;
  window->bResizable = 0;
  window->bStatusBar = 0;
  window->nOpenPosition = CWindow::kOwnerCentre;
  CWindow* owner = pGetCurrentWindow();
  window->pParentWindow = owner;
  window->SetName(kSelectorName);
  const uint32_t background = owner ? owner->nBackgroundColour() : kNoColour;
  if (background != kNoColour && background != kNoColourAlt) {
    CTypedValue colour;
    colour.SetInt32(int32_t(background));
    window->SetProperty21(&colour);
  }
  return window;
}

std::u16string pszPickDate(const std::u16string& initial, const std::u16string& title) noexcept {
  CWindow* window = pCreateDateSelectorWindow();
  if (!window) return {};
  auto* calendar = pMake<CCalendar>(CCalendar::kControlType);
  if (!calendar) {
    window->nReleaseReference();
    return {};
  }
  CWindow* owner = pGetCurrentWindow();
  PlaceCalendar(*window, *calendar, nSelectorSide(owner));
  if (!initial.empty()) {
    CTypedValue date;
    date.SetString(initial.c_str());
    calendar->SetProperty1(&date);
  }
  window->AddField(calendar);
  window->SetTitle(!title.empty() ? title : owner ? std::u16string(owner->pTitleText()) : std::u16string());
  std::u16string picked;
  if (window->CreateSystemWindow(true) && window->hWnd()) {
    window->RunOpening();
    window->RunModal();
    picked = TextOf(&window->vReturnValue);
  }
  window->DestroyOwnWindow();
  window->ClearFields();
  calendar->nReleaseReference();
  window->nReleaseReference();
  return picked;
}
