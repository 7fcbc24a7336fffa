// The parsed-script dump.
#include "harness/script/script_dump.h"

#include <string>

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Renders a parsed script as plain text that tests can compare. A Line collects one output line
// through chained calls, and most of these add nothing for an empty, zero, false or null value, so
// the dump shows mainly what the script set. DumpCommandBlock chooses the fields by command type,
// and DumpParsedScript puts the lines of the whole MCB in a fixed order. Renaming a field, moving
// it or changing when it is left out changes the expected texts of the tests.
class Line {
 public:
  explicit Line(std::string start) : text_(std::move(start)) {}

  /// A text that is empty unless given: shown when not empty.
  Line& Text(const char* name, const OptText& value) {
    // A missing text is written out as <missing>, because leaving it out would make it look the
    // same as an empty one. Fields for which missing is an ordinary state go through Maybe
    // instead.
    if (!value) {
      text_ += std::string(" ") + name + "=<missing>";
    } else if (!value->empty()) {
      Quoted(name, *value);
    }
    return *this;
  }
  // A plain string cannot be missing, so this overload has just the empty case to leave out.
  Line& Text(const char* name, const std::string& value) {
    if (!value.empty()) Quoted(name, value);
    return *this;
  }
  /// A text that may be missing: shown when given, also when empty.
  Line& Maybe(const char* name, const OptText& value) {
    if (value) Quoted(name, *value);
    return *this;
  }
  Line& Flag(const char* name, bool value) {
    if (value) text_ += std::string(" ") + name;
    return *this;
  }
  // Zero is left out. Enumerations are passed here as numbers too, so an enumerator with the value
  // 0 leaves no trace in the line.
  Line& Number(const char* name, long long value) {
    if (value != 0) text_ += std::string(" ") + name + "=" + std::to_string(value);
    return *this;
  }
  // Writes the position of the linked block instead of its address, which keeps the dump the same
  // from run to run. The number matches the one DumpParsedScript puts in front of each test
  // command. A null link is left out.
  Line& Link(const char* name, const CommandBlk* block) {
    if (block != nullptr) text_ += std::string(" ") + name + "=" + std::to_string(block->position);
    return *this;
  }
  // The first count entries of codes are the ones in use. A list with 2033 and 2009 under the name
  // "suppress" gives " suppress=2033,2009", and an empty list gives nothing.
  Line& Codes(const char* name, const ReasonCodeList& list) {
    if (list.count == 0) return *this;
    text_ += std::string(" ") + name + "=";
    for (int i = 0; i < list.count; ++i) {
      if (i > 0) text_ += ',';
      text_ += std::to_string(list.codes[static_cast<std::size_t>(i)]);
    }
    return *this;
  }
  // Writes the part shared by the blocks derived from LoopAndReasonCodes. The callers put it
  // first, so the loop link and the code lists come before the command's own fields.
  Line& LoopAndCodes(const LoopAndReasonCodes& b) {
    Link("loop", b.loop);
    Codes("suppress", b.reason_codes.suppressed);
    Codes("continue", b.reason_codes.continue_on);
    Codes("break", b.reason_codes.break_on);
    return *this;
  }
  // Appends the text as it is, without quotes or escapes; the caller supplies the leading blank.
  Line& Raw(const std::string& more) {
    text_ += more;
    return *this;
  }
  std::string str() const { return text_; }

 private:
  // Line feeds and tabs are written as two characters so that a value stays on one line. Quotes
  // and backslashes are copied unchanged, so the result is meant for comparing and cannot be
  // parsed back with certainty.
  void Quoted(const char* name, std::string_view value) {
    text_ += std::string(" ") + name + "=\"";
    for (char c : value) {
      if (c == '\n') {
        text_ += "\\n";
      } else if (c == '\t') {
        text_ += "\\t";
      } else {
        text_ += c;
      }
    }
    text_ += '"';
  }
  std::string text_;
};

