#include "controls/objectmodel/component/FunctionTable.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "common/component/ObjGate.h"
#include "controls/windows/boxes/BoxElements.h"
#include "controls/windows/elements/OpenElements.h"

namespace {

// Type codes of the signatures.
constexpr uint32_t kAnyValue = 31;
constexpr uint32_t kText = 122;

// The window's name, then its parameters (any number, handed to its code).
constexpr uint32_t kOpenSignature[] = {kAnyValue, kText, 0};
constexpr ControlsElementRow kOpenRows[] = {
    {kElementOpenFirstWindow, OpenFirstWindowHandler, kOpenSignature, 1 | kSyntaxOpenList, kRecordWithoutLock},
    {kElementOpenWindow, OpenWindowHandler, kOpenSignature, 1 | kSyntaxOpenList, kRecordWithoutLock},
};

// Each group lists its rows by element, the syntaxes of one element next
// to each other.
std::vector<std::span<const ControlsElementRow>> RowGroups() {
  return {kOpenRows, BoxElementRows()};
}

struct Tables {
  std::vector<ControlsSyntax> syntaxes;
  std::vector<ControlsElementRecord> functions;
  uint32_t count = 0;

  Tables() {
    const auto groups = RowGroups();
    size_t rows = 0;
    for (const auto& group : groups) {
      rows += group.size();
      for (const ControlsElementRow& row : group) count = std::max(count, row.number + 1);
    }
    syntaxes.resize(rows);
    functions.resize(count);
    for (uint32_t number = 0; number < count; ++number) {
      functions[number].id = kControlsComponent << 16 | number;
      functions[number].name = number + 1;
    }
    size_t next = 0;
    for (const auto& group : groups)
      for (const ControlsElementRow& row : group) {
        ControlsSyntax& syntax = syntaxes[next++];
        syntax.handler = reinterpret_cast<uintptr_t>(row.handler);
        syntax.signature = reinterpret_cast<uintptr_t>(row.signature);
        syntax.flags = row.syntaxFlags;
        ControlsElementRecord& record = functions[row.number];
        if (!record.word28) {
          record.flags = row.recordFlags;
          record.word20 = 1;
          record.word28 = reinterpret_cast<uintptr_t>(&syntax);
        }
        record.id += 1u << 24;
      }
  }
};

const Tables* pTables() noexcept {
  static const std::unique_ptr<Tables> tables = []() noexcept -> std::unique_ptr<Tables> {
    try {
      return std::make_unique<Tables>();
    } catch (...) {
      return nullptr;
    }
  }();
  return tables.get();
}

}  // namespace

const ControlsElementRecord* ControlsFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

uint32_t nControlsFunctionCount() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->count : 0;
}
