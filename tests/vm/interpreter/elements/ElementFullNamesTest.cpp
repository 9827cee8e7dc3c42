/*
 * Checks how the full name of an element is put together from its holders. A small tree of named
 * nodes stands behind the naming interface and answers for kind, path, alias, name, parent and
 * window, and the builder walks it from the element outwards. A second, empty implementation
 * covers an element that has no naming object.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vm/interpreter/elements/ElementFullNames.h"

namespace {

// One element of the tree. Parent and window are given as keys of the map and looked up when asked
// for, so a node can name one that is added later, or itself.
struct SNode {
  std::u16string name;
  std::u16string alias;
  uint32_t nKind = 4;
  std::u16string path;
  const char* pszParent = nullptr;
  const char* pszWindow = nullptr;
};

// A window with a button, an aliased edit, a container (path "Lib.Zone")
// holding a control of its own inner window, a container with a one-part
// path, a control of another window held by the window, and an object that
// is its own parent.
class CTree final : public IElementNaming {
 public:
  CTree() {
    nodes["win"] = {u"FEN_Main", u"", 1, u"", nullptr, "win"};
    nodes["button"] = {u"BTN_OK", u"", 4, u"", "win", "win"};
    nodes["edit"] = {u"SAI_Name", u"Alias", 4, u"", "win", "win"};
    nodes["zone"] = {u"CTN_1", u"", 31, u"Lib.Zone", "win", "win"};
    nodes["inner"] = {u"EDT_In", u"", 4, u"", "zone", "zone"};
    nodes["plain"] = {u"CTN_2", u"", 95, u"Single", "win", "win"};
    nodes["loop"] = {u"Loop", u"", 4, u"", "loop", "loop"};
    nodes["popup"] = {u"POP_Menu", u"", 4, u"", "win", "popup"};
  }
  void* pNamingObject(void* pElement, uint32_t) noexcept override { return pElement; }
  uint32_t nObjectKind(void* p) noexcept override { return Node(p).nKind; }
  std::u16string PathName(void* p) noexcept override { return Node(p).path; }
  std::u16string AliasName(void* p) noexcept override { return Node(p).alias; }
  std::u16string Name(void* p) noexcept override { return Node(p).name; }
  void* pParent(void* p) noexcept override { return pOf(Node(p).pszParent); }
  void* pWindow(void* p) noexcept override { return pOf(Node(p).pszWindow); }
  // A null key gives a null pointer, which ends the chain of holders. An unknown key makes at()
  // throw, so each key used must exist in the map.
  void* pOf(const char* pszKey) { return pszKey ? &nodes.at(pszKey) : nullptr; }

 private:
  static SNode& Node(void* p) { return *static_cast<SNode*>(p); }
  // A map keeps its nodes in place when others are added, so the addresses handed out as elements
  // stay valid.
  std::map<std::string, SNode> nodes;
};

// The container's path "Lib.Zone" gives only its last part, "Zone", without the window in front.
// For "inner" the long form is "Zone.Zone.EDT_In", and the short flag drops one "Zone". "loop"
// shows that a node that is its own parent is written once and the walk ends.
TEST(ElementFullNamesTest, NamesAreWrittenFromTheOutermostHolder) {
  const struct {
    const char* pszElement;
    uint32_t nFlags;
    const char16_t* pszName;
  } cases[] = {
      {"win", 0, u"FEN_Main"},
      {"button", 0, u"FEN_Main.BTN_OK"},
      {"button", kFullNameShort, u"BTN_OK"},
      {"edit", 0, u"FEN_Main.Alias"},
      {"zone", 0, u"Zone"},
      {"zone", kFullNameLongContainer, u"Zone.Zone"},
      {"plain", kFullNameLongContainer, u"Single.Single"},
      {"inner", 0, u"Zone.Zone.EDT_In"},
      {"inner", kFullNameShort, u"Zone.EDT_In"},
      {"popup", kFullNameShort, u"FEN_Main.POP_Menu"},
      {"loop", 0, u"Loop"},
  };
  CTree tree;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszElement) + " flags " + std::to_string(c.nFlags));
    // Text already there must be replaced, not added to.
    std::u16string name = u"kept";
    BuildElementFullName(&name, tree.pOf(c.pszElement), c.nFlags, tree);
    EXPECT_EQ(name, c.pszName);
  }
}

// An element without a naming object leaves the text alone.
TEST(ElementFullNamesTest, AnElementWithoutNamingObjectKeepsTheText) {
  class CNone final : public IElementNaming {
   public:
    void* pNamingObject(void*, uint32_t) noexcept override { return nullptr; }
    uint32_t nObjectKind(void*) noexcept override { return 0; }
    std::u16string PathName(void*) noexcept override { return {}; }
    std::u16string AliasName(void*) noexcept override { return {}; }
    std::u16string Name(void*) noexcept override { return {}; }
    void* pParent(void*) noexcept override { return nullptr; }
    void* pWindow(void*) noexcept override { return nullptr; }
  } none;
  std::u16string name = u"kept";
  // The object serves as its own element here, since only a non-null address is needed.
  BuildElementFullName(&name, &none, 0, none);
  EXPECT_EQ(name, u"kept");
}

}  // namespace
