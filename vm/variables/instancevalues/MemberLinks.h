#pragma once
// Member links between composite values whose members correspond by name:
// for a pair of element types a link list of member accessors (one on each
// side, matched by name) is built once and kept in a per-thread cache, so
// that assigning one value to the other does not search names again.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vm/variables/instancevalues/CollectionCopy.h"

struct CStackEntry;

// The access node of one member: what a link binds, reads and writes.
class ILinkNode {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // Makes the member's access object for the execution context and binds to it.
  virtual bool bBind(CLinkContext& link) noexcept = 0;
  virtual bool bGet(CStackEntry* pOut, CLinkContext& link) noexcept = 0;
  virtual bool bSet(const CStackEntry& value, uint32_t nFlags, CLinkContext& link) noexcept = 0;
  // The member's elements, for members that are collections; null otherwise.
  virtual IIndexedCopyElements* pElements(CLinkContext&) noexcept { return nullptr; }

 protected:
  ~ILinkNode() = default;
};

// How a linked member is copied: not at all (a simple member that the
// copy leaves unchanged), by value, or element by element. A name key
// stands for a single named value: it binds to nothing, reads nothing, and
// its write compares its name with the source key's (1 equal, 3 different).
enum class ELinkVariant { kUnchanged = 1, kValue = 2, kComposite = 3, kNameKey = 4 };

class CMemberLinkAccessor {
 public:
  // Takes one reference on the node; null without memory.
  static CMemberLinkAccessor* pNew(ELinkVariant nVariant, ILinkNode* pNode) noexcept;
  // A name key (kNameKey); null without memory.
  static CMemberLinkAccessor* pNewNameKey(const std::u16string& name) noexcept;
  void AddRef() noexcept { ++m_nRefs; }
  void Release() noexcept;

  ELinkVariant nVariant() const noexcept { return m_nVariant; }
  // Binds the node to the link's execution context (again only when it changed).
  bool bBind(CLinkContext& link) noexcept;
  // 1 with the member's elements in *ppView (composite); 2 for simple members.
  int32_t nGetElementView(IIndexedCopyElements** ppView, CLinkContext& link) noexcept;
  // 1 read, 3 failed; a composite member is not read (0).
  int32_t nGet(CStackEntry* pOut, CLinkContext& link) noexcept;
  // Writes the source's member into this one: 1 done (or left unchanged),
  // 2 a composite member given a simple source, 3 failed.
  int32_t nSet(CMemberLinkAccessor& source, CLinkContext& link) noexcept;

 private:
  CMemberLinkAccessor(ELinkVariant nVariant, ILinkNode* pNode) noexcept;
  ~CMemberLinkAccessor() {
    if (m_pNode) m_pNode->Release();
  }

  int32_t m_nRefs = 1;
  ELinkVariant m_nVariant;
  ILinkNode* m_pNode;
  std::u16string m_name;  // name keys only
  CExecContext* m_pBoundTo = nullptr;
  bool m_bBound = false;
};

// One side's identity in a link list: the element type's name, compared
// ignoring case and accents.
class CLinkElementKey {
 public:
  explicit CLinkElementKey(std::u16string name) : m_name(std::move(name)) {}
  bool bMatches(const std::u16string& name) const noexcept;
  const std::u16string& Name() const noexcept { return m_name; }

 private:
  std::u16string m_name;
};

// Pairs {first side's accessor, second side's accessor (may be null)}; the
// list holds a reference on each.
class CLinkList {
 public:
  CLinkList(CLinkElementKey first, CLinkElementKey second) : m_first(std::move(first)), m_second(std::move(second)) {}
  ~CLinkList();
  CLinkList(const CLinkList&) = delete;
  CLinkList& operator=(const CLinkList&) = delete;

