// A context takes over the key handler its parent keeps for a field.
#include <gtest/gtest.h>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/events/KeyHandlers.h"

namespace {

// Only the addresses matter: each is a distinct pointer that shows which value ended up in the
// child.
int gnCallback, gnData, gnExtra, gnParentExtra;

// Makes a list entry that puts itself in front of pNext. Callback and data are the same in every
// record, so only the extra tells entries apart.
SKeyHandlerRecord* pRecord(const char16_t* pszName, void* pExtra, SKeyHandlerRecord* pNext) {
  auto* p = new SKeyHandlerRecord;
  p->name = pszName;
  p->handler = {&gnCallback, &gnData, pExtra};
  p->pNext = pNext;
  return p;
}

TEST(KeyHandlerInheritanceTest, FieldTakesTheHandlerOfItsNameOnce) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    bool bFound;
    void* pExtra;  // the child's extra afterwards
  } const cases[] = {
      {"first entry, case ignored", u"CODE", true, &gnExtra},
      {"later entry without extra", u"Name", true, &gnParentExtra},
      {"unknown name", u"Other", false, nullptr},
      {"no name matches the empty one", nullptr, true, &gnParentExtra},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CExecContext parent, child;
    // The fallback: a record whose own extra is null leaves the child with this one, as the Name
    // and unnamed rows expect.
    parent.m_KeyHandler.pExtra = &gnParentExtra;
    SKeyHandlerRecord* pUnnamed = pRecord(u"", nullptr, nullptr);
    SKeyHandlerRecord* pName = pRecord(u"Name", nullptr, pUnnamed);
    // Built from the tail, so the list reads Code, Name, then the empty name.
    parent.m_pKeyHandlers = pRecord(u"Code", &gnExtra, pName);
    EXPECT_EQ(child.bInheritKeyHandler(parent, c.pszName), c.bFound);
    EXPECT_EQ(child.m_KeyHandler.pExtra, c.pExtra);
    // Without a match there is no record in the child to look at; the null extra was checked
    // above.
    if (!c.bFound) continue;
    EXPECT_EQ(child.m_KeyHandler.pfnCallback, &gnCallback);
    EXPECT_EQ(child.m_KeyHandler.pUserData, &gnData);
    EXPECT_EQ(child.m_pKeyHandlers->nRefs.load(), 2);
    // Taken once: the same name finds nothing more.
    CExecContext second;
    // The row with a null name is not asked a second time.
    if (c.pszName && *c.pszName) EXPECT_FALSE(second.bInheritKeyHandler(parent, c.pszName));
  }
}

}  // namespace
