#pragma once
// Requests on item sets (code 136): kind 1 adds the items of another set to
// a value, kind 2 removes them. Item sets belong to the combination layer,
// which installs their operations at library start; a slot of code 136
// reaches them through CStackEntry::nApplyToCounted, a value object through
// nApplyRequest.
#include <cstdint>

class CExecContext;
class CXError;
class IValueInterface;
class IVariable;

enum : int32_t { kItemSetAddItems = 1, kItemSetRemoveItems = 2 };
// The conversion-failure context of a request on a value without items.
constexpr int32_t kUelItemSetRequest = 126;

struct SItemSetRequest {
  int32_t nKind = kItemSetAddItems;
  IValueInterface* pItems = nullptr;  // the set whose items are added or removed
};

struct SItemSetOperations {
  // Applies the request to the set at *ppSet, which holds one reference
  // (null: the empty set); the set may be replaced by another holding one
  // reference. 1 done; 0 failed, the error filled (also when *ppSet or
  // the request's items are not item sets).
  int (*nApply)(IValueInterface** ppSet, const SItemSetRequest& request, CXError* pError) noexcept;
  // Whether every item of pItems is in pSet: true when pItems is empty,
  // false when either is no item set.
  bool (*bContains)(IValueInterface* pSet, IValueInterface* pItems) noexcept;
  // A new variable (count 1) binding the set to pVariable: read, whether
  // the variable's value holds every item of the set; written with a truth
  // value, the set's items added to the value or removed. Takes over one
  // reference on the set (null: the empty set) in every case; null with the
  // error filled when the set is no item set or no memory is left.
  IVariable* (*pBind)(IValueInterface* pSet, IVariable* pVariable, CXError* pError) noexcept;
};
// Installs the operations (null: none; requests are then refused).
void SetItemSetOperations(const SItemSetOperations* pOperations) noexcept;
const SItemSetOperations* pItemSetOperations() noexcept;

// A value object's answer to a request: its value read into a slot, the
// request applied there and the slot written back. 1 done; 0 failed with
// the error filled.
int nApplyRequest(IVariable& value, const SItemSetRequest& request, CExecContext* pContext, CXError* pError) noexcept;