  const CLinkElementKey& First() const noexcept { return m_first; }
  const CLinkElementKey& Second() const noexcept { return m_second; }
  // Takes a reference on each; false without memory.
  bool bAdd(CMemberLinkAccessor* pFirst, CMemberLinkAccessor* pSecond) noexcept;
  size_t nPairs() const noexcept { return m_pairs.size(); }
  const std::pair<CMemberLinkAccessor*, CMemberLinkAccessor*>& Pair(size_t n) const noexcept { return m_pairs[n]; }
  // Binds every accessor; false at the first refusal.
  bool bBindAll(CLinkContext& link) noexcept;

 private:
  CLinkElementKey m_first;
  CLinkElementKey m_second;
  std::vector<std::pair<CMemberLinkAccessor*, CMemberLinkAccessor*>> m_pairs;
};

// The link lists one thread has built, in the order they were made.
class CLinkCache {
 public:
  std::vector<std::unique_ptr<CLinkList>> m_lists;
};
CLinkCache& LinkCacheOfThread() noexcept;

class CLinkResolver;

// The source side of a lookup. Its kind chooses how links are built: 1 the
// value system's member matcher fills the lists; 2 the source answers its
// members by name; 3 a single named value (KeyName is its name), linked
// by one pair of name keys.
class ILinkSource {
 public:
  virtual int32_t nKind() noexcept = 0;
  virtual const std::u16string& KeyName() noexcept = 0;
  // Kind 2: 0 with the member's accessor (a reference), 1 absent, 2 failure.
  virtual int32_t nFindMember(const std::u16string&, CMemberLinkAccessor** ppOut, CLinkContext&) noexcept {
    *ppOut = nullptr;
    return 1;
  }
  // Kind 1: fills the destination list (destination, source pairs) and the
  // source list (the opposite pairs); false when no links can be made.
  virtual bool bMatchMembers(CLinkResolver&, CLinkList&, CLinkList&, CLinkContext&) noexcept { return false; }

 protected:
  ~ILinkSource() = default;
};

// What the destination's member table answers for one member name.
struct SLinkMember {
  ILinkNode* pNode = nullptr;  // with a reference
  uint16_t nCode = 0;          // the member's type code
  bool bKeepsValue = false;    // the descriptor's test for simple members
  int32_t nShape = 0;          // the descriptor's shape: 2 or more for composite members
};

class ILinkMemberTable {
 public:
  // False when the destination has no member of that name.
  virtual bool bFindMember(const std::u16string& name, SLinkMember* pOut, CLinkContext& link) noexcept = 0;
  // The member names in declaration order, separated by "\r\n".
  virtual std::u16string MemberNames() noexcept = 0;

 protected:
  ~ILinkMemberTable() = default;
};

// The destination side of one lookup: resolves its members by name and
// builds link lists for a source.
class CLinkResolver {
 public:
  CLinkResolver(std::u16string name, ILinkMemberTable& table) noexcept : m_key(std::move(name)), m_table(table) {}

  const CLinkElementKey& Key() const noexcept { return m_key; }
  // The accessor of the destination's member of that name (a reference);
  // null for an absent member or one of a type links do not serve.
  CMemberLinkAccessor* pResolveMember(const std::u16string& name, CLinkContext& link) noexcept;
  // Builds list D (destination, source) and list S (the opposite); on
  // success D becomes the current list, both go to the cache and 2 is
  // answered; otherwise nothing is kept and 1 is answered.
  int32_t nBuildLinks(CLinkContext& link, CLinkCache& cache, ILinkSource& source) noexcept;

 private:
  bool bLinkByNames(CLinkContext& link, ILinkSource& source, CLinkList& d, CLinkList& s, bool* pbFailed) noexcept;
  bool bLinkNamedValue(ILinkSource& source, CLinkList& d, CLinkList& s) noexcept;

  CLinkElementKey m_key;
  ILinkMemberTable& m_table;
};

// The cached list for (source, destination), or one the resolver builds;
// then every accessor of it is bound. 0 without a resolver, 1 when a
// binding or the build was refused, 2 when the list is ready (link.pCurrent).
int32_t nFindOrBuildLinks(CLinkCache& cache, CLinkContext& link, ILinkSource& source, CLinkResolver* pResolver) noexcept;
