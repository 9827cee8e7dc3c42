// The code generator over expressions nested as deep as the input asks:
// the first byte chooses the shape, the next two the depth, the rest the
// operators level by level. Every text ends with a module or with
// messages, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/component/CompilerInterfaces.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/service/CompileService.h"

namespace {

ICompileService* Service() {
  static ICompileService* service = [] {
    bStartCompilerLibrary();
    auto* compiler = new CCompiler;
    compiler->bPrepareMode(nullptr, nullptr, 6, nullptr);
    return static_cast<ICompileService*>(compiler->pGetInterface(5));
  }();
  return service;
}

constexpr const char16_t* kOperators[] = {u" + ", u" - ", u" * ", u" / ", u" ET ", u" OU ", u" = ", u" < ", u" + \"a\" + "};
constexpr size_t kOperatorCount = sizeof kOperators / sizeof kOperators[0];
constexpr const char16_t* kOperands[] = {u"1", u"x", u"\"t\"", u"2.5", u"Vrai", u"t[1]"};

// The nesting of the given shape and depth, its operators taken from the
// input in turn.
std::u16string Nesting(uint8_t shape, size_t depth, const uint8_t* choices, size_t count) {
  const auto op = [&](size_t level) {
    return kOperators[count ? choices[level % count] % kOperatorCount : 0];
  };
  const char16_t* operand = kOperands[(shape >> 3) % 6];
  std::u16string text;
  switch (shape % 5) {
    case 0:  // a flat chain of operations
      text = operand;
      for (size_t i = 1; i < depth; ++i) (text += op(i)) += operand;
      return text;
    case 1:  // nested parentheses
      return std::u16string(depth, u'(') + operand + std::u16string(depth, u')');
    case 2:  // each right operand parenthesised
      for (size_t i = 0; i < depth; ++i) ((text += operand) += op(i)) += u"(";
      return text + operand + std::u16string(depth, u')');
    case 3:  // a chain of negations
      for (size_t i = 0; i < depth; ++i) text += (count && choices[i % count] & 1) ? u"-" : u"PAS ";
      return text + operand;
    default:  // nested calls of a language function
      for (size_t i = 0; i < depth; ++i) text += u"Abs(";
      return text + operand + std::u16string(depth, u')');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  ICompileService* service = Service();
  if (!service) return 0;
  // Parentheses and negations up to 16,383 levels, the wider shapes up to
  // 255, so that one input stays well inside the fuzzing time limit in a
  // sanitized build (the compiler suite compiles 100,000 levels).
  const size_t raw = (size_t(data[1]) << 8) | data[2];
  const size_t depth = data[0] % 5 == 1 || data[0] % 5 == 3 ? raw / 4 : raw / 256;
  const std::u16string source = u"x est un entier = 3\r\nt est un tableau de 2 entiers\r\ny = " +
                                Nesting(data[0], depth, data + 3, size - 3) + u"\r\n";
  CompileRequest request{};
  request.size = 64;
  request.elementName = u"Element";
  request.displayName = u"";
  request.source = source.c_str();
  request.mode = kCompileDynamic;
  if (service->Compile(&request, 0) && request.result) service->FreeCompiledCode(request.result);
  service->GetErrorText();
  return 0;
}
