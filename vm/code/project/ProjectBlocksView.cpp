#include "vm/code/project/ProjectBlocksView.h"

#include "vm/code/project/ProjectDescription.h"

SProjectBlock CProjectBlocksView::Element(uint32_t n) noexcept {
  const std::vector<uint8_t>* buffer = m_description.pBufferByKind(n);
  if (!buffer || buffer->empty()) return {nullptr, 0};
  return {buffer->data(), uint32_t(buffer->size())};
}
