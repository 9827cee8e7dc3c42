// Feeds arbitrary bytes to the reader of the combo box's description (the
// common part, then the combo's own part with its list and edit parts):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

constexpr uint32_t kKindWord = 4;

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CComboBox* pNewCombo() {
  IFieldWindowPart* made = nullptr;
  if (CComboBox::CreateComboBox(&made) < 0 || !made) std::abort();
  return static_cast<CComboBox*>(made);
}

// The description as written, without its kind word.
std::vector<uint8_t> Written(CComboBox* combo) {
  CBinaryStream out;
  if (!combo->bWriteDescription(out) || out.nSize() < kKindWord) std::abort();
  return std::vector<uint8_t>(out.pData() + kKindWord, out.pData() + out.nSize());
}

bool bLoad(CComboBox* combo, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  combo->ReadDescription(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  (void)started;
  CComboBox* combo = pNewCombo();
  if (bLoad(combo, data, size)) {
    const std::vector<uint8_t> once = Written(combo);
    CComboBox* again = pNewCombo();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  combo->nReleaseReference();
  return 0;
}
