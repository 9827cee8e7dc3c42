#include "database/context/ContextRecordVariableOperations.h"

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/context/RecordObject.h"

namespace {

using namespace operationwords;

// The lookup of the machine: the variable it holds, whatever the name.
class CHeldRecord final : public IRecordLookup {
 public:
  explicit CHeldRecord(CRecordObject* record) noexcept : m_record(record) {}
  CRecordObject* pFindRecordObject(const std::u16string&) override {
    if (m_record) m_record->AddRef();
    return m_record;
  }

 private:
  CRecordObject* m_record;
};

CRecordObject* pRecordOf(Words object) noexcept {
  return static_cast<CRecordObject*>(reinterpret_cast<IValueInterface*>(object));
}

template <bool (CDatabaseContext::*Transfer)(const std::u16string&, IRecordLookup*, CXError*) noexcept>
Words TransferRecord(IDatabaseContextFace* self, Words name, Words object, Words error, Words, Words, Words) {
  CHeldRecord lookup(pRecordOf(object));
  return (Context(self).*Transfer)(Text(name), &lookup, reinterpret_cast<CXError*>(error)) ? 1 : 0;
}

constexpr ContextOperation CopyRecordFromSource = TransferRecord<&CDatabaseContext::bAssignVariableFromSource>;
constexpr ContextOperation CopyRecordToSource = TransferRecord<&CDatabaseContext::bStoreVariableIntoSource>;

}  // namespace

void InstallRecordVariableOperations(ContextOperation* table) noexcept {
  table[kOpCopyRecordFromSource] = CopyRecordFromSource;
  table[kOpCopyRecordToSource] = CopyRecordToSource;
}
