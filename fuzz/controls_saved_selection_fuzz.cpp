// Feeds arbitrary text to the list box's saved multiple selection (a value
// that comes back from the registry or the persistence store): only rows
// of the list may be selected, and the selection saved again restores to
// the same rows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

constexpr int kRows = 64;

CListBox* pNewList() {
  IFieldWindowPart* made = nullptr;
  if (CListBox::nCreate(&made) < 0 || !made) std::abort();
  auto* list = static_cast<CListBox*>(made);
  list->multipleSelection = 1;
  for (int row = 0; row < kRows; ++row) list->nAddRowText(u"Row");
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7704)) == 1; }();
  (void)started;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | (data[i + 1] << 8));
  CListBox* list = pNewList();
  CTypedValue value;
  value.SetString(text.c_str());
  list->SetSavedValue(value);
  for (int32_t row : list->SelectedRows())
    if (row < 0 || row >= kRows) std::abort();
  CTypedValue saved;
  list->GetSavedValue(&saved);
  CListBox* again = pNewList();
  again->SetSavedValue(saved);
  if (again->SelectedRows() != list->SelectedRows()) std::abort();
  again->nReleaseReference();
  list->nReleaseReference();
  return 0;
}
