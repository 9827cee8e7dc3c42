#pragma once
// MD5 message digest (RFC 1321) as a reference-counted digest object.
#include <atomic>
#include <cstdint>

class CMd5Digest {
public:
  CMd5Digest() { Init(); }
  CMd5Digest(const CMd5Digest&) = delete;
  CMd5Digest& operator=(const CMd5Digest&) = delete;

  virtual int32_t Release();  // frees the object at 0; answers the remaining count
  virtual int32_t AddRef();   // answers the new count
  virtual void Update(const void* data, uint32_t n);
  // Writes the 16-byte digest and starts over for a new one.
  virtual void Final(uint8_t* digest);
  virtual void Init();
  virtual uint32_t nBlockSize() { return 64; }

  bool bUpdated() const { return m_updated; }

protected:
  virtual ~CMd5Digest() = default;

private:
  void Transform(const uint8_t* block);

  bool m_updated = false;
  std::atomic<int32_t> m_refCount{1};
  uint32_t m_state[4];
  uint32_t m_bitCount[2];  // low word first
  uint8_t m_block[64];
};
