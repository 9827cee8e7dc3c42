#pragma once
// CFrameAssociations: the class instances a call's frame associated with the
// call's owner while binding its parameters by reference, to be let go when
// the frame is released.
#include <cstdint>
#include <vector>

class CInstance;
class CVariable;
class CXError;
class IInstanceHolder;

class CFrameAssociations {
 public:
  CFrameAssociations() = default;
  CFrameAssociations(const CFrameAssociations&) = delete;
  CFrameAssociations& operator=(const CFrameAssociations&) = delete;
  ~CFrameAssociations() { Undo(); }

  // Associates the class instance the caller's variable holds (nothing to do
  // when it holds none) with the holder. When this made the association, the
  // instance is kept (one storage count) so that Undo can clear it. False with the error set when the instance is associated
  // elsewhere or the holder gives no identifier.
  bool bAssociate(CVariable& caller, IInstanceHolder* pHolder, CXError* pError) noexcept;
  // Clears the associations made (unless another holder has made its own
  // since) and lets the instances go.
  void Undo() noexcept;

 private:
  uint32_t m_nIdentifier = 0;  // the holder's, once an association is made
  std::vector<CInstance*> m_instances;
};
