// The language functions that write texts of the caption markup: a
// literal block, shown as it stands.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/MarkupLiteral.h"

namespace {

void pszMarkupLiteral(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    call.ReturnText(MarkupLiteral(call.pszText(0)));
  } catch (...) {
  }
}

constexpr uint32_t kLiteral[] = {kSigTextResult, kSigText, 0};
constexpr ControlsSyntaxRow kLiterals[] = {{pszMarkupLiteral, kLiteral}};

constexpr ControlsFunctionRow kRows[] = {
    {168, u"BaliseLitterale", u"MarkupLiteral", kLiterals},
};

}  // namespace

std::span<const ControlsFunctionRow> MarkupFunctionRows() noexcept { return kRows; }
