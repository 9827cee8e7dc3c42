#include "controls/objectmodel/component/FunctionTable.h"

#include <memory>
#include <new>
#include <vector>

#include "common/component/ObjGate.h"
#include "controls/windows/elements/OpenElements.h"

namespace {

using Handler = void (*)(void* call, CComponentBase* library, void** arguments);

// Type codes of the signatures.
constexpr uint32_t kAnyValue = 31;
constexpr uint32_t kText = 122;

constexpr uint32_t kOpenList = 0x80;
// The opening runs the window modally: the call does not hold the
// component's lock, so the window's code may call the library meanwhile.
constexpr uint32_t kWithoutLock = 0x10000;

struct Element {
  uint32_t number;
  Handler handler;
};

// The window's name, then its parameters (any number, handed to its code).
constexpr Element kElements[] = {
    {kElementOpenFirstWindow, OpenFirstWindowHandler},
    {kElementOpenWindow, OpenWindowHandler},
};
constexpr uint32_t kFunctionCount = kElementOpenWindow + 1;
constexpr uint32_t kOpenSignature[] = {kAnyValue, kText, 0};

struct Tables {
  std::vector<ControlsSyntax> syntaxes;
  std::vector<ControlsElementRecord> functions;

  Tables() : syntaxes(std::size(kElements)), functions(kFunctionCount) {
    for (uint32_t number = 0; number < kFunctionCount; ++number)
      functions[number].id = kControlsComponent << 16 | number;
    for (size_t i = 0; i < std::size(kElements); ++i) {
      ControlsSyntax& syntax = syntaxes[i];
      syntax.handler = reinterpret_cast<uintptr_t>(kElements[i].handler);
      syntax.signature = reinterpret_cast<uintptr_t>(kOpenSignature);
      syntax.flags = 1 | kOpenList;
      ControlsElementRecord& record = functions[kElements[i].number];
      record.flags = kWithoutLock;
      record.word20 = 1;
      record.id |= 1u << 24;
      record.word28 = reinterpret_cast<uintptr_t>(&syntax);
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

uint32_t nControlsFunctionCount() noexcept { return ControlsFunctionTable() ? kFunctionCount : 0; }
