#include "database/foundation/HmacDigest.h"

#include <algorithm>

#include "common/digest/Md5Digest.h"

namespace {

constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;

}  // namespace

CHmacDigest::CHmacDigest() : m_inner(new CMd5Digest), m_innerKey(64, kInnerPad), m_outerKey(64, kOuterPad) {}

CHmacDigest::~CHmacDigest() { m_inner->Release(); }

void CHmacDigest::SetKey(const uint8_t* key, uint32_t length) {
  Reset();
  std::vector<uint8_t> block(nBlockSize(), 0);
  if (length > nBlockSize()) {
    m_inner->Update(key, length);
    m_inner->Final(block.data());
  } else if (length) {
    std::copy(key, key + length, block.begin());
  }
  for (uint32_t i = 0; i < nBlockSize(); ++i) {
    m_innerKey[i] = uint8_t(block[i] ^ kInnerPad);
    m_outerKey[i] = uint8_t(block[i] ^ kOuterPad);
  }
}

void CHmacDigest::Update(const uint8_t* data, uint32_t length) {
  if (!m_started) {
    m_inner->Update(m_innerKey.data(), nBlockSize());
    m_started = true;
  }
  m_inner->Update(data, length);
}

void CHmacDigest::Final(uint8_t* out) {
  if (!m_started) Update(nullptr, 0);
  uint8_t inner[16];
  m_inner->Final(inner);
  m_inner->Update(m_outerKey.data(), nBlockSize());
  m_inner->Update(inner, sizeof inner);
  m_inner->Final(out);
  m_started = false;
}

void CHmacDigest::Reset() {
  if (m_started) m_inner->Init();
  m_started = false;
}
