// Feeds arbitrary bytes to the reader of the table combo box's description
// (the combo's part with a table as its drop-down, then its own items) and,
// as a copy of a plain combo box, to its combo operations object: nothing
// read may crash or leak, and a description that loads writes back into
// bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/lists/combo/table/ComboLanguageObject.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

constexpr uint32_t kKindWord = 4;

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CComboVariant70* pNewCombo() {
  IFieldWindowPart* made = nullptr;
  if (CComboVariant70::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<CComboVariant70*>(made);
}

// The description as written, without its kind word.
std::vector<uint8_t> Written(CComboVariant70* combo) {
  CBinaryStream out;
  if (!combo->bWriteDescription(out) || out.nSize() < kKindWord) std::abort();
  return std::vector<uint8_t>(out.pData() + kKindWord, out.pData() + out.nSize());
}

bool bLoad(CComboVariant70* combo, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  combo->ReadDescription(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  CComboVariant70* combo = pNewCombo();
  if (bLoad(combo, data, size)) {
    const std::vector<uint8_t> once = Written(combo);
    CComboVariant70* again = pNewCombo();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  combo->nReleaseReference();
  CComboVariant70* copy = pNewCombo();
  if (CComboLanguageObject* object = copy->pComboLanguageObject())
    object->ReadComboDescription(std::vector<uint8_t>(data, data + size));
  bTakePendingError();
  copy->nReleaseReference();
  return 0;
}
