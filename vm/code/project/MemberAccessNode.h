#pragma once
// The node through which the interpreter reads and writes a member of an
// object by index or by name, possibly through a sub-object named by the
// node's text. Nodes come from the thread's pool and go back to it.
#include <atomic>
#include <cstdint>
#include <string>

class CTypedValue;
class CXError;

// The object whose member is reached. Answers 0 for success.
class IMemberTarget {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // index -1: by name.
  virtual uint32_t nReadMember(int32_t index, const std::u16string& name, bool throughSubObject,
                               CTypedValue& value) noexcept = 0;
  virtual uint32_t nWriteMember(int32_t index, const std::u16string& name, bool throughSubObject,
                                const CTypedValue& value) noexcept = 0;

 protected:
  ~IMemberTarget() = default;
};

// The failure answer that is not reported.
inline constexpr uint32_t kMemberQuietFailure = 0x20001;
inline constexpr uint32_t kMemberWriteRefused = 0x20004;

class CMemberAccessNode {
 public:
  // A node (count 1) that holds one reference to the target; null without memory.
  static CMemberAccessNode* pNew(IMemberTarget* target, int32_t index, const std::u16string& name,
                                 uint32_t subObjectWord, uint32_t extraWord, uint32_t flags) noexcept;
  CMemberAccessNode(const CMemberAccessNode&) = delete;
  CMemberAccessNode& operator=(const CMemberAccessNode&) = delete;

  void AddRef() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;
  // A new node with the same index, target (one more reference), words and name.
  CMemberAccessNode* pCopy() const noexcept;

  // False on failure: 0x20001 leaves the error untouched; any other answer
  // is error 1149 (with 1024).
  bool bRead(CTypedValue& value, CXError& error) const noexcept;
  // False on failure: 0x20001 leaves the error untouched, 0x20004 is error
  // 1149 (with 1024), any other answer error 1150 (with 0x20004).
  bool bWrite(const CTypedValue& value, CXError& error) const noexcept;

  // What the node's second interface answers.
  const std::u16string& Name() const noexcept { return m_name; }
  int32_t nIndex() const noexcept { return m_index; }
  uint8_t nLowFlags() const noexcept { return static_cast<uint8_t>(m_flags); }
  uint8_t nHighFlags() const noexcept { return static_cast<uint8_t>(m_flags >> 8); }
  int32_t nRefCount() const noexcept { return m_count.load(std::memory_order_relaxed); }

 private:
  CMemberAccessNode() noexcept = default;
  ~CMemberAccessNode();
  bool bThroughSubObject() const noexcept { return (m_subObjectWord & 0xFF) != 0; }

  std::atomic<int32_t> m_count{1};
  int32_t m_index = -1;
  IMemberTarget* m_target = nullptr;
  uint32_t m_subObjectWord = 0;
  uint32_t m_extraWord = 0;
  std::u16string m_name;
  uint32_t m_flags = 0;
};
