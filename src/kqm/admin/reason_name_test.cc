/*
 * Checks the table lookup at both ends, where a wrong search bound would show, and for numbers
 * without a row, then the text built from a hit and from a miss.
 */
#include "kqm/admin/reason_name.h"

#include <gtest/gtest.h>

namespace kqm {
namespace {

TEST(ReasonName, KnownAndUnknownReasons) {
  EXPECT_STREQ(ReasonName(0), "MQRC_NONE");
  EXPECT_STREQ(ReasonName(2085), "MQRC_UNKNOWN_OBJECT_NAME");
  EXPECT_STREQ(ReasonName(2001), "MQRC_ALIAS_BASE_Q_TYPE_ERROR");  // first of the table
  EXPECT_STREQ(ReasonName(3054), "MQRCCF_ESCAPE_TYPE_ERROR");      // last of the table
  // Just below the 2001 row, so the search lands on a row that does not match.
  EXPECT_EQ(ReasonName(2000), nullptr);
  EXPECT_EQ(ReasonName(-1), nullptr);
  EXPECT_EQ(DescribeReason(2058), "MQRC_Q_MGR_NAME_ERROR (2058)");
  EXPECT_EQ(DescribeReason(9999), "MQRC_UNKNOWN (9999)");
}

}  // namespace
}  // namespace kqm
