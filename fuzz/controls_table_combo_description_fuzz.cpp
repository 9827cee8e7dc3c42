// Feeds arbitrary bytes to the reader of the table combo box's description
// (the combo's part with a table as its drop-down, then its own items) and,
// as a copy of a plain combo box, to its combo operations object: nothing
// read may crash or leak, and a description that loads writes back into
// bytes that load again and write the same.
#include <vector>

#include "controls/lists/combo/table/ComboLanguageObject.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  using namespace fielddescription;
  RoundTrip<CComboVariant70>(CComboVariant70::nCreate, data, size);
  CComboVariant70* copy = pNewField<CComboVariant70>(CComboVariant70::nCreate);
  if (CComboLanguageObject* object = copy->pComboLanguageObject())
    object->ReadComboDescription(std::vector<uint8_t>(data, data + size));
  bTakePendingError();
  copy->nReleaseReference();
  return 0;
}
