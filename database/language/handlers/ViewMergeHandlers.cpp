#include "database/language/handlers/ViewMergeHandlers.h"

#include <optional>

#include "database/language/HandlerCall.h"

namespace database_handlers {

namespace {

// The overloads of the numbered views that merge (three numbers and an
// item or not) follow the six that make a view of a file.
constexpr uint32_t kFirstMergeSyntax = 6;

// A text argument that may be absent (null).
struct SGivenText {
  explicit SGivenText(const char16_t* given) {
    if (given) text = given;
  }
  const std::u16string* pGet() const noexcept { return text ? &*text : nullptr; }
  std::optional<std::u16string> text;
};

int32_t IntegerAt(const SArguments& args, size_t i) noexcept {
  return i < args.integers.size() ? args.integers[i] : 0;
}

}  // namespace

// (file [, items [, sort items [, selection [, options [, records per
// block]]]]]) or (first number, second number, operation [, item]).
void NumberedView(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool merging = r && r->nSyntax >= kFirstMergeSyntax;
  int32_t number = 0;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    if (merging) {
      const SGivenText item(args.item);
      return context.MergeNumberedViews(&number, IntegerAt(args, 0), IntegerAt(args, 1),
                                        uint32_t(IntegerAt(args, 2)), item.pGet());
    }
    const SGivenText items(TextAt(args, 0)), selection(TextAt(args, 2));
    return context.CreateNumberedView(&number, TextOf(args.file), items.pGet(), selection.pGet(),
                                      uint32_t(IntegerAt(args, 0)), uint32_t(IntegerAt(args, 1)));
  });
  call.ReturnInt(number);
}

// (new view, first view, second view, operation, first item [, second item
// [, options [, records per block]]]).
void MergeViews(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    const SGivenText first(TextAt(args, 0)), second(TextAt(args, 1));
    return context.MergeViews(TextOf(args.file), TextOf(args.secondFile), TextOf(args.thirdFile),
                              uint32_t(IntegerAt(args, 0)), first.pGet(), second.pGet(),
                              uint32_t(IntegerAt(args, 1)), args.positionGiven ? uint32_t(args.position) : 0);
  });
}

}  // namespace database_handlers
