#include "sql/parser/SqlLexer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

int CSqlLexer::LexerInput(char* buffer, int size) {
  if (size <= 0 || !m_input || !m_input->next || m_input->end - m_input->next <= 1) return 0;
  // As much as the scanner asks for: fed a byte at a time, it scans a long
  // token again from its start at every byte.
  const int n = int(std::min<ptrdiff_t>(size, m_input->end - m_input->next - 1));
  std::memcpy(buffer, m_input->next, size_t(n));
  m_input->next += n;
  return n;
}

void CSqlLexer::LexerError(const char*) { throw std::bad_alloc(); }
