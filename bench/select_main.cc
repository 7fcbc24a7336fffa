// select: Select of one message of 100 elements (40 in the message, 30 in a segment and 30 in a
// segment nested inside it) into a test buffer, 100,000 times by the step function, against copying
// the same number of bytes with memcpy in the same run. Prints messages per second of each and the
// ratio. Exits 0 unless the message set cannot be built or a Select fails.
//
// Usage: select [messages]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "harness/commands/message_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/log/console.h"
#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_parser.h"
#include "harness/msgset/msg_set_prepare.h"
#include "harness/msgset/select_cmd.h"
#include "harness/values/builtins.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Each element's default text is its own index, so Elements("I", 30, 6) yields I1 to I30, and I7
// carries the value 7 in a field of length 6, to be right-justified and padded with zeros.
std::string Elements(const char* prefix, int count, int width) {
  std::string xml;
  for (int i = 1; i <= count; ++i) {
    const std::string name = prefix + std::to_string(i);
    xml += "<Element Name=\"" + name + "\" Type=\"Char\" Len=\"" + std::to_string(width) +
           "\" Justify=\"Right\" PadChar=\"0\">" + std::to_string(i) + "</Element>";
  }
  return xml;
}

// The segments nest by reference: M ends with Outer, and Outer ends with Inner. The declared
// widths add up to 40 x 10 + 30 x 8 + 30 x 6 = 820 characters. The one message overrides only E1
// and I30, the first and the last element, so the other 98 keep their template values.
std::string MessageSet() {
  return "<MsgSet><MessageTemplates>"
         "<SegDef Type=\"Inner\">" + Elements("I", 30, 6) + "</SegDef>"
         "<SegDef Type=\"Outer\">" + Elements("O", 30, 8) + "<Segment Type=\"Inner\"/></SegDef>"
         "<MsgDef Type=\"M\">" + Elements("E", 40, 10) + "<Segment Type=\"Outer\"/></MsgDef>"
         "</MessageTemplates><Messages><Msg Type=\"M\"><E1>first</E1><Outer><Inner><I30>last</I30></Inner></Outer></Msg>"
         "</Messages></MsgSet>";
}

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace korvane;
  // Text that is not a number makes strtol return 0, which the check below rejects along with
  // negative counts.
  const long messages = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (messages <= 0) {
    std::fprintf(stderr, "select: the number of messages must be positive\n");
    return 2;
  }
  static std::FILE* null = std::fopen("/dev/null", "w");
  SetConsoleStream(null);

  MCB mcb;
  mcb.control = std::make_unique<ControlInfoBlk>();
  // The console already writes to this same stream. Each return from here on releases log_stream
  // first, so that destroying mcb does not close a stream the console still holds.
  mcb.control->log_stream.reset(null);
  mcb.defaults = std::make_unique<DefaultsInfoBlk>();
  TestInfoBlk test;
  test.number = 1;
  test.name = "Select";
  CreateTestBuiltinVars(mcb, test);

  MsgSetHdr& set = *FindOrCreateMsgSet(mcb, "Bench");
  // Preparation works on the parsed set, so the short circuit skips it when parsing fails.
  if (ParseMsgSetText(mcb, set, MessageSet()) != 0 || PrepareMsgSet(mcb, set) != 0) {
    std::fprintf(stderr, "select: the message set could not be built\n");
    mcb.control->log_stream.release();
    return 1;
  }
  auto owned = std::make_unique<SelectBlk>();
  owned->buffer = "B";
  owned->mqmd = "Md";
  owned->msg_set_name = "Bench";
  owned->msg_num = "1";
  CommandBlk& command = *AppendCommand(test.commands, std::move(owned));

  // Runs the one command from start to finish. The previous pass left it in CMD_DONE, so the state
  // must go back to CMD_INITIALISE or the loop would not call the step function at all. A command
  // still unfinished after ten calls counts as failed, which keeps the benchmark from hanging.
  auto select_once = [&]() -> bool {
    test.current_command = command.position;
    command.state = CMD_INITIALISE;
    test.result = 0;
    for (int calls = 0; command.state != CMD_DONE; ++calls) {
      if (calls == 10) return false;
      test.result = ExecuteSelectCmd(mcb, test, command);
    }
    return test.result != -1;
  };

  // One untimed Select shows that the command works and fills B, whose data length then sets the
  // size of each memcpy.
  if (!select_once()) {
    std::fprintf(stderr, "select: Select failed\n");
    mcb.control->log_stream.release();
    return 1;
  }
  const BuffInfoBlk* buffer = FindBuffer(test.buffers, "B");
  const std::size_t size = static_cast<std::size_t>(buffer->data_len);

  const auto start = SteadyClock::now();
  for (long i = 0; i < messages; ++i) {
    if (!select_once()) {
      std::fprintf(stderr, "select: Select failed at message %ld\n", i + 1);
      mcb.control->log_stream.release();
      return 1;
    }
  }
  const double select_seconds = Seconds(SteadyClock::now() - start);

  // The copy loop changes its source, so it works on a duplicate and leaves the test buffer alone.
  std::vector<unsigned char> source(buffer->data.get(), buffer->data.get() + size);
  std::vector<unsigned char> target(size);
  unsigned long checksum = 0;
  const auto copy_start = SteadyClock::now();
  for (long i = 0; i < messages; ++i) {
    source[static_cast<std::size_t>(i) % size] ^= 1;  // each copy sees new bytes, so none is skipped
    std::memcpy(target.data(), source.data(), size);
    // Reads back the byte just flipped; printing the sum later makes the copies count as used.
    checksum += target[static_cast<std::size_t>(i) % size];
  }
  const double copy_seconds = Seconds(SteadyClock::now() - copy_start);

  const double select_rate = messages / select_seconds;
  // The floor of one nanosecond avoids dividing by zero when a short run falls below the clock's
  // resolution.
  const double copy_rate = messages / (copy_seconds > 0 ? copy_seconds : 1e-9);
  std::printf("select: %ld messages of %zu bytes (100 elements, two nested segments)\n", messages, size);
  std::printf("select: Select %.0f messages/s\n", select_rate);
  std::printf("select: memcpy %.0f messages/s (checksum %lu)\n", copy_rate, checksum);
  std::printf("select: ratio Select/memcpy %.6f\n", select_rate / copy_rate);
  mcb.control->log_stream.release();
  return 0;
}
