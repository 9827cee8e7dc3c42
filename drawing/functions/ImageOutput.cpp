/*
 * Opens either a memory block or a new file and hands both out as one IXStream, so a save writes
 * without knowing which it has. bOpen must come first, since its choice decides what pStream and
 * Bytes answer.
 */
#include "drawing/functions/ImageOutput.h"

#include <new>

#include "drawing/component/DrawingLibrary.h"

bool ImageOutput::bOpen(std::u16string_view name, int32_t format) noexcept {
  m_inMemory = bIsMemoryOutput(name);
  if (m_inMemory) return m_memory.bOpen(u"", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr);
  // Building the path may throw, and an exception leaving a noexcept function would end the
  // program.
  try {
    const std::u16string path = ImageOutputName(name, format);
    return m_file.bOpen(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

IXStream* ImageOutput::pStream() noexcept {
  if (m_inMemory) return &m_memory;
  return &m_file;
}

std::string ImageOutput::Bytes() noexcept {
  if (!m_inMemory || !m_memory.pBlock()) return {};
  try {
    return std::string(reinterpret_cast<const char*>(m_memory.pBlock()), size_t(m_memory.nGetLength()));
  } catch (const std::bad_alloc&) {
    return {};
  }
}
