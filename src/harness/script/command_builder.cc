// Command blocks built at their end tag from the attribute buffers and the CSE.
// Tested by script_parser_test.cc.
#include <memory>
#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/script/cse.h"
#include "harness/script/parse_state.h"

namespace korvane {
namespace {

/// A text the command gives: empty when the element or attribute was not given.
OptText Given(const OptText& text) { return text.value_or(""); }

}  // namespace

// Takes ownership of the block in either case. With no open test the block is refused and
// destroyed on return, so a caller that kept a raw pointer to it may use that pointer only when
// the result is not null.
CommandBlk* ScriptParser::AppendToTest(std::unique_ptr<CommandBlk> block) {
  if (test_ == nullptr) {
    RefuseMisplaced(ParentName());
    return nullptr;
  }
  return AppendCommand(test_->commands, std::move(block));
}

// Picks the block type from the element code, fills it through take_fields, then empties the CSE
// and the reason codes for the next command. The finished block is returned and not yet part of a
// test. Null means the element was refused and the error already reported.
std::unique_ptr<CommandBlk> ScriptParser::BuildCommand(ElementCode code) {
  CSE& cse = *mcb_.cse;
  // The innermost open loop, or null outside any loop. Blocks with a loop field keep this pointer.
  ForStartBlk* loop = mcb_.open_loops.empty() ? nullptr : mcb_.open_loops.back().start;

  // Every field of a command block takes the attribute, sub-element or character data of its own
  // name, and a block has no field for what its command does not take, so each one is described
  // here once. Texts not given are stored empty, except the identifiers and Format of GetMsg and
  // PutMsg, which stay missing.
  auto take_fields = [&](auto block) -> std::unique_ptr<CommandBlk> {
    // Must be the concrete block type, not CommandBlk: each requires test below is decided at
    // compile time for that type, and the assignment is dropped where the field does not exist. A
    // new field with one of these names is therefore filled without further code, while a field
    // with a new name stays at its default until a line is added here.
    auto& b = *block;
    if constexpr (requires { b.loop; }) b.loop = loop;
    // The codes are copied now because the lists in the MCB are cleared at the end of this
    // function.
    if constexpr (requires { b.reason_codes; }) {
      b.reason_codes.suppressed = mcb_.suppressed_codes;
      b.reason_codes.continue_on = mcb_.continue_codes;
      b.reason_codes.break_on = mcb_.break_codes;
    }
    // Attributes.
    if constexpr (requires { b.connection; }) b.connection = AttrText(Attr::kConnection);
    if constexpr (requires { b.data_var; }) {
      // Keeps a missing attribute apart from an empty one: no DataVar gives nullopt, while
      // DataVar="" gives an empty text.
      b.data_var = AttrGiven(Attr::kDataVar) ? OptText(AttrText(Attr::kDataVar)) : std::nullopt;
    }
    if constexpr (requires { b.mqmd; }) b.mqmd = AttrText(Attr::kMQMD);
    if constexpr (requires { b.rfh2; }) b.rfh2 = AttrText(Attr::kRFH2);
    if constexpr (requires { b.name; }) b.name = AttrText(Attr::kName);
    if constexpr (requires { b.rem; }) b.rem = AttrText(Attr::kRem);
    if constexpr (requires { b.of; }) b.of = AttrText(Attr::kOf);
    if constexpr (requires { b.in; }) b.in = AttrText(Attr::kIn);
    if constexpr (requires { b.from; }) b.from = AttrText(Attr::kFrom);
    if constexpr (requires { b.pos; }) b.pos = AttrText(Attr::kPos);
    if constexpr (requires { b.len; }) b.len = AttrText(Attr::kLen);
    if constexpr (requires { b.msg_set_name; }) b.msg_set_name = AttrText(Attr::kMsgSetName);
    if constexpr (requires { b.msg_num; }) b.msg_num = AttrText(Attr::kMsgNum);
    // Character data.
    if constexpr (requires { b.text; }) b.text = CharText();
    // Reads the same character data as text above; the field name only says how the command uses
    // it.
    if constexpr (requires { b.expression; }) b.expression = CharText();
    // Text sub-elements.
    if constexpr (requires { b.buffer; }) b.buffer = Given(cse.buffer);
    if constexpr (requires { b.data; }) b.data = Given(cse.data);
    if constexpr (requires { b.file; }) b.file = Given(cse.file);
    if constexpr (requires { b.mqmd_file; }) b.mqmd_file = Given(cse.mqmd_file);
    if constexpr (requires { b.rfh2_file; }) b.rfh2_file = Given(cse.rfh2_file);
    if constexpr (requires { b.dir; }) b.dir = Given(cse.dir);
    if constexpr (requires { b.mask; }) b.mask = Given(cse.mask);
    if constexpr (requires { b.regex; }) b.regex = Given(cse.regex);
    if constexpr (requires { b.r1; }) b.r1 = Given(cse.r1);
    if constexpr (requires { b.r2; }) b.r2 = Given(cse.r2);
    if constexpr (requires { b.q; }) b.q = Given(cse.q);
    if constexpr (requires { b.qmgr; }) b.qmgr = Given(cse.qmgr);
    if constexpr (requires { b.depth; }) b.depth = Given(cse.depth);
    if constexpr (requires { b.command; }) b.command = Given(cse.command);
    if constexpr (requires { b.mqsc_reply_dynamic_q; }) {
      b.mqsc_reply_dynamic_q = Given(cse.mqsc_reply_dynamic_q);
    }
    if constexpr (requires { b.cmd_max_wait; }) b.cmd_max_wait = Given(cse.cmd_max_wait);
    if constexpr (requires { b.pmo_options; }) b.pmo_options = Given(cse.pmo_options);
    if constexpr (requires { b.gmo_options; }) b.gmo_options = Given(cse.gmo_options);
    if constexpr (requires { b.gmo_match_options; }) {
      b.gmo_match_options = Given(cse.gmo_match_options);
    }
    if constexpr (requires { b.gmo_wait; }) {
      b.gmo_wait = Given(cse.gmo_wait);
      // The dereference is valid because Given always returns a text. A missing element and an
      // empty one both leave the flag false, so the flag and not the optional tells whether there
      // is a wait value.
      b.gmo_wait_given = !b.gmo_wait->empty();
    }
    // One test stands for four fields: a block that has msg_id must have the other three too, or
    // it does not compile. They are copied without Given, so that an identifier that was not given
    // stays distinct from an empty one.
    if constexpr (requires { b.msg_id; }) {
      b.msg_id = cse.msg_id;
      b.correl_id = cse.correl_id;
      b.group_id = cse.group_id;
      b.msg_seq_number = cse.msg_seq_number;
    }
    if constexpr (requires { b.format; }) b.format = cse.format;
    // Flag sub-elements, modes and the blocks the sub-elements left behind.
    if constexpr (requires { b.append; }) b.append = cse.append;
    if constexpr (requires { b.ignore_rc; }) b.ignore_rc = cse.ignore_rc;
    if constexpr (requires { b.log_and_continue; }) b.log_and_continue = cse.log_and_continue;
    if constexpr (requires { b.convert; }) b.convert = cse.convert;
    if constexpr (requires { b.syncpoint; }) b.syncpoint = cse.syncpoint;
    if constexpr (requires { b.remove_dlh; }) b.remove_dlh = cse.remove_dlh;
    if constexpr (requires { b.remove_xqh; }) b.remove_xqh = cse.remove_xqh;
    if constexpr (requires { b.set_identity_context; }) {
      b.set_identity_context = cse.set_identity_context;
    }
    if constexpr (requires { b.set_all_context; }) b.set_all_context = cse.set_all_context;
    if constexpr (requires { b.browse; }) b.browse = cse.browse;
    if constexpr (requires { b.group; }) b.group = cse.group;
    // As with msg_id, one field name vouches for all three.
    if constexpr (requires { b.interval_in_msg_id; }) {
      b.interval_in_msg_id = cse.interval_in_msg_id;
      b.interval_in_correl_id = cse.interval_in_correl_id;
      b.interval = cse.interval_ref;  // the interval either of the two names
      // The block holds the interval from here on, and the CSE lets go of it so that no later
      // command picks it up.
      cse.interval_ref = nullptr;
    }
    // Moved out of the CSE instead of copied, so the block takes over what the MessageRate element
    // left there. This can be done only once for each command.
    if constexpr (requires { b.message_rate; }) b.message_rate = std::move(cse.message_rate);
    return block;
  };

  std::unique_ptr<CommandBlk> built;
  switch (code) {
    // clang-format off
    case ElementCode::kGetFile: built = take_fields(std::make_unique<GetFileBlk>()); break;
    case ElementCode::kPutFile: built = take_fields(std::make_unique<PutFileBlk>()); break;
    case ElementCode::kInlineData: built = take_fields(std::make_unique<InlineDataBlk>()); break;
    case ElementCode::kOverlay: built = take_fields(std::make_unique<OverlayBlk>()); break;
    case ElementCode::kExtract: built = take_fields(std::make_unique<ExtractBlk>()); break;
    case ElementCode::kSubstring: built = take_fields(std::make_unique<SubstringBlk>()); break;
    case ElementCode::kGetMsg: built = take_fields(std::make_unique<GetMsgBlk>()); break;
    case ElementCode::kPutMsg: built = take_fields(std::make_unique<PutMsgBlk>()); break;
    case ElementCode::kSelect: built = take_fields(std::make_unique<SelectBlk>()); break;
    case ElementCode::kWaitOnMsgDepth: built = take_fields(std::make_unique<WaitDepthBlk>()); break;
    case ElementCode::kCompare: built = take_fields(std::make_unique<CompareBlk>()); break;
    case ElementCode::kCommit: built = take_fields(std::make_unique<CommitBlk>()); break;
    case ElementCode::kBackout: built = take_fields(std::make_unique<BackoutBlk>()); break;
    case ElementCode::kSystem: built = take_fields(std::make_unique<SystemBlk>()); break;
    case ElementCode::kMqscCommand: built = take_fields(std::make_unique<MqscCommandBlk>()); break;
    case ElementCode::kStdOut: built = take_fields(std::make_unique<StdOutBlk>()); break;
    case ElementCode::kUserLog: built = take_fields(std::make_unique<UserLogBlk>()); break;
    case ElementCode::kLength: built = take_fields(std::make_unique<LengthBlk>()); break;
    case ElementCode::kPosition: built = take_fields(std::make_unique<PositionBlk>()); break;
    case ElementCode::kContinue: built = take_fields(std::make_unique<ContinueBlk>()); break;
    case ElementCode::kBreak: built = take_fields(std::make_unique<BreakBlk>()); break;
    // ExitTest and FailTest skip take_fields and so keep none of the gathered values. They still
    // reach the clearing below, which drops anything collected for them.
    case ElementCode::kExitTest: built = std::make_unique<ExitTestBlk>(); break;
    case ElementCode::kFailTest: built = std::make_unique<FailTestBlk>(); break;
    // clang-format on
    case ElementCode::kAdd:
    case ElementCode::kSubtract:
    case ElementCode::kMultiply:
    case ElementCode::kDivide:
    case ElementCode::kEval: {
      // Maps the element code to MathFunction by position: kAdd gives 0 + 1 = 1, and a code two
      // places after kAdd gives 3. This holds only while both enumerations list the functions in
      // the same order without gaps, and the casts would not reveal a mismatch.
      auto function = static_cast<MathFunction>(static_cast<int>(code) -
                                                static_cast<int>(ElementCode::kAdd) + 1);
      built = take_fields(std::make_unique<MathFunctionBlk>(function));
      break;
    }
    case ElementCode::kWaitOnTime: {
      // WaitOnTime takes one of its three settings, and its kind says which.
      int given = (cse.interval ? 1 : 0) + (cse.interval_millis ? 1 : 0) + (cse.time ? 1 : 0);
      if (given > 1) {
        ConsoleMsg(185);
        Fail();
        return nullptr;
      }
      // Filled by hand because the kind depends on which setting was present, and that can no
      // longer be seen once Given has turned the missing ones into empty texts. The tests below
      // therefore look at the CSE and not at the block.
      auto b = std::make_unique<WaitTimeBlk>();
      b->interval = Given(cse.interval);
      b->interval_millis = Given(cse.interval_millis);
      b->time = Given(cse.time);
      // At most one of the three conditions is true after the count above, so their order does not
      // matter.
      if (cse.interval) b->kind = WaitKind::kInterval;
      if (cse.interval_millis) b->kind = WaitKind::kIntervalMillis;
      if (cse.time) b->kind = WaitKind::kTime;
      built = std::move(b);
      break;
    }
    default:
      // Reached for an element code that has no command block, which is a mistake in the calling
      // code and not in the script; hence the source position in the message.
      RefuseLogic("Invalid command element", __LINE__, __FILE__);
      return nullptr;
  }
  // Reason codes belong to the command they were written in: a command that does not take them
  // drops them too, so they never reach a later command.
  cse.Clear();
  mcb_.suppressed_codes.Clear();
  mcb_.continue_codes.Clear();
  mcb_.break_codes.Clear();
  return built;
}

}  // namespace korvane
