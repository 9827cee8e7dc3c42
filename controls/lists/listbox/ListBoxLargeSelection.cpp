// Many rows of a data file selected at once: the user is asked first, and
// the wait cursor shows while they are selected.
#include "common/heapstrings/HeapString.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/FieldCodeContext.h"
#include "controls/objectmodel/text/HeapStringExtras.h"
#include "controls/windows/modal/Waits.h"
#include "platform/controls/Dialog.h"

namespace {

// Rows a browsing list selects without asking.
constexpr int32_t kMostRowsWithoutAsking = 500;

std::u16string LargeSelectionQuestion(int32_t rows) {
  char16_t* text = nullptr;
  char16_t* question = nullptr;
  std::u16string asked;
  if (bLoadComponentString(kMessageLargeSelection, &text) && HStrFormatMessage(&question, text, rows) && question)
    asked = question;
  HStrFree(&text);
  HStrFree(&question);
  return asked;
}

}  // namespace

bool CListBox::bConfirmLargeSelection(int32_t rows) noexcept {
  if (!bBrowsing() || rows <= kMostRowsWithoutAsking) return true;
  // A window that cannot ask lets the user's gesture go on.
  const int32_t answer = nAskFieldQuestion(this, LargeSelectionQuestion(rows));
  return answer <= 0 || answer == platform::ui::IDYES;
}

void CListBox::SelectRangeWaiting(int32_t anchor, int32_t target, int32_t counted) noexcept {
  const bool waits = bBrowsing() && counted > kMostRowsWithoutAsking;
  if (waits) SetHourglass(true);
  SelectRange(anchor, target);
  if (waits) SetHourglass(false);
}
