/*
 * Checks the cache that remembers where a name was found, keyed by name, owner and scope. Remember
 * takes a request that already carries its found item and library, and bLookup fills those two
 * fields of a fresh request on a hit. The tests cover the key, the order in which entries give way
 * when the cache is full, and the code stamp that decides whether entries may still be used.
 */
#include "vm/code/codeinstances/NameCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the addresses matter: the first eleven stand for found items, the last for the library.
int items[12];

SNameRequest Request(std::u16string name, uint32_t scope = 1, std::u16string owner = u"") {
  SNameRequest request;
  request.name = std::move(name);
  request.owner = std::move(owner);
  request.scope = scope;
  return request;
}

SNameRequest Found(std::u16string name, int index, uint32_t scope = 1, std::u16string owner = u"") {
  SNameRequest request = Request(std::move(name), scope, std::move(owner));
  request.foundItem = &items[index];
  request.foundLibrary = &items[11];
  return request;
}

TEST(NameCache, HitsAndMissesByKey) {
  CNameCache cache;
  SNameRequest before = Request(u"Proc");
  EXPECT_FALSE(cache.bLookup(before));  // uninitialised
  cache.Remember(Found(u"Proc", 0));
  // Same name and scope as the entry before, so only the owner keeps the two apart; the first two
  // cases must give items 0 and 1.
  cache.Remember(Found(u"Proc", 1, 1, u"Owner"));
  const struct {
    const char16_t* name;
    uint32_t scope;
    const char16_t* owner;
    const void* expected;
  } cases[] = {
      {u"PROC", 1, u"", &items[0]},        // case ignored
      {u"proc", 1, u"OWNER", &items[1]},   // owner part, case ignored
      {u"Proc", 2, u"", nullptr},          // another scope
      {u"Proc", 1, u"Other", nullptr},
      {u"Pro", 1, u"", nullptr},
  };
  int hits = 0, misses = 0;
  for (const auto& c : cases) {
    SNameRequest request = Request(c.name, c.scope, c.owner);
    const bool hit = cache.bLookup(request);
    (hit ? hits : misses)++;
    EXPECT_EQ(hit, c.expected != nullptr);
    EXPECT_EQ(request.foundItem, c.expected);
    if (hit) EXPECT_EQ(request.foundLibrary, &items[11]);
  }
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(misses, 3);
}

TEST(NameCache, TheEleventhNamePushesOutTheLeastRecentlyUsed) {
  CNameCache cache;
  for (int i = 0; i < 10; ++i) cache.Remember(Found(u"N" + std::u16string(1, char16_t(u'0' + i)), i));
  SNameRequest first = Request(u"N0");
  ASSERT_TRUE(cache.bLookup(first));  // moved to the front: N1 is now the oldest
  // The cache is full with ten names. Without the lookup of N0 just before, N0 would be the one to
  // go.
  cache.Remember(Found(u"NEW", 10));
  EXPECT_EQ(cache.nTaken(), 10u);
  SNameRequest oldest = Request(u"N1");
  EXPECT_FALSE(cache.bLookup(oldest));
  for (const char16_t* name : {u"N0", u"N2", u"N9", u"NEW"}) {
    SNameRequest request = Request(name);
    // Three units can be read from each name: "N0" is two letters and its closing zero, where
    // c_str() stops.
    EXPECT_TRUE(cache.bLookup(request)) << std::string(name, name + 3).c_str();
  }
  cache.Clear();
  SNameRequest after = Request(u"NEW");
  EXPECT_FALSE(cache.bLookup(after));
  EXPECT_EQ(cache.nTaken(), 0u);
}

TEST(NameCache, WhatWasFoundUnderAnotherCodeStampIsDropped) {
  CNameCache cache;
  cache.Remember(Found(u"Kept", 0));
  cache.Remember(Found(u"Gone", 1));
  SNameRequest later = Request(u"Kept");
  later.nCodeStamp = 1;  // code was destroyed since both were found
  EXPECT_FALSE(cache.bLookup(later));
  // Asking for one name with a newer stamp empties the whole cache, Gone included.
  EXPECT_EQ(cache.nTaken(), 0u);
  // A name found before the change is not kept past it either.
  SNameRequest stale = Found(u"Old", 2);
  cache.Remember(stale);
  SNameRequest now = Request(u"Old");
  now.nCodeStamp = 1;
  EXPECT_FALSE(cache.bLookup(now));
  SNameRequest fresh = Found(u"New", 3);
  fresh.nCodeStamp = 1;
  cache.Remember(fresh);
  SNameRequest asked = Request(u"new");
  asked.nCodeStamp = 1;
  EXPECT_TRUE(cache.bLookup(asked));
  EXPECT_EQ(asked.foundItem, &items[3]);
}

// A thread whose search began before a change another thread has seen
// neither empties the entries found since nor adds its own; the stamps wrap.
TEST(NameCache, AnOvertakenRequestLeavesTheNewerEntries) {
  for (const uint32_t newer : {1u, 0u}) {
    SCOPED_TRACE(newer);
    // For newer 0 this wraps to 4294967295, which must still count as the older stamp; a plain
    // less-than would take it for the newer one.
    const uint32_t older = newer - 1;
    CNameCache cache;
    SNameRequest fresh = Found(u"Fresh", 0);
    fresh.nCodeStamp = newer;
    cache.Remember(fresh);
    SNameRequest late = Found(u"Late", 1);
    late.nCodeStamp = older;
    EXPECT_FALSE(cache.bLookup(late));
    cache.Remember(late);
    // A count of one shows both halves: Fresh was not emptied by the late lookup, and Late was not
    // added.
    EXPECT_EQ(cache.nTaken(), 1u);
    SNameRequest asked = Request(u"Fresh");
    asked.nCodeStamp = newer;
    EXPECT_TRUE(cache.bLookup(asked));
  }
}

TEST(NameCache, NothingFoundIsNotRemembered) {
  CNameCache cache;
  // The request has no found item, so the next search for the name starts afresh.
  cache.Remember(Request(u"Missing"));
  EXPECT_EQ(cache.nTaken(), 0u);
}

}  // namespace