// Adds the content of the object a variable may hold. get_if returns null for the alternatives
// that are not held, so an object of another kind adds nothing. A pointer that is held is used
// without a test and must not be null.
void DumpObject(Line& line, const VarObject& object) {
  if (const auto* list = std::get_if<std::unique_ptr<ListInfoBlk>>(&object)) {
    line.Maybe("list_file", (*list)->list_file).Maybe("dir", (*list)->dir);
    std::string elements;
    // The bar is added once there is text before it, so the elements a and b give "a|b".
    for (const auto& e : (*list)->elements) elements += (elements.empty() ? "" : "|") + e.value;
    line.Raw(" elements=[" + elements + "]");
  } else if (const auto* mqmd = std::get_if<std::unique_ptr<MQMDInfoBlk>>(&object)) {
    line.Maybe("mqmd_file", (*mqmd)->mqmd_file).Maybe("dir", (*mqmd)->dir);
    // Names and fields are parallel arrays with the same index. The name is copied into a string
    // to get the zero-terminated text that Maybe takes.
    for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
      std::string name(kMqmdFieldNames[i]);
      line.Maybe(name.c_str(), (*mqmd)->fields[i]);
    }
  } else if (const auto* rfh2 = std::get_if<std::unique_ptr<RFH2InfoBlk>>(&object)) {
    line.Maybe("rfh2_file", (*rfh2)->rfh2_file).Maybe("dir", (*rfh2)->dir);
    line.Maybe("format", (*rfh2)->format);
    // Folders appear in list order with their stored data, including blanks added as padding.
    for (const auto& folder : (*rfh2)->folders) line.Raw(" folder:" + folder.name + "=\"" + folder.data + "\"");
    line.Number("folder_data_length", (*rfh2)->folder_data_length);
  }
}

}  // namespace

