#include "sql/parser/SqlLexer.h"

#include <new>

int CSqlLexer::LexerInput(char* buffer, int size) {
  if (size <= 0 || !m_input || !m_input->next || m_input->end - m_input->next <= 1) return 0;
  *buffer = *m_input->next++;
  return 1;
}

void CSqlLexer::LexerError(const char*) { throw std::bad_alloc(); }
