// Feeds arbitrary text to the reader of a table's saved position and
// selection, on a table of a few rows: nothing read may crash or leak, a
// text it accepts leaves the current row and the selection among the
// rows, and a refused text leaves them as they were.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/table/Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  IFieldWindowPart* made = nullptr;
  if (CTable::nCreate(&made) < 0 || !made) std::abort();
  auto* table = static_cast<CTable*>(made);
  table->multipleSelection = size > 0 && (data[0] & 1);
  for (const char16_t* row : {u"A\t1", u"B\t2", u"C\t3", u"D\t4"}) table->nAddRowFromText(row);
  table->SetCurrentAndSelect(1);
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  CXError* error = pNewControlsError();
  if (!error) std::abort();
  const bool applied = table->bApplyPositionText(text, error);
  if (applied != (error->nCode == 0)) std::abort();
  if (!applied && (table->nCaretRow() != 1 || table->SelectedRows().size() != 1)) std::abort();
  if (table->nCaretRow() >= table->nGetRowCount()) std::abort();
  for (int32_t row : table->SelectedRows())
    if (row < 0 || row >= table->nGetRowCount()) std::abort();
  error->Release();
  table->nReleaseReference();
  return 0;
}
