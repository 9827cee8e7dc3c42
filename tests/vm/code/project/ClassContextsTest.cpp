/*
 * Checks the registry that keeps one context per class and finds an instance for each. The
 * registry calls the host double for all making and releasing; the double hands out distinct
 * pointers, remembers a readable name for each and logs releases and ends. Contexts are made
 * first, because a class without one is answered with the shared main instance.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "vm/code/project/ClassContexts.h"

namespace {

// Contexts and instances are numbered tokens; the log tells what was made,
// released and ended.
class HostDouble : public IClassContextHost {
 public:
  void* pMakeClassContext(const std::u16string& name) noexcept override {
    // A null return plays a context that could not be made.
    if (name == u"Broken") return nullptr;
    return Token("context", name);
  }
  void EndContext(void* context) noexcept override { log.push_back("end " + names[context]); }
  void* pMakeMainInstance() noexcept override { return Token("main", u""); }
  void* pOwnInstance(const std::u16string& name, void*) noexcept override {
    // Null means that the class has no maker of its own, which sends the registry on to the base
    // classes.
    return own.count(name) ? Token("own", name) : nullptr;
  }
  std::u16string BaseClass(const std::u16string& name) noexcept override {
    auto found = bases.find(name);
    // An empty name tells the registry that the climb has reached the top.
    return found == bases.end() ? u"" : found->second;
  }
  void* pInstanceOnBase(const std::u16string& name, void* base) noexcept override {
    return Token("on " + names[base] + " ", name);
  }
  void* pFallbackInstance(const std::u16string& name, void*) noexcept override { return Token("fallback", name); }
  void AddRefInstance(void* instance) noexcept override { log.push_back("addref " + names[instance]); }
  void ReleaseInstance(void* instance, void* context) noexcept override {
    log.push_back("release " + names[instance] + " with " + names[context]);
  }

  // Each token is the address of its own small allocation. The vector owns them until the double
  // ends, so no address is given out twice and the name map stays unambiguous; growing the vector
  // does not move them.
  void* Token(const std::string& what, const std::u16string& name) {
    tokens.push_back(std::make_unique<int>(0));
    void* token = tokens.back().get();
    names[token] = what + std::string(name.begin(), name.end());
    return token;
  }
  std::vector<std::unique_ptr<int>> tokens;
  std::map<void*, std::string> names;
  std::map<std::u16string, std::u16string> bases;
  std::map<std::u16string, bool> own;
  std::vector<std::string> log;
};

TEST(ClassContextsTest, OneContextPerClassMadeOnFirstUse) {
  HostDouble host;
  CClassContexts contexts(&host);
  void* first = contexts.pContextForClass(u"CA");
  ASSERT_NE(first, nullptr);
  // The lookup ignores case, and the context keeps the spelling of the first request.
  EXPECT_EQ(contexts.pContextForClass(u"ca"), first);
  EXPECT_EQ(host.names[first], "contextCA");
  EXPECT_EQ(contexts.pContextForClass(u"Broken"), nullptr);  // no record kept
  EXPECT_EQ(contexts.nCount(), 1u);
  int registered = 0;
  // Registering another context under a known name returns the existing record; the context passed
  // in does not replace the first one.
  EXPECT_EQ(contexts.pRegisterContext(u"CA", &registered)->context, first);  // the first record wins
}

TEST(ClassContextsTest, InstancesComeFromTheOwnMakerTheNearestBaseOrTheFallback) {
  HostDouble host;
  host.own[u"CBase"] = true;
  host.bases[u"CChild"] = u"CMiddle";
  host.bases[u"CMiddle"] = u"CBase";
  host.bases[u"CLoop"] = u"CLoop";  // a cycle does not hang the climb
  CClassContexts contexts(&host);
  void* main = contexts.pInstanceForClass(u"CNoRecord");
  EXPECT_EQ(host.names[main], "main");
  for (const char16_t* name : {u"CBase", u"CMiddle", u"CChild", u"CLoop"}) contexts.pContextForClass(name);
  void* base = contexts.pInstanceForClass(u"CBase");
  EXPECT_EQ(host.names[base], "ownCBase");
  EXPECT_EQ(contexts.pInstanceForClass(u"CBase"), base);  // kept in the record
  // CChild has no maker and neither has its base CMiddle, so the climb goes on to CBase and the
  // instance is made on the one CBase already has.
  EXPECT_EQ(host.names[contexts.pInstanceForClass(u"CChild")], "on ownCBase CChild");
  EXPECT_EQ(host.names[contexts.pInstanceForClass(u"CLoop")], "fallbackCLoop");
  // The main instance made for the class without a record is the same one the registry reports
  // here.
  EXPECT_EQ(contexts.pMainInstance(), main);

  host.log.clear();
  contexts.RemoveClassContexts(u"CChild");
  // The instance goes before its context, because releasing it still needs that context.
  EXPECT_EQ(host.log, (std::vector<std::string>{"release on ownCBase CChild with contextCChild", "end contextCChild"}));
  EXPECT_EQ(contexts.nCount(), 3u);
  host.log.clear();
  contexts.EndClassContexts();
  // CChild was removed above, so three of the four contexts are left to end.
  EXPECT_EQ(host.log.size(), 3u + 2u);  // three contexts, two instances
  EXPECT_EQ(contexts.nCount(), 0u);
  EXPECT_EQ(contexts.pMainInstance(), nullptr);
}

}  // namespace
