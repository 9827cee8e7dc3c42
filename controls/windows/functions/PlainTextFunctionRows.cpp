// The language function that gives the plain text of a rich text.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/text/RtfPlainText.h"
#include "controls/windows/functions/FunctionCall.h"

namespace {

void vPlainText(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  // The conversion builds a string and may throw; the exception ends here instead of leaving the
  // handler.
  try {
    const char16_t* text = call.pszText(0);
    // A null text gives an empty result and never reaches PlainTextFromRtf.
    call.ReturnText(text ? PlainTextFromRtf(text) : std::u16string());
  } catch (...) {
  }
}

constexpr uint32_t kOfText[] = {kSigTextResult, kSigText, 0};
// There is a single form, so the handler reads its one argument without asking for the syntax.
constexpr ControlsSyntaxRow kPlainTexts[] = {{vPlainText, kOfText}};

constexpr ControlsFunctionRow kRows[] = {
    {180, u"TexteBrut", u"PlainText", kPlainTexts},
};

}  // namespace

std::span<const ControlsFunctionRow> PlainTextFunctionRows() noexcept { return kRows; }
