// The query variables (53 to 60, 65 to 69, 95) and two groups of texts
// (61 to 63 and 97, 72 to 76) of the context back to their starting
// values.
#include "database/context/ContextDefaultsOperations.h"

#include <initializer_list>

#include "database/context/ContextVariables.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// Runs the work on the context's variables inside a framed call and turns the result into the
// table's words, 1 for success and 0 for failure.
template <class Work>
Words ResetVariables(IDatabaseContextFace* self, Work&& work) {
  CDatabaseContext& context = Context(self);
  return context.bRunFramed({}, [&] {
    work(context.Variables());
    return true;
  }) ? 1 : 0;
}

void EmptyAll(CContextVariables& variables, std::initializer_list<uint32_t> numbers) {
  for (uint32_t number : numbers) variables.Empty(number);
}

Words ResetQueryDefaults(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return ResetVariables(self, [](CContextVariables& variables) {
    // 65 is missing from the list because it starts at 1 and not empty; it is set on its own
    // below.
    EmptyAll(variables, {53, 54, 55, 56, 57, 58, 59, 60, 66, 67, 68, 69, 95});
    variables.Word(65) = 1;
  });
}
Words ResetStrings4(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  // 97 lies apart from 61 to 63 but is reset with them.
  return ResetVariables(self, [](CContextVariables& variables) { EmptyAll(variables, {61, 62, 63, 97}); });
}
Words ResetStrings5(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return ResetVariables(self, [](CContextVariables& variables) { EmptyAll(variables, {72, 73, 74, 75, 76}); });
}

}  // namespace

// The table must reach at least position 456, as nothing here checks its size. Positions other
// than these three are left as they are.
void InstallDefaultsOperations(ContextOperation* table) noexcept {
  table[418] = ResetQueryDefaults;
  table[419] = ResetStrings4;
  table[456] = ResetStrings5;
}
