/*
 * Table-driven checks of the parser and of the helpers it shares with the code that runs commands.
 * Accepted commands are flattened by Dump into one line and compared with a literal, so a field
 * that is wrongly set shows up as well as one that is missing. Refused commands must return false
 * and give the exact catalogue text, which also fixes which fault is reported for each input. The
 * remaining tests cover name matching, the attribute table and the filling in of message
 * arguments. The table rows are independent of each other and may be reordered or extended freely.
 */
#include "kqm/mqsc/parser.h"

#include <gtest/gtest.h>

#include "kqm/mqsc/catalogue.h"

namespace kqm::mqsc {
namespace {

/// A compact form of a parsed command: verb, type, name and every field that is not at its default.
std::string Dump(const Command& c) {
  // The names come from the parsed enums and not from the input, so "DEF QL(A)" and "DEFINE
  // QLOCAL(A)" give the same dump.
  std::string out = std::string(VerbName(c.verb)) + " " + std::string(ObjectTypeName(c.type));
  // Queue manager commands carry no name, so PING QMGR prints without parentheses.
  if (!c.name.empty()) out += "(" + c.name + ")";
  // The name keeps its asterisk and the flag is printed besides, as in "(APP.*) generic".
  if (c.generic) out += " generic";
  if (c.like) out += " like=" + *c.like;
  // Just the positive form leaves a trace: NOREPLACE dumps like a command that gives neither
  // keyword, and NOPURGE does the same for purge.
  if (c.replace) out += " replace";
  if (c.purge) out += " purge";
  if (c.display_all) out += " all";
  // TYPE(ALL) leaves the filter unset, so it dumps like DISPLAY QUEUE(*) without TYPE.
  if (c.type_filter) out += " type=" + std::string(ObjectTypeName(*c.type_filter));
  // Attributes stay in the order asked for, with repeats dropped: MAXDEPTH CURDEPTH MAXDEPTH gives
  // MAXDEPTH CURDEPTH. QMNAME, QUEUE and TYPE are accepted as bare keywords but add no entry here.
  for (Attr a : c.display) out += " " + std::string(Info(a).name);
  // Settings also keep the order of the command. The name is looked up from the attribute, so the
  // synonym TARGQ prints as TARGET.
  for (const Setting& s : c.settings) {
    out += " " + std::string(Info(s.attr).name) + "=";
    // The kind of the attribute decides which field of the setting holds its value. Quotes around
    // text make an empty value visible, as in DEADQ=''. Inner quotes are not doubled again, so
    // DESCR('x''y') prints as DESCR='x'y'. A flag attribute would print its text field here,
    // although ApplySetting reads a flag from number.
    out += Info(s.attr).kind == ValueKind::kInteger ? std::to_string(s.number) : "'" + s.text + "'";
  }
  return out;
}

// Several rows pin the folding rule: unquoted words become upper case and quoted ones keep theirs,
// so app.q is stored as APP.Q but 'app.q' as app.q. A quoted blank is stored as an empty string,
// which is how a command clears DEADQ or RQMNAME. The 48-character name and the 64-character DESCR
// are the longest accepted; the refusal table holds the same two with one character more.
TEST(Parse, ValidCommands) {
  struct Case {
    const char* text;
    const char* dump;
  } cases[] = {
      {"PING QMGR", "PING QMGR"},
      {"ping qmgr", "PING QMGR"},
      {"DISPLAY QMGR", "DISPLAY QMGR"},
      {"DIS QMGR ALL", "DISPLAY QMGR all"},
      {"DISPLAY QMGR CCSID CMDSERV QMNAME", "DISPLAY QMGR CCSID CMDSERV"},
      {"ALTER QMGR CMDSERV(disabled) DEADQ(MY.DLQ) DESCR('Test qm')",
       "ALTER QMGR CMDSERV='DISABLED' DEADQ='MY.DLQ' DESCR='Test qm'"},
      {"ALTER QMGR DEADQ(' ')", "ALTER QMGR DEADQ=''"},
      {"ALTER QMGR MAXMSGL(104857600) CCSID(819)", "ALTER QMGR MAXMSGL=104857600 CCSID=819"},
      {"define qlocal(app.q)", "DEFINE QLOCAL(APP.Q)"},
      {"DEFINE QLOCAL('app.q') REPLACE", "DEFINE QLOCAL(app.q) replace"},
      {"DEF QL(A) NOREPLACE", "DEFINE QLOCAL(A)"},
      {"DEFINE QLOCAL(A) LIKE(B) MAXDEPTH(0) MAXMSGL(100) DEFPSIST(YES) DEFPRTY(9) GET(DISABLED) "
       "PUT(ENABLED) USAGE(XMITQ) DESCR('x''y')",
       "DEFINE QLOCAL(A) like=B MAXDEPTH=0 MAXMSGL=100 DEFPSIST='YES' DEFPRTY=9 GET='DISABLED' PUT='ENABLED' "
       "USAGE='XMITQ' DESCR='x'y'"},
      {"DEFINE QMODEL(M) DEFTYPE(PERMDYN) MAXDEPTH(10)", "DEFINE QMODEL(M) DEFTYPE='PERMDYN' MAXDEPTH=10"},
      {"DEFINE QALIAS(AL) TARGET(APP.Q) PUT(DISABLED)", "DEFINE QALIAS(AL) TARGET='APP.Q' PUT='DISABLED'"},
      {"DEFINE QA(AL) TARGQ(APP.Q)", "DEFINE QALIAS(AL) TARGET='APP.Q'"},
      {"DEFINE QREMOTE(R) RNAME(THEIR.Q) RQMNAME(QM2) XMITQ(QM2.XMIT)",
       "DEFINE QREMOTE(R) RNAME='THEIR.Q' RQMNAME='QM2' XMITQ='QM2.XMIT'"},
      {"ALTER QLOCAL(A) MAXDEPTH(100)", "ALTER QLOCAL(A) MAXDEPTH=100"},
      {"ALTER QR(R) RQMNAME(' ')", "ALTER QREMOTE(R) RQMNAME=''"},
      {"DELETE QLOCAL(A)", "DELETE QLOCAL(A)"},
      {"DELETE QLOCAL(A) PURGE", "DELETE QLOCAL(A) purge"},
      {"DELETE QLOCAL(A) NOPURGE", "DELETE QLOCAL(A)"},
      {"DELETE QMODEL(M)", "DELETE QMODEL(M)"},
      {"DELETE QALIAS(AL)", "DELETE QALIAS(AL)"},
      {"DELETE QREMOTE(R)", "DELETE QREMOTE(R)"},
      {"CLEAR QLOCAL(A)", "CLEAR QLOCAL(A)"},
      {"DISPLAY QUEUE(*)", "DISPLAY QUEUE(*) generic"},
      {"DISPLAY Q(APP.*) ALL", "DISPLAY QUEUE(APP.*) generic all"},
      {"DISPLAY QUEUE(*) TYPE(QLOCAL) CURDEPTH", "DISPLAY QUEUE(*) generic type=QLOCAL CURDEPTH"},
      {"DISPLAY QUEUE(*) TYPE(ALL)", "DISPLAY QUEUE(*) generic"},
      {"DISPLAY QUEUE(A) RNAME TARGET", "DISPLAY QUEUE(A) RNAME TARGET"},
      {"DISPLAY QLOCAL(A) MAXDEPTH CURDEPTH MAXDEPTH", "DISPLAY QLOCAL(A) MAXDEPTH CURDEPTH"},
      {"DISPLAY QLOCAL(A) QUEUE TYPE", "DISPLAY QLOCAL(A)"},
      {"DISPLAY QSTATUS(KORVANE.*) IPPROCS OPPROCS", "DISPLAY QSTATUS(KORVANE.*) generic IPPROCS OPPROCS"},
      {"DISPLAY QALIAS(A) TARGET", "DISPLAY QALIAS(A) TARGET"},
      {"DISPLAY QREMOTE(R) XMITQ", "DISPLAY QREMOTE(R) XMITQ"},
      {"DISPLAY QMODEL(M) DEFTYPE", "DISPLAY QMODEL(M) DEFTYPE"},
      {"DEFINE QLOCAL(A23456789012345678901234567890123456789012345678)",
       "DEFINE QLOCAL(A23456789012345678901234567890123456789012345678)"},
      {"DEFINE QLOCAL(a/b_c%d.e)", "DEFINE QLOCAL(A/B_C%D.E)"},
      {"DEFINE QLOCAL(A) DESCR('1234567890123456789012345678901234567890123456789012345678901234')",
       "DEFINE QLOCAL(A) DESCR='1234567890123456789012345678901234567890123456789012345678901234'"},
  };
  for (const Case& c : cases) {
    // A new Command for each row keeps fields set by an earlier row, such as replace or settings,
    // out of this row's dump.
    Command command;
    std::string error;
    // EXPECT instead of ASSERT lets the rest of the table run after a failure, and the streamed
    // error tells why the parser refused the row.
    EXPECT_TRUE(Parse(c.text, &command, &error)) << c.text << ": " << error;
    EXPECT_EQ(Dump(command), c.dump) << c.text;
  }
}

// The full text is compared, so changing the wording of a catalogue line means changing its rows
// here. An unknown object type such as CHANNEL and a known one that the verb does not take, such
// as DEFINE QUEUE, give the same KQM8202E. Synonyms count as one attribute: TARGET followed by
// TARGQ is a repeat of TARGET. Opposites like REPLACE and NOREPLACE have a message of their own,
// KQM8214E, while PURGE PURGE is a plain repeat.
TEST(Parse, RefusedCommandsGiveTheirCatalogueText) {
  // An asterisk gets different answers by place: at the end of an object name it is a generic
  // name, refused outside DISPLAY with KQM8211E, but in the middle (A*B) or in a LIKE name (B*) it
  // is just a bad character.
  struct Case {
    // Numeric rows sit one step outside the limits, such as 1000000000 for a maximum of 999999999.
    // The 23-digit value must fail as out of range and not wrap round into it. Limits depend on
    // the object: MAXMSGL(100) is accepted for a local queue, while the queue manager needs at
    // least 32768.
    const char* text;
    // Columns in syntax errors count from 1 and may point just past the end: "DISPLAY QLOCAL(A"
    // has 16 characters, so the missing parenthesis is reported at column 17.
    const char* error;
  } cases[] = {
      {"", "KQM8200E: Empty command."},
      {"   ", "KQM8200E: Empty command."},
      {"START QMGR", "KQM8201E: Unknown command 'START'."},
      {"PING(X) QMGR", "KQM8205E: Keyword 'PING' takes no value."},
      {"DEFINE", "KQM8215E: DEFINE needs an object type."},
      {"DEFINE CHANNEL(X)", "KQM8202E: Object type 'CHANNEL' is not valid for DEFINE."},
      {"DEFINE QMGR", "KQM8202E: Object type 'QMGR' is not valid for DEFINE."},
      {"DEFINE QUEUE(X)", "KQM8202E: Object type 'QUEUE' is not valid for DEFINE."},
      {"CLEAR QALIAS(X)", "KQM8202E: Object type 'QALIAS' is not valid for CLEAR."},
      {"PING QLOCAL(X)", "KQM8202E: Object type 'QLOCAL' is not valid for PING."},
      {"ALTER QMGR(X)", "KQM8205E: Keyword 'QMGR' takes no value."},
      {"DEFINE QLOCAL", "KQM8209E: DEFINE QLOCAL needs an object name in parentheses."},
      {"DISPLAY QSTATUS", "KQM8209E: DISPLAY QSTATUS needs an object name in parentheses."},
      {"DEFINE QLOCAL()", "KQM8208E: Name '' is not valid: it is empty."},
      {"DEFINE QLOCAL(A234567890123456789012345678901234567890123456789)",
       "KQM8208E: Name 'A234567890123456789012345678901234567890123456789' is not valid: it is longer than 48 "
       "characters."},
      {"DEFINE QLOCAL('a b')",
       "KQM8208E: Name 'a b' is not valid: it holds a character other than A-Z a-z 0-9 . / _ %."},
      {"DELETE QLOCAL(APP.*)", "KQM8211E: Generic name 'APP.*' is only allowed with DISPLAY."},
      {"DISPLAY QLOCAL(A*B)", "KQM8208E: Name 'A*B' is not valid: it holds a character other than A-Z a-z 0-9 . / _ %."},
      {"DISPLAY QLOCAL(A-*)", "KQM8208E: Name 'A-*' is not valid: it holds a character other than A-Z a-z 0-9 . / _ %."},
      {"DEFINE QLOCAL(A) FOO(1)", "KQM8203E: Keyword 'FOO' is not valid for DEFINE QLOCAL."},
      {"DEFINE QLOCAL(A) TARGET(B)", "KQM8203E: Keyword 'TARGET' is not valid for DEFINE QLOCAL."},
      {"DEFINE QALIAS(A) MAXDEPTH(1)", "KQM8203E: Keyword 'MAXDEPTH' is not valid for DEFINE QALIAS."},
      {"DEFINE QREMOTE(A) GET(ENABLED)", "KQM8203E: Keyword 'GET' is not valid for DEFINE QREMOTE."},
      {"ALTER QMGR MAXDEPTH(1)", "KQM8203E: Keyword 'MAXDEPTH' is not valid for ALTER QMGR."},
      {"DEFINE QLOCAL(A) CURDEPTH(1)", "KQM8210E: Attribute 'CURDEPTH' cannot be set."},
      {"DEFINE QLOCAL(A) DEFTYPE(PERMDYN)", "KQM8210E: Attribute 'DEFTYPE' cannot be set."},
      {"ALTER QMGR CRDATE(2020-01-01)", "KQM8210E: Attribute 'CRDATE' cannot be set."},
      {"ALTER QMGR PLATFORM(UNIX)", "KQM8210E: Attribute 'PLATFORM' cannot be set."},
      {"DEFINE QLOCAL(A) MAXDEPTH", "KQM8204E: Keyword 'MAXDEPTH' needs a value in parentheses."},
      {"DEFINE QLOCAL(A) LIKE", "KQM8204E: Keyword 'LIKE' needs a value in parentheses."},
      {"DEFINE QLOCAL(A) REPLACE(YES)", "KQM8205E: Keyword 'REPLACE' takes no value."},
      {"DEFINE QLOCAL(A) MAXDEPTH(1) MAXDEPTH(2)", "KQM8206E: Keyword 'MAXDEPTH' is given more than once."},
      {"DEFINE QALIAS(A) TARGET(B) TARGQ(C)", "KQM8206E: Keyword 'TARGET' is given more than once."},
      {"DEFINE QLOCAL(A) LIKE(B) LIKE(C)", "KQM8206E: Keyword 'LIKE' is given more than once."},
      {"DEFINE QLOCAL(A) REPLACE NOREPLACE", "KQM8214E: Keywords 'REPLACE' and 'NOREPLACE' exclude each other."},
      {"DELETE QLOCAL(A) PURGE NOPURGE", "KQM8214E: Keywords 'PURGE' and 'NOPURGE' exclude each other."},
      {"DELETE QLOCAL(A) PURGE PURGE", "KQM8206E: Keyword 'PURGE' is given more than once."},
      {"DELETE QALIAS(A) PURGE", "KQM8203E: Keyword 'PURGE' is not valid for DELETE QALIAS."},
      {"CLEAR QLOCAL(A) PURGE", "KQM8203E: Keyword 'PURGE' is not valid for CLEAR QLOCAL."},
      {"PING QMGR NOW", "KQM8203E: Keyword 'NOW' is not valid for PING QMGR."},
      {"ALTER QLOCAL(A) LIKE(B)", "KQM8203E: Keyword 'LIKE' is not valid for ALTER QLOCAL."},
      {"DEFINE QLOCAL(A) MAXDEPTH(-1)",
       "KQM8207E: Value '-1' is not valid for MAXDEPTH: expected an integer from 0 to 999999999."},
      {"DEFINE QLOCAL(A) MAXDEPTH(1000000000)",
       "KQM8207E: Value '1000000000' is not valid for MAXDEPTH: expected an integer from 0 to 999999999."},
      {"DEFINE QLOCAL(A) MAXDEPTH(99999999999999999999999)",
       "KQM8207E: Value '99999999999999999999999' is not valid for MAXDEPTH: expected an integer from 0 to "
       "999999999."},
      {"DEFINE QLOCAL(A) MAXDEPTH(12X)",
       "KQM8207E: Value '12X' is not valid for MAXDEPTH: expected an integer from 0 to 999999999."},
      {"DEFINE QLOCAL(A) MAXDEPTH()",
       "KQM8207E: Value '' is not valid for MAXDEPTH: expected an integer from 0 to 999999999."},
      {"DEFINE QLOCAL(A) DEFPRTY(10)", "KQM8207E: Value '10' is not valid for DEFPRTY: expected an integer from 0 to 9."},
      {"DEFINE QLOCAL(A) DEFPSIST(MAYBE)", "KQM8207E: Value 'MAYBE' is not valid for DEFPSIST: expected NO or YES."},
      {"DEFINE QLOCAL(A) USAGE(X)", "KQM8207E: Value 'X' is not valid for USAGE: expected NORMAL or XMITQ."},
      {"DEFINE QMODEL(M) DEFTYPE(PREDEFINED)",
       "KQM8207E: Value 'PREDEFINED' is not valid for DEFTYPE: expected PERMDYN or TEMPDYN."},
      {"ALTER QMGR CMDSERV(ON)", "KQM8207E: Value 'ON' is not valid for CMDSERV: expected ENABLED or DISABLED."},
      {"ALTER QMGR MAXMSGL(32767)",
       "KQM8207E: Value '32767' is not valid for MAXMSGL: expected an integer from 32768 to 104857600."},
      {"ALTER QMGR CCSID(0)", "KQM8207E: Value '0' is not valid for CCSID: expected an integer from 1 to 65535."},
      {"DEFINE QLOCAL(A) DESCR('12345678901234567890123456789012345678901234567890123456789012345')",
       "KQM8207E: Value '12345678901234567890123456789012345678901234567890123456789012345' is not valid for "
       "DESCR: longer than 64 characters."},
      {"DEFINE QALIAS(A) TARGET('x y')",
       "KQM8208E: Name 'x y' is not valid: it holds a character other than A-Z a-z 0-9 . / _ %."},
      {"DEFINE QLOCAL(A) LIKE(B*)", "KQM8208E: Name 'B*' is not valid: it holds a character other than A-Z a-z 0-9 . / _ %."},
      {"DISPLAY QLOCAL(A) RNAME", "KQM8203E: Keyword 'RNAME' is not valid for DISPLAY QLOCAL."},
      {"DISPLAY QMGR MAXDEPTH", "KQM8203E: Keyword 'MAXDEPTH' is not valid for DISPLAY QMGR."},
      {"DISPLAY QSTATUS(A) MAXDEPTH", "KQM8203E: Keyword 'MAXDEPTH' is not valid for DISPLAY QSTATUS."},
      {"DISPLAY QLOCAL(A) MAXDEPTH(5)", "KQM8205E: Keyword 'MAXDEPTH' takes no value."},
      {"DISPLAY QLOCAL(A) ALL(X)", "KQM8205E: Keyword 'ALL' takes no value."},
      {"DISPLAY QLOCAL(A) TYPE(QLOCAL)", "KQM8205E: Keyword 'TYPE' takes no value."},
      {"DISPLAY QUEUE(*) TYPE", "KQM8204E: Keyword 'TYPE' needs a value in parentheses."},
      {"DISPLAY QUEUE(*) TYPE(CHANNEL)",
       "KQM8207E: Value 'CHANNEL' is not valid for TYPE: expected QLOCAL, QMODEL, QALIAS, QREMOTE or ALL."},
      {"DISPLAY QLOCAL(A", "KQM8212E: Syntax error at column 17: missing ')'."},
  };
  for (const Case& c : cases) {
    Command command;
    std::string error;
    // The error is not streamed here as it is for valid commands, because a row that is wrongly
    // accepted has none to show.
    EXPECT_FALSE(Parse(c.text, &command, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The second argument says whether the asterisk is a wildcard; callers pass the flag the parser
// set in the command.
TEST(NameMatches, GenericAndSpecificNames) {
  // With the asterisk taken off nothing is left to compare, so each name matches.
  EXPECT_TRUE(NameMatches("*", true, "ANY.Q"));
  EXPECT_TRUE(NameMatches("APP.*", true, "APP.Q"));
  // The asterisk may stand for no characters at all, but the dot before it belongs to the fixed
  // part, which is why plain APP fails on the next line.
  EXPECT_TRUE(NameMatches("APP.*", true, "APP."));
  EXPECT_FALSE(NameMatches("APP.*", true, "APP"));
  // Matching respects case, since quoted names can be stored in lower case.
  EXPECT_FALSE(NameMatches("APP.*", true, "app.q"));
  EXPECT_TRUE(NameMatches("APP.Q", false, "APP.Q"));
  EXPECT_FALSE(NameMatches("APP.Q", false, "APP.Q2"));
}

TEST(Attributes, EveryAttributeIsInTheTableOnce) {
  // The loop needs the enum values to run from 0 without gaps and kCrTime to be the last one. An
  // attribute added after kCrTime would go untested until this bound is moved.
  for (int a = 0; a <= static_cast<int>(Attr::kCrTime); ++a) {
    const AttrInfo& info = Info(static_cast<Attr>(a));
    EXPECT_EQ(static_cast<int>(info.attr), a);
    // Addresses are compared, so the lookup by name must return the very same table row. Two
    // attributes sharing one name would fail here for at least one of them.
    EXPECT_EQ(FindAttribute(info.name), &info);
  }
}

TEST(Catalogue, NumbersAndArguments) {
  EXPECT_EQ(Text(Msg::kQueueCreated), "KQM8006I: Queue created.");
  // Arguments fill the places in the order given: the name, the type found, then the type wanted.
  EXPECT_EQ(Text(Msg::kQueueWrongType, {"A", "QALIAS", "QLOCAL"}), "KQM8103E: Queue 'A' is a QALIAS, not a QLOCAL.");
  // An argument that itself looks like a placeholder must come out unchanged. Queue names may
  // contain a percent sign, so a substitution that scanned inserted text again would garble such a
  // name.
  EXPECT_EQ(Text(Msg::kQueueNotFound, {"100%1"}), "KQM8100E: Queue '100%1' not found.");
}

}  // namespace
}  // namespace kqm::mqsc