// The type field alone decides which class the block is cast to, and static_cast does not check
// it. A block whose type does not fit its real class would be undefined behaviour, so a new
// command needs the matching pair here. The position is not part of the text, because default
// commands are dumped through this function as well; the caller adds it for test commands.
std::string DumpCommandBlock(const CommandBlk& block) {
  Line line{std::string(block.Name())};
  switch (block.type) {
    case CommandType::kGetFile: {
      const auto& b = static_cast<const GetFileBlk&>(block);
      line.LoopAndCodes(b).Text("mqmd", b.mqmd).Text("rfh2", b.rfh2).Text("buffer", b.buffer);
      line.Text("file", b.file).Text("mqmd_file", b.mqmd_file).Text("rfh2_file", b.rfh2_file);
      line.Text("dir", b.dir).Text("cmd_max_wait", b.cmd_max_wait);
      break;
    }
    case CommandType::kPutFile: {
      const auto& b = static_cast<const PutFileBlk&>(block);
      // data_var goes through Maybe, so a PutFile without it shows nothing, while one with an
      // empty name shows data_var="".
      line.LoopAndCodes(b).Maybe("data_var", b.data_var).Text("mqmd", b.mqmd).Text("rfh2", b.rfh2);
      line.Text("buffer", b.buffer).Text("file", b.file).Text("mqmd_file", b.mqmd_file);
      line.Text("rfh2_file", b.rfh2_file).Text("dir", b.dir).Flag("append", b.append);
      break;
    }
    case CommandType::kInlineData: {
      const auto& b = static_cast<const InlineDataBlk&>(block);
      line.Text("buffer", b.buffer).Text("data", b.data);
      break;
    }
    case CommandType::kOverlay: {
      const auto& b = static_cast<const OverlayBlk&>(block);
      line.Text("pos", b.pos).Text("len", b.len).Text("buffer", b.buffer).Text("data", b.data);
      break;
    }
    case CommandType::kExtract: {
      const auto& b = static_cast<const ExtractBlk&>(block);
      line.Text("name", b.name).Text("pos", b.pos).Text("len", b.len).Text("buffer", b.buffer);
      break;
    }
    case CommandType::kSubstring: {
      const auto& b = static_cast<const SubstringBlk&>(block);
      line.Text("name", b.name).Text("from", b.from).Text("pos", b.pos).Text("len", b.len);
      break;
    }
    case CommandType::kGetMsg: {
      const auto& b = static_cast<const GetMsgBlk&>(block);
      line.LoopAndCodes(b).Text("connection", b.connection).Text("mqmd", b.mqmd);
      line.Text("rfh2", b.rfh2).Text("buffer", b.buffer).Text("q", b.q);
      line.Text("cmd_max_wait", b.cmd_max_wait).Text("gmo_options", b.gmo_options);
      line.Text("gmo_match_options", b.gmo_match_options).Text("gmo_wait", b.gmo_wait);
      // The ids and the sequence number use Maybe, which keeps an id given as empty apart from one
      // not given.
      line.Maybe("msg_id", b.msg_id).Maybe("correl_id", b.correl_id).Maybe("group_id", b.group_id);
      line.Maybe("msg_seq_number", b.msg_seq_number).Flag("convert", b.convert);
      line.Flag("syncpoint", b.syncpoint).Flag("remove_dlh", b.remove_dlh);
      line.Flag("remove_xqh", b.remove_xqh).Flag("interval_in_msg_id", b.interval_in_msg_id);
      line.Flag("interval_in_correl_id", b.interval_in_correl_id);
      line.Flag("gmo_wait_given", b.gmo_wait_given).Number("browse", static_cast<int>(b.browse));
      // The interval is a pointer that may be null; its name is shown instead of a position
      // because intervals are listed by name in the dump.
      if (b.interval) line.Raw(" interval=" + b.interval->name);
      break;
    }
    case CommandType::kPutMsg: {
      const auto& b = static_cast<const PutMsgBlk&>(block);
      line.LoopAndCodes(b).Text("connection", b.connection).Maybe("data_var", b.data_var);
      line.Text("mqmd", b.mqmd).Text("rfh2", b.rfh2).Text("buffer", b.buffer).Text("q", b.q);
      line.Text("qmgr", b.qmgr).Text("pmo_options", b.pmo_options).Maybe("msg_id", b.msg_id);
      line.Maybe("correl_id", b.correl_id).Maybe("group_id", b.group_id);
      line.Maybe("msg_seq_number", b.msg_seq_number).Maybe("format", b.format);
      line.Flag("syncpoint", b.syncpoint).Flag("set_identity_context", b.set_identity_context);
      line.Flag("set_all_context", b.set_all_context).Flag("interval_in_msg_id", b.interval_in_msg_id);
      line.Flag("interval_in_correl_id", b.interval_in_correl_id);
      line.Number("group", static_cast<int>(b.group));
      if (b.interval) line.Raw(" interval=" + b.interval->name);
      if (b.message_rate) {
        const MessageRateBlk& r = *b.message_rate;
        // The order is mode, from, to, incr, interval. Mode 1 with the texts 10, 50, 10 and 5
        // gives " rate=1:10:50:10:5". The colons are written even around empty texts, so each part
        // keeps its place.
        line.Raw(" rate=" + std::to_string(static_cast<int>(r.mode)) + ":" + r.from + ":" + r.to +
                 ":" + r.incr + ":" + r.interval);
      }
      line.Flag("rfh2_by_default", b.rfh2_by_default);
      break;
    }
    case CommandType::kSelect: {
      const auto& b = static_cast<const SelectBlk&>(block);
      line.LoopAndCodes(b).Text("mqmd", b.mqmd).Text("buffer", b.buffer);
      line.Text("msg_set_name", b.msg_set_name).Text("msg_num", b.msg_num);
      break;
    }
    case CommandType::kWaitOnMsgDepth: {
      const auto& b = static_cast<const WaitDepthBlk&>(block);
      line.Text("connection", b.connection).Text("q", b.q).Text("depth", b.depth);
      line.Text("cmd_max_wait", b.cmd_max_wait);
      break;
    }
    case CommandType::kWaitOnTime: {
      const auto& b = static_cast<const WaitTimeBlk&>(block);
      line.Number("kind", static_cast<int>(b.kind)).Text("interval", b.interval);
      line.Text("interval_millis", b.interval_millis).Text("time", b.time);
      break;
    }
    case CommandType::kCompare: {
      const auto& b = static_cast<const CompareBlk&>(block);
      line.Text("buffer", b.buffer).Text("file", b.file).Text("mask", b.mask);
      line.Text("regex", b.regex).Text("dir", b.dir).Text("r1", b.r1).Text("r2", b.r2);
      line.Flag("log_and_continue", b.log_and_continue);
      break;
    }
    case CommandType::kCommit: {
      const auto& b = static_cast<const CommitBlk&>(block);
      line.LoopAndCodes(b).Text("connection", b.connection);
      break;
    }
    case CommandType::kBackout: {
      const auto& b = static_cast<const BackoutBlk&>(block);
      line.LoopAndCodes(b).Text("connection", b.connection);
      break;
    }
    case CommandType::kSystem: {
      const auto& b = static_cast<const SystemBlk&>(block);
      line.Text("command", b.command).Flag("ignore_rc", b.ignore_rc);
      break;
    }
    case CommandType::kForStart: {
      const auto& b = static_cast<const ForStartBlk&>(block);
      line.Text("name", b.name).Text("from", b.from).Text("to", b.to).Text("incr", b.incr);
      line.Text("list", b.list).Link("end", b.end);
      if (b.loop_var != nullptr) {
        line.Raw(" var=" + b.loop_var->name + ":" + std::to_string(static_cast<int>(b.loop_var->type)) +
                 ":" + b.loop_var->format.value_or("<none>"));
      }
      break;
    }
    case CommandType::kForEnd: {
      const auto& b = static_cast<const ForEndBlk&>(block);
      line.Text("name", b.name).Link("start", b.start);
      break;
    }
    case CommandType::kIntervalStart:
    case CommandType::kIntervalEnd: {
      // The two interval commands are separate classes, so each needs its own cast before the
      // interval can be read the same way for both.
      const IntervalInfoBlk* interval = block.type == CommandType::kIntervalStart
                                            ? static_cast<const IntervalStartBlk&>(block).interval
                                            : static_cast<const IntervalEndBlk&>(block).interval;
      if (interval) line.Raw(" interval=" + interval->name);
      break;
    }
    case CommandType::kVar: {
      const auto& b = static_cast<const VarBlk&>(block);
      // The value uses Maybe because setting a variable to an empty text is not the same as giving
      // no value.
      line.Text("name", b.name).Text("format", b.format).Maybe("value", b.value);
      line.Maybe("from", b.from).Maybe("to", b.to).Flag("clear", b.clear);
      DumpObject(line, b.object);
      break;
    }
    case CommandType::kMathFunction: {
      const auto& b = static_cast<const MathFunctionBlk&>(block);
      line.Text("name", b.name).Text("rem", b.rem).Text("expression", b.expression);
      break;
    }
    case CommandType::kStdIn:
      line.Text("name", static_cast<const StdInBlk&>(block).name);
      break;
    case CommandType::kStdOut:
      line.Text("text", static_cast<const StdOutBlk&>(block).text);
      break;
    case CommandType::kUserLog:
      line.Text("text", static_cast<const UserLogBlk&>(block).text);
      break;
    case CommandType::kMqscCommand: {
      const auto& b = static_cast<const MqscCommandBlk&>(block);
      line.LoopAndCodes(b).Text("connection", b.connection).Text("buffer", b.buffer);
      line.Text("q", b.q).Text("mqsc_reply_dynamic_q", b.mqsc_reply_dynamic_q);
      line.Text("command", b.command).Text("cmd_max_wait", b.cmd_max_wait);
      break;
    }
    case CommandType::kIfStart: {
      const auto& b = static_cast<const IfStartBlk&>(block);
      line.Text("cond", b.cond).Flag("last_cc", b.uses_last_cc).Flag("last_rc", b.uses_last_rc);
      // Both links are positions, so the branches of an If can be followed through the listing by
      // number.
      line.Link("next", b.next_branch).Link("end", b.end);
      break;
    }
    case CommandType::kElseIf: {
      const auto& b = static_cast<const ElseIfBlk&>(block);
      line.Text("cond", b.cond).Link("start", b.start).Link("next", b.next_branch).Link("end", b.end);
      break;
    }
    case CommandType::kElse: {
      const auto& b = static_cast<const ElseBlk&>(block);
      line.Link("start", b.start).Link("next", b.next_branch).Link("end", b.end);
      break;
    }
    case CommandType::kIfEnd:
      line.Link("start", static_cast<const IfEndBlk&>(block).start);
      break;
    case CommandType::kContinue:
      line.Link("loop", static_cast<const ContinueBlk&>(block).loop);
      break;
    case CommandType::kBreak:
      line.Link("loop", static_cast<const BreakBlk&>(block).loop);
      break;
    case CommandType::kLength: {
      const auto& b = static_cast<const LengthBlk&>(block);
      line.Text("name", b.name).Text("of", b.of);
      break;
    }
    case CommandType::kPosition: {
      const auto& b = static_cast<const PositionBlk&>(block);
      line.Text("name", b.name).Text("of", b.of).Text("in", b.in).Text("from", b.from);
      break;
    }
    // A type without a case is still shown, by its name alone.
    default:
      break;
  }
  return line.str();
}

