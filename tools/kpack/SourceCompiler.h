#pragma once
// Kelscript source elements compiled for a program: the machine library of
// the framework folder is loaded with a component manager, and each source
// text goes to the run-time compiler component through the machine's own
// compiler link, as a running application's code does. What comes back is
// the code module the machine loads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kpack {

// A compile error: where it stands in the source and what it says.
struct SourceError {
  uint32_t line = 0;
  uint32_t column = 0;
  std::string message;
};

class CSourceCompiler {
 public:
  // The framework folder holds kp200vm.so and kp200cpl.so.
  explicit CSourceCompiler(std::string frameworkFolder);
  ~CSourceCompiler();
  CSourceCompiler(const CSourceCompiler&) = delete;
  CSourceCompiler& operator=(const CSourceCompiler&) = delete;

  // False with a message when the machine or its compiler cannot be loaded.
  bool bStart(std::string* error);
  // The module compiled from the UTF-8 source as the named element's code;
  // false with the error (line and column 0 when the compiler gave none).
  // The project's own code (projectCode) is compiled before the elements
  // that use its globals: the compiler keeps their declared types for them,
  // as it keeps each element's own for its later compilations.
  bool bCompile(const std::string& elementName, const std::string& source, std::vector<uint8_t>* module,
                SourceError* error, bool projectCode = false);

 private:
  struct Machine;
  std::string m_folder;
  std::unique_ptr<Machine> m_machine;
};

// Splits a compiler message ending with "(line,column)" into its parts.
SourceError SplitCompileMessage(const std::string& message);

}  // namespace kpack
