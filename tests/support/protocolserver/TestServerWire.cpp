#include "tests/support/protocolserver/TestServerWire.h"

#include <cstring>

namespace protocoltest {

uint32_t Checksum(const uint8_t* bytes, size_t n) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) sum += Get32(bytes + i);
  for (; i < n; ++i) sum += bytes[i];
  return sum;
}

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put64(Bytes& out, uint64_t v) {
  Put32(out, uint32_t(v));
  Put32(out, uint32_t(v >> 32));
}
void PutBlob(Bytes& out, const Bytes& blob) {
  Put32(out, uint32_t(blob.size()));
  out.insert(out.end(), blob.begin(), blob.end());
}
void PutText(Bytes& out, const std::string& text) {
  Put32(out, uint32_t(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
void PutZ(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

SHeader ParseHeader(const uint8_t* header) {
  SHeader h;
  h.code = Get16(header);
  h.total = Get32(header + 2);
  h.slot = header[6];
  h.target = Get32(header + 7);
  h.headerCheck = Get32(header + 11);
  h.payloadCheck = Get32(header + 15);
  return h;
}

bool bHeaderValid(const uint8_t* header) { return Get32(header + 11) == (Checksum(header, 11) ^ kHeaderWord); }

Bytes MakeFrameOver(uint16_t code, uint8_t slot, uint32_t target, const Bytes& plain, const Bytes& sent) {
  Bytes frame;
  Put16(frame, code);
  Put32(frame, uint32_t(kHeaderSize + sent.size()));
  frame.push_back(slot);
  Put32(frame, target);
  Put32(frame, Checksum(frame.data(), 11) ^ kHeaderWord);
  Put32(frame, Checksum(plain.data(), plain.size()) ^ kPayloadWord);
  frame.insert(frame.end(), sent.begin(), sent.end());
  return frame;
}

Bytes MakeFrame(uint16_t code, uint8_t slot, uint32_t target, const Bytes& payload) {
  return MakeFrameOver(code, slot, target, payload, payload);
}

CMessage& CMessage::Add(const Bytes& parameter) {
  m_parameters.push_back(parameter);
  return *this;
}

Bytes CMessage::Build() const {
  Bytes out;
  Put32(out, uint32_t(m_parameters.size()));
  for (const Bytes& parameter : m_parameters) PutBlob(out, parameter);
  return out;
}

bool CMessage::bParse(const uint8_t* bytes, size_t n) {
  m_parameters.clear();
  CReader reader(bytes, n);
  const uint32_t count = reader.U32();
  for (uint32_t i = 0; i < count && !reader.bBad(); ++i) m_parameters.push_back(reader.Blob());
  return !reader.bBad();
}

uint8_t CReader::U8() {
  if (m_at + 1 > m_n) {
    m_bad = true;
    return 0;
  }
  return m_bytes[m_at++];
}

uint32_t CReader::U32() {
  if (m_at + 4 > m_n) {
    m_bad = true;
    m_at = m_n;
    return 0;
  }
  const uint32_t v = Get32(m_bytes + m_at);
  m_at += 4;
  return v;
}

Bytes CReader::Blob() {
  const uint32_t n = U32();
  if (n > m_n - m_at) {
    m_bad = true;
    m_at = m_n;
    return {};
  }
  Bytes out(m_bytes + m_at, m_bytes + m_at + n);
  m_at += n;
  return out;
}

std::string CReader::Z() {
  const void* end = std::memchr(m_bytes + m_at, 0, m_n - m_at);
  if (!end) {
    m_bad = true;
    m_at = m_n;
    return {};
  }
  std::string text(reinterpret_cast<const char*>(m_bytes + m_at), static_cast<const uint8_t*>(end) - (m_bytes + m_at));
  m_at += text.size() + 1;
  return text;
}

std::string CReader::OptionalZ(bool* present) {
  const bool there = U8() != 0;
  if (present) *present = there;
  return there ? Z() : std::string();
}

std::string CReader::Text() {
  const Bytes bytes = Blob();
  std::string text(bytes.begin(), bytes.end());
  return text.substr(0, text.find('\0'));
}

Bytes CReader::Rest() {
  Bytes out(m_bytes + m_at, m_bytes + m_n);
  m_at = m_n;
  return out;
}

void PutError(Bytes& out, const SWireError& error, bool withPosition) {
  PutZ(out, error.module);
  if (!error.module.empty()) PutZ(out, error.title);
  Put32(out, error.level);
  Put32(out, error.code);
  Put32(out, error.shownCode);
  Put32(out, error.systemCode);
  PutZ(out, error.systemMessage);
  PutZ(out, error.message);
  PutZ(out, error.details);
  Put32(out, error.flags);
  if (withPosition) {
    PutZ(out, "");
    Put16(out, 0xFFFF);
    PutZ(out, "");
    out.push_back(0);
    PutZ(out, "");
  }
  Put32(out, uint32_t(error.textItems.size()));
  for (const auto& [id, text] : error.textItems) {
    Put32(out, id);
    PutZ(out, text);
  }
  Put32(out, uint32_t(error.inner.size()));
  for (const SWireError& inner : error.inner) PutError(out, inner, withPosition);
}

}  // namespace protocoltest
