#pragma once
// The value-holder interface of a scanner state: callers that walk the tree
// of a parse read and set the typed values of its nodes through it, and run
// the assignment rewrite on a node. Values it makes live as long as the
// scanner state.
#include <cstdint>
#include <vector>

struct CAny;
struct CLeaf;
struct CNod;
class CScanner;

class IValueHolder {
 public:
  virtual CAny* pNewValue() noexcept = 0;                          // 0: a new empty value
  virtual void SetNodeValue(CNod* node, CAny* value) noexcept = 0;  // 1
  virtual CAny* pNodeValue(CNod* node) noexcept = 0;               // 2: made empty when missing
  virtual CLeaf* pNodeRecord(CNod* node) noexcept = 0;             // 3: made when missing
  virtual int32_t bRewriteAssignment(CNod* node) noexcept = 0;     // 4

 protected:
  ~IValueHolder() = default;
};

class CValueHolder final : public IValueHolder {
 public:
  explicit CValueHolder(CScanner& scanner) noexcept : m_scanner(scanner) {}
  CValueHolder(const CValueHolder&) = delete;
  CValueHolder& operator=(const CValueHolder&) = delete;
  ~CValueHolder();

  CAny* pNewValue() noexcept override;
  void SetNodeValue(CNod* node, CAny* value) noexcept override;
  CAny* pNodeValue(CNod* node) noexcept override;
  CLeaf* pNodeRecord(CNod* node) noexcept override;
  int32_t bRewriteAssignment(CNod* node) noexcept override;

 private:
  CScanner& m_scanner;
  std::vector<CAny*> m_made;  // one reference held on each
};
