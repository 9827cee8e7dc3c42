#pragma once
// The words of a text handed one by one to a procedure of the application.
#include <cstdint>
#include <string>

#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/text/TextCharacters.h"

class CComponentBase;
class CXError;

// Calls the named procedure with each word as a 16-bit string, its only
// argument; a failing call (its error kept in the error object) or one
// after which the context stopped ends the walk.
class WordProcedureCaller final : public IWordReceiver {
 public:
  WordProcedureCaller(CExecContext* pContext, std::u16string procedure, CXError* pError) noexcept
      : m_pContext(pContext), m_procedure(std::move(procedure)), m_pError(pError) {}
  bool bWord(const char16_t* word, uint32_t length) noexcept override;

 private:
  CExecContext* m_pContext;
  std::u16string m_procedure;
  CXError* m_pError;
};

// The language function (text, procedure name): the procedure, which must
// accept one argument, is called for each word of the text in order.
void CallProcedureForEachWord(SBuiltinCall* call, CComponentBase* library, void** arguments);
