#include "vm/builtins/tables/MachineElements.h"

#include "vm/startup/components/VmExports.h"
#include "vm/types/dictionary/ComponentRecord.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

// The machine as a component record: its element tables come from its own
// InfoComposante.
class CMachineRecord final : public IComponentRecord {
 public:
  int32_t nComponentNumber() noexcept override { return 0; }
  InfoComposanteFn pInfoComposante() noexcept override { return &InfoComposante; }
  ExecutionFn pExecution() noexcept override { return nullptr; }
};

}  // namespace

bool bRegisterMachineElements(CLanguageDictionary& dictionary) noexcept {
  try {
    static CMachineRecord record;
    CComponentElements* table = dictionary.pComponentElements(0);
    if (table && table->bElementsRegistered) return true;
    if (!table && !dictionary.bRegisterComponent(record, true, nullptr)) return false;
    if (!dictionary.bRegisterComponentElements(0)) return false;
    dictionary.SortNameTables();
    return true;
  } catch (...) {
    return false;
  }
}
