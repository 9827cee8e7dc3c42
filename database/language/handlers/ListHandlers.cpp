#include "database/language/handlers/ListHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

// The files of the current analysis, or of an analysis file (with its
// password or none), one line each; options 0x100 when none.
void ListFiles(CElementCallRecord* r, CComponentBase* c, void** a) {
  constexpr uint32_t kDefaultOptions = 0x100;
  CCall call(r, c, a);
  std::u16string text;
  // A null password (the second argument) is none.
  const bool nullPassword = call.bArgumentNull(2);
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const uint32_t options = args.integers.empty() ? kDefaultOptions : uint32_t(args.integers.front());
    if (args.texts.empty()) return context.ListFiles(&text, options);
    const char16_t* password = nullPassword ? nullptr : TextAt(args, 1);
    return context.ListFilesOfAnalysis(&text, TextOf(TextAt(args, 0)), TextOf(password), options);
  });
  call.ReturnText(text);
}

// The current record of a file or the values of a record variable as one
// text: the items and the array elements parted by the separators given
// (tabs when none); the text is wide, as for every call of a program.
void RecordValue(CElementCallRecord* r, CComponentBase* c, void** a) {
  constexpr uint32_t kWideText = 0x1;
  CCall call(r, c, a);
  CTypedValue value;
  const SArguments& args = call.Arguments();
  const uint32_t flags = (args.integers.empty() ? 0 : uint32_t(args.integers.front())) | kWideText;
  const std::u16string items = TextOf(TextAt(args, 0)), elements = TextOf(TextAt(args, 1));
  if (!args.records.empty()) {
    std::u16string text;
    if (bRecordVariableCall(call, [&](CDatabaseContext& context, const SArguments& given) {
          return context.GetRecordValueOfVariable(&text, *given.records.front(), items, elements, flags);
        })) {
      value.SetString(text.c_str());
    }
    return call.ReturnValue(value);
  }
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& given) {
    return context.GetRecordValue(&value, TextOf(given.file), items, elements, flags);
  });
  call.ReturnValue(value);
}

}  // namespace database_handlers
