/*
 * Checks FindConnection by position: MakeList builds a list in a given order, and IndexOf turns
 * the returned pointer back into an index, which tells two connections of the same name apart.
 */
#include "harness/mq/connection_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/core/connection_def_blk.h"

namespace korvane {
namespace {

ConnectionList MakeList(const std::vector<std::string>& names) {
  ConnectionList list;
  for (const std::string& name : names) {
    auto connection = std::make_unique<ConnectionDefBlk>();
    connection->name = name;
    list.push_back(std::move(connection));
  }
  return list;
}

// Compares addresses, not names. Null gives -1, because MakeList stores no null entries that it
// could equal.
int IndexOf(const ConnectionList& list, const ConnectionDefBlk* found) {
  int i = 0;
  for (const auto& c : list) {
    if (c.get() == found) return i;
    ++i;
  }
  return -1;
}

TEST(FindConnectionTest, MatchesTheWholeNameExactly) {
  // "QM1" stands at 1 and again at 4, so a search that returned the last match would give 4.
  const ConnectionList list = MakeList({"DefConn", "QM1", "qm1", "QM1x", "QM1"});
  struct Case {
    std::optional<std::string_view> name;
    int index;  // -1: none
  };
  const Case cases[] = {
      {"DefConn", 0},  {"QM1", 1},       // the first of two equal names
      {"qm1", 2},      {"QM1x", 3},      // case-sensitive, no prefix match
      {"QM", -1},      {"DefConn ", -1}, {"defconn", -1},
      {"", -1},        {std::nullopt, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexOf(list, FindConnection(list, c.name)), c.index) << (c.name ? *c.name : "<missing>");
  }
}

TEST(FindConnectionTest, AnEmptyListFindsNothing) {
  EXPECT_EQ(FindConnection(ConnectionList{}, "DefConn"), nullptr);
}

}  // namespace
}  // namespace korvane
