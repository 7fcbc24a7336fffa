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

CommandBlk* ScriptParser::AppendToTest(std::unique_ptr<CommandBlk> block) {
  if (test_ == nullptr) {
    RefuseMisplaced(ParentName());
    return nullptr;
  }
  return AppendCommand(test_->commands, std::move(block));
}

std::unique_ptr<CommandBlk> ScriptParser::BuildCommand(ElementCode code) {
  CSE& cse = *mcb_.cse;
  ForStartBlk* loop = mcb_.open_loops.empty() ? nullptr : mcb_.open_loops.back().start;
  auto attr = [this](Attr a) -> OptText { return AttrText(a); };
  auto loop_and_codes = [&](LoopAndReasonCodes& block) {
    block.loop = loop;
    block.reason_codes.suppressed = mcb_.suppressed_codes;
    block.reason_codes.continue_on = mcb_.continue_codes;
    block.reason_codes.break_on = mcb_.break_codes;
  };
  auto data_var = [this]() -> OptText {
    return AttrGiven(Attr::kDataVar) ? OptText(AttrText(Attr::kDataVar)) : std::nullopt;
  };

  std::unique_ptr<CommandBlk> built;
  switch (code) {
    case ElementCode::kGetFile: {
      auto b = std::make_unique<GetFileBlk>();
      loop_and_codes(*b);
      b->mqmd = attr(Attr::kMQMD);
      b->rfh2 = attr(Attr::kRFH2);
      b->buffer = Given(cse.buffer);
      b->file = Given(cse.file);
      b->mqmd_file = Given(cse.mqmd_file);
      b->rfh2_file = Given(cse.rfh2_file);
      b->dir = Given(cse.dir);
      b->cmd_max_wait = Given(cse.cmd_max_wait);
      built = std::move(b);
      break;
    }
    case ElementCode::kPutFile: {
      auto b = std::make_unique<PutFileBlk>();
      loop_and_codes(*b);
      b->data_var = data_var();
      b->mqmd = attr(Attr::kMQMD);
      b->rfh2 = attr(Attr::kRFH2);
      b->buffer = Given(cse.buffer);
      b->file = Given(cse.file);
      b->mqmd_file = Given(cse.mqmd_file);
      b->rfh2_file = Given(cse.rfh2_file);
      b->dir = Given(cse.dir);
      b->append = cse.append;
      built = std::move(b);
      break;
    }
    case ElementCode::kInlineData: {
      auto b = std::make_unique<InlineDataBlk>();
      b->buffer = Given(cse.buffer);
      b->data = Given(cse.data);
      built = std::move(b);
      break;
    }
    case ElementCode::kOverlay: {
      auto b = std::make_unique<OverlayBlk>();
      b->pos = attr(Attr::kPos);
      b->len = attr(Attr::kLen);
      b->buffer = Given(cse.buffer);
      b->data = Given(cse.data);
      built = std::move(b);
      break;
    }
    case ElementCode::kExtract: {
      auto b = std::make_unique<ExtractBlk>();
      b->name = attr(Attr::kName);
      b->pos = attr(Attr::kPos);
      b->len = attr(Attr::kLen);
      b->buffer = Given(cse.buffer);
      built = std::move(b);
      break;
    }
    case ElementCode::kSubstring: {
      auto b = std::make_unique<SubstringBlk>();
      b->name = attr(Attr::kName);
      b->from = attr(Attr::kFrom);
      b->pos = attr(Attr::kPos);
      b->len = attr(Attr::kLen);
      built = std::move(b);
      break;
    }
    case ElementCode::kGetMsg: {
      auto b = std::make_unique<GetMsgBlk>();
      loop_and_codes(*b);
      b->connection = attr(Attr::kConnection);
      b->mqmd = attr(Attr::kMQMD);
      b->rfh2 = attr(Attr::kRFH2);
      b->buffer = Given(cse.buffer);
      b->q = Given(cse.q);
      b->cmd_max_wait = Given(cse.cmd_max_wait);
      b->gmo_options = Given(cse.gmo_options);
      b->gmo_match_options = Given(cse.gmo_match_options);
      b->gmo_wait = Given(cse.gmo_wait);
      b->msg_id = cse.msg_id;
      b->correl_id = cse.correl_id;
      b->group_id = cse.group_id;
      b->msg_seq_number = cse.msg_seq_number;
      b->convert = cse.convert;
      b->syncpoint = cse.syncpoint;
      b->remove_dlh = cse.remove_dlh;
      b->remove_xqh = cse.remove_xqh;
      b->interval_in_msg_id = cse.interval_in_msg_id;
      b->interval_in_correl_id = cse.interval_in_correl_id;
      b->gmo_wait_given = !b->gmo_wait->empty();
      b->browse = cse.browse;
      b->interval = cse.interval_ref;
      cse.interval_ref = nullptr;
      built = std::move(b);
      break;
    }
    case ElementCode::kPutMsg: {
      auto b = std::make_unique<PutMsgBlk>();
      loop_and_codes(*b);
      b->connection = attr(Attr::kConnection);
      b->data_var = data_var();
      b->mqmd = attr(Attr::kMQMD);
      b->rfh2 = attr(Attr::kRFH2);
      b->buffer = Given(cse.buffer);
      b->q = Given(cse.q);
      b->qmgr = Given(cse.qmgr);
      b->pmo_options = Given(cse.pmo_options);
      b->msg_id = cse.msg_id;
      b->correl_id = cse.correl_id;
      b->group_id = cse.group_id;
      b->msg_seq_number = cse.msg_seq_number;
      b->format = cse.format;
      b->syncpoint = cse.syncpoint;
      b->set_identity_context = cse.set_identity_context;
      b->set_all_context = cse.set_all_context;
      b->interval_in_msg_id = cse.interval_in_msg_id;
      b->interval_in_correl_id = cse.interval_in_correl_id;
      b->group = cse.group;
      b->interval = cse.interval_ref;
      cse.interval_ref = nullptr;
      b->message_rate = std::move(cse.message_rate);
      built = std::move(b);
      break;
    }
    case ElementCode::kSelect: {
      auto b = std::make_unique<SelectBlk>();
      loop_and_codes(*b);
      b->mqmd = attr(Attr::kMQMD);
      b->buffer = Given(cse.buffer);
      b->msg_set_name = attr(Attr::kMsgSetName);
      b->msg_num = attr(Attr::kMsgNum);
      built = std::move(b);
      break;
    }
    case ElementCode::kWaitOnMsgDepth: {
      auto b = std::make_unique<WaitDepthBlk>();
      b->connection = attr(Attr::kConnection);
      b->q = Given(cse.q);
      b->depth = Given(cse.depth);
      b->cmd_max_wait = Given(cse.cmd_max_wait);
      built = std::move(b);
      break;
    }
    case ElementCode::kWaitOnTime: {
      int given = (cse.interval ? 1 : 0) + (cse.interval_millis ? 1 : 0) + (cse.time ? 1 : 0);
      if (given > 1) {
        ConsoleMsg(185);
        Fail();
        return nullptr;
      }
      auto b = std::make_unique<WaitTimeBlk>();
      b->interval = Given(cse.interval);
      b->interval_millis = Given(cse.interval_millis);
      b->time = Given(cse.time);
      if (cse.interval) b->kind = WaitKind::kInterval;
      if (cse.interval_millis) b->kind = WaitKind::kIntervalMillis;
      if (cse.time) b->kind = WaitKind::kTime;
      built = std::move(b);
      break;
    }
    case ElementCode::kCompare: {
      auto b = std::make_unique<CompareBlk>();
      b->buffer = Given(cse.buffer);
      b->file = Given(cse.file);
      b->mask = Given(cse.mask);
      b->regex = Given(cse.regex);
      b->dir = Given(cse.dir);
      b->r1 = Given(cse.r1);
      b->r2 = Given(cse.r2);
      b->log_and_continue = cse.log_and_continue;
      built = std::move(b);
      break;
    }
    case ElementCode::kCommit: {
      auto b = std::make_unique<CommitBlk>();
      loop_and_codes(*b);
      b->connection = attr(Attr::kConnection);
      built = std::move(b);
      break;
    }
    case ElementCode::kBackout: {
      auto b = std::make_unique<BackoutBlk>();
      loop_and_codes(*b);
      b->connection = attr(Attr::kConnection);
      built = std::move(b);
      break;
    }
    case ElementCode::kSystem: {
      auto b = std::make_unique<SystemBlk>();
      b->command = Given(cse.command);
      b->ignore_rc = cse.ignore_rc;
      built = std::move(b);
      break;
    }
    case ElementCode::kMqscCommand: {
      auto b = std::make_unique<MqscCommandBlk>();
      loop_and_codes(*b);
      b->connection = attr(Attr::kConnection);
      b->buffer = Given(cse.buffer);
      b->q = Given(cse.q);
      b->mqsc_reply_dynamic_q = Given(cse.mqsc_reply_dynamic_q);
      b->command = Given(cse.command);
      b->cmd_max_wait = Given(cse.cmd_max_wait);
      built = std::move(b);
      break;
    }
    case ElementCode::kAdd:
    case ElementCode::kSubtract:
    case ElementCode::kMultiply:
    case ElementCode::kDivide:
    case ElementCode::kEval: {
      auto function = static_cast<MathFunction>(static_cast<int>(code) -
                                                static_cast<int>(ElementCode::kAdd) + 1);
      auto b = std::make_unique<MathFunctionBlk>(function);
      b->name = attr(Attr::kName);
      b->rem = attr(Attr::kRem);
      b->expression = CharText();
      built = std::move(b);
      break;
    }
    case ElementCode::kStdOut: {
      auto b = std::make_unique<StdOutBlk>();
      b->text = CharText();
      built = std::move(b);
      break;
    }
    case ElementCode::kUserLog: {
      auto b = std::make_unique<UserLogBlk>();
      b->text = CharText();
      built = std::move(b);
      break;
    }
    case ElementCode::kLength: {
      auto b = std::make_unique<LengthBlk>();
      b->name = attr(Attr::kName);
      b->of = attr(Attr::kOf);
      built = std::move(b);
      break;
    }
    case ElementCode::kPosition: {
      auto b = std::make_unique<PositionBlk>();
      b->name = attr(Attr::kName);
      b->of = attr(Attr::kOf);
      b->in = attr(Attr::kIn);
      b->from = attr(Attr::kFrom);
      built = std::move(b);
      break;
    }
    case ElementCode::kContinue: {
      auto b = std::make_unique<ContinueBlk>();
      b->loop = loop;
      built = std::move(b);
      break;
    }
    case ElementCode::kBreak: {
      auto b = std::make_unique<BreakBlk>();
      b->loop = loop;
      built = std::move(b);
      break;
    }
    case ElementCode::kExitTest:
      built = std::make_unique<ExitTestBlk>();
      break;
    case ElementCode::kFailTest:
      built = std::make_unique<FailTestBlk>();
      break;
    default:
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
