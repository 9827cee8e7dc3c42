#pragma once
// The machine's element dictionary as the compiler reads it: what a name
// of the language denotes (a function, a constant, a built-in variable,
// the first word of composite names), looked up ignoring case and accents
// through the operation table the machine hands with each request.
#include <cstdint>

class IDictionaryElements;
struct SElementRecord;
struct SOverloadEntry;

// Prefix bits of a name: it begins composite names of that family.
enum : uint32_t {
  kPrefixOfFunctions = 0x1,
  kPrefixOfConstants = 0x2,
  kPrefixOfVariables = 0x4,
};

// Every meaning of one name (null where the name has none).
struct CElementMeanings {
  uint32_t flags = 0;
  const SElementRecord* function = nullptr;
  const SElementRecord* constant = nullptr;
  const SElementRecord* variable = nullptr;
  bool bAny() const noexcept { return flags || function || constant || variable; }
};

class CElementDictionary {
 public:
  explicit CElementDictionary(IDictionaryElements* elements) noexcept : m_elements(elements) {}

  // Entry by name (a composite name is looked up whole, dots included);
  // false when the name means nothing.
  bool bFindEntry(const char16_t* name, CElementMeanings* out) const noexcept;
  // The name of a component's function in a language column ("" when the
  // dictionary has none).
  const char16_t* pszFunctionName(uint32_t component, uint32_t index, int32_t column) const noexcept;
  // The name under which a type of that name (a type a component or the
  // machine publishes) is registered; null when no type bears the name.
  const char16_t* pszTypeName(const char16_t* name) const noexcept;
  // True when the registered name is one of the names (in any language
  // column) of the type that the component publishes at that index.
  bool bIsComponentType(const char16_t* registered, uint32_t component, uint32_t index) const noexcept;

 private:
  IDictionaryElements* m_elements;
};

// The parts of a function record: component, element index, its overloads.
struct CFunctionParts {
  uint32_t component = 0;
  uint32_t index = 0;
  uint32_t overloadCount = 0;
  const SOverloadEntry* overloads = nullptr;
};
CFunctionParts FunctionParts(const SElementRecord& record) noexcept;

// One overload's signature: its result code, its parameter codes and
// whether it takes further arguments.
struct COverloadShape {
  uint32_t result = 0;
  const uint32_t* parameters = nullptr;
  uint32_t parameterCount = 0;
  bool openList = false;
};
COverloadShape OverloadShape(const SOverloadEntry& entry) noexcept;
// The first syntax of the function that takes no parameter (a name written
// without arguments calls it); -1 when every syntax needs arguments.
int32_t nOverloadWithoutParameters(const SElementRecord& record) noexcept;
