// The combo's popup-window mode: the application window the description
// names opens in place of the drop-down list, with the combo's value as
// its parameter, and the value it returns selects the row holding it.
#include "common/errors/CXError.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/events/EventCode.h"

void CComboBox::OpenPopupWindow(CXError* error) noexcept {
  void* context = pCodeContextOf(this);
  nAddReference();
  CXError failure;
  CTypedValue value, returned;
  GetValue(&value);
  const bool opened =
      context && bOpenPopupForField(context, pszPopupWindow.c_str(), *this, value, &returned, &failure);
  // Without a code context nothing opened: the drop-down counts as closed.
  if (bDroppedDownFlag) bCloseDropDown(kCloseByPopup);
  if (!opened && failure.bIsError()) {
    if (error) error->CopyFrom(failure);
    else ReportError(&failure);
  }
  if (opened && bHasLiveWindow() && bSelectRowByValue(returned)) OnRowChosen(pList, kChosenByPopup);
  nReleaseReference();
}
