#include "controls/objectmodel/component/FunctionTable.h"

#include <memory>
#include <vector>

#include "common/component/ObjGate.h"
#include "controls/objectmodel/component/FunctionRows.h"

namespace {

constexpr uint32_t kOpenList = 0x80;

uint32_t nParameterCount(const uint32_t* signature) noexcept {
  uint32_t count = 0;
  while (signature[count + 1] != 0) ++count;
  return count;
}

// The rows become the records; an element's syntaxes lie side by side.
// An element given by two rows, or outside the table, is a fault of the
// rows: the table is then not made.
struct Tables {
  std::vector<ControlsSyntax> syntaxes;
  std::vector<ControlsElementRecord> functions;
  bool complete = true;

  Tables() : functions(kControlsFunctionCount) {
    size_t total = 0;
    for (ControlsFunctionTopic topic : ControlsFunctionTopics())
      for (const ControlsFunctionRow& row : topic()) total += row.syntaxes.size();
    syntaxes.reserve(total);
    for (uint32_t number = 0; number < kControlsFunctionCount; ++number)
      functions[number].id = kControlsComponent << 16 | number;
    for (ControlsFunctionTopic topic : ControlsFunctionTopics())
      for (const ControlsFunctionRow& row : topic()) Add(row);
  }

  void Add(const ControlsFunctionRow& row) {
    if (row.element >= kControlsFunctionCount || functions[row.element].word28 || row.syntaxes.empty() ||
        row.syntaxes.size() > 0xFF) {
      complete = false;
      return;
    }
    ControlsElementRecord& record = functions[row.element];
    record.word28 = reinterpret_cast<uintptr_t>(syntaxes.data() + syntaxes.size());
    for (const ControlsSyntaxRow& given : row.syntaxes) {
      ControlsSyntax& syntax = syntaxes.emplace_back();
      syntax.handler = reinterpret_cast<uintptr_t>(given.handler);
      syntax.signature = reinterpret_cast<uintptr_t>(given.signature);
      syntax.flags = nParameterCount(given.signature) | (given.open ? kOpenList : 0);
    }
    if (!row.french.empty() || !row.english.empty()) record.name = row.element + 1;
    record.flags = row.recordFlags;
    record.word20 = 1;
    record.id |= uint32_t(row.syntaxes.size()) << 24;
  }
};

const Tables* pTables() noexcept {
  static const std::unique_ptr<Tables> tables = []() noexcept -> std::unique_ptr<Tables> {
    try {
      auto made = std::make_unique<Tables>();
      return made->complete ? std::move(made) : nullptr;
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

uint32_t nControlsFunctionCount() noexcept { return ControlsFunctionTable() ? kControlsFunctionCount : 0; }
