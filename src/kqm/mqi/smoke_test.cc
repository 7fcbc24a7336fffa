/*
 * Puts one message through an output handle and gets it back through an input handle, checking
 * depth, content and the empty-queue reason.
 */
#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

TEST_F(MqiTest, PutGetRoundTrip) {
  MQHOBJ out = Open("KORVANE.IN", MQOO_OUTPUT);
  MQHOBJ in = Open("KORVANE.IN", MQOO_INPUT_AS_Q_DEF);
  EXPECT_EQ(Put(out, "hello"), kOk);
  EXPECT_EQ(Depth("KORVANE.IN"), 1);
  std::string data;
  EXPECT_EQ(Get(in, &data), kOk);
  EXPECT_EQ(data, "hello");
  EXPECT_EQ(Get(in, &data), Failed(MQRC_NO_MSG_AVAILABLE));
  Close(&out);
  Close(&in);
}

}  // namespace
}  // namespace kqm