// Builds the dump in a fixed order: Control with its message sets, connections, intervals,
// defaults, flags and then the tests. Parts with nothing to show are left out, so an MCB without
// content gives an empty string. It reads the MCB as it stands, so a dump before ResolveCIBVars
// shows the unresolved references and one after it the resolved texts.
std::string DumpParsedScript(const MCB& mcb) {
  std::string out;
  auto add = [&out](const Line& line) { out += line.str() + "\n"; };
  if (mcb.control) {
    const ControlInfoBlk& c = *mcb.control;
    const ConnectionTexts& s = c.connection;
    Line control("control");
    control.Maybe("qmgr", s.qmgr).Maybe("channel", s.channel).Maybe("host", s.host).Maybe("port", s.port);
    control.Maybe("key_repository", s.key_repository).Maybe("ssl_cipher_spec", s.ssl_cipher_spec);
    control.Maybe("ssl_peer_name", s.ssl_peer_name).Maybe("max_msg_length", s.max_msg_length);
    control.Maybe("log_file", c.log_file).Maybe("log_dir", c.log_dir).Flag("log_append", c.log_append);
    control.Maybe("report_file", c.report_file).Maybe("report_dir", c.report_dir);
    control.Flag("report_append", c.report_append).Maybe("user_log_file", c.user_log_file);
    control.Maybe("user_log_dir", c.user_log_dir).Flag("user_log_append", c.user_log_append);
    control.Maybe("interval_prefix", c.interval_file_prefix);
    control.Maybe("interval_delimiter", c.interval_delimiter);
    control.Maybe("interval_extension", c.interval_extension).Maybe("interval_dir", c.interval_dir);
    control.Flag("interval_append", c.interval_append);
    // This number and the three below are compared with the value a script gets when it does not
    // set them, and shown when they differ. Number would not do here, as it hides 0 and would
    // print the ordinary value each time. If such a value changes in the control block, the
    // comparison has to follow, or the entry appears in every control line.
    if (c.test_max_wait != 60) control.Raw(" test_max_wait=" + std::to_string(c.test_max_wait));
    if (c.next_log_msg_interval != 5) {
      control.Raw(" next_log_msg_interval=" + std::to_string(c.next_log_msg_interval));
    }
    if (c.concurrency != 1) control.Raw(" concurrency=" + std::to_string(c.concurrency));
    if (c.concurrency_wait != 20) control.Raw(" concurrency_wait=" + std::to_string(c.concurrency_wait));
    control.Maybe("on_error", c.on_error).Maybe("conv_table_dir", c.conv_table_dir);
    control.Maybe("local_encoding", c.local_encoding_text).Maybe("local_ccsid", c.local_ccsid_text);
    // A line that still consists of its start word has nothing to tell and is dropped. After
    // ResolveCIBVars this does not happen, because log_file and report_file are then at least
    // "NONE".
    if (control.str() != "control") add(control);
    for (const auto& m : c.msg_set_files) {
      add(Line("msgset " + m.msg_set_name)
              .Maybe("file", m.file)
              .Maybe("dir", m.directory)
              .Text("parser", m.parser_name));
    }
  }
  for (const auto& conn : mcb.connections) {
    // The texts of a connection are plain strings, so an empty setting is left out, whereas the
    // control line shows its own settings even when they are empty.
    add(Line("connection " + conn->name)
            .Text("qmgr", conn->qmgr)
            .Text("channel", conn->channel)
            .Text("host", conn->host)
            .Text("port", conn->port)
            .Text("key_repository", conn->key_repository)
            .Text("ssl_cipher_spec", conn->ssl_cipher_spec)
            .Text("ssl_peer_name", conn->ssl_peer_name)
            .Text("max_msg_length", conn->max_msg_length));
  }
  for (const auto& interval : mcb.intervals) {
    add(Line("interval " + interval->name)
            .Flag("start", interval->start_defined)
            .Flag("end", interval->end_defined));
  }
  if (mcb.defaults) {
    for (const auto& var : mcb.defaults->variables) {
      Line line("default var " + std::string(VarTypeWord(var->type)) + " " + var->name);
      line.Maybe("format", var->format).Maybe("value", var->value);
      // Default variables can hold a list, MQMD or RFH2 just as the Var command can, so both go
      // through DumpObject.
      DumpObject(line, var->object);
      add(line);
    }
    for (const auto& block : mcb.defaults->commands) {
      // An entry of the default commands may be null, which means there is nothing to dump for it.
      if (block) add(Line("default " + DumpCommandBlock(*block)));
    }
  }
  Line flags("flags");
  const char* counted[] = {"GetFile", "PutFile", "GetMsg", "PutMsg", "Compare"};
  // The names are matched to used[] by index, so their order has to follow that of the counters.
  // The array has five names, and kCountedCommands must not be larger than that.
  for (int i = 0; i < kCountedCommands; ++i) flags.Flag(counted[i], mcb.commands.used[i]);
  flags.Flag("mq", mcb.mq_used).Flag("mqsc", mcb.mqsc_used).Flag("gmo_wait", mcb.gmo_wait_used);
  flags.Flag("message_rate", mcb.message_rate_used);
  if (flags.str() != "flags") add(flags);
  for (const auto& test : mcb.pending_tests) {
    add(Line("test " + test->name));
    for (const auto& block : test->commands) {
      // The leading number is the position that loop, start, next and end refer to: "loop=3" in a
      // command points to the line of the same test that begins with 3.
      add(Line("  " + std::to_string(block->position) + " " + DumpCommandBlock(*block)));
    }
  }
  return out;
}

}  // namespace korvane
