// The parser's refusals: rows of script text and the exact console text they give. Every row
// fails the parse (ParseScriptFile returns -1, so the run ends with exit code 252).
#include <gtest/gtest.h>

#include <regex>
#include <ostream>
#include <string>

#include "harness/script/script_parse_fixture.h"

namespace korvane {
namespace {

// Feeds the script parser small scripts it must turn down and compares what it prints, character
// for character. The table pairs each script with its expected console text. The parameterised
// test parses one row at a time through ParseScript and looks at the return code, the failure
// state in the control block and the console. The last test passes a third argument of true, which
// makes the run a check, and shows which refusals let the parse go on and which end it. No state
// is shared between rows, so their order in the table does not affect the results.
struct RefusedCase {
  // Becomes the last part of the test's full name, as in
  // Parser/RefusedScript.WritesTheMessageAndFails/not_xml. googletest accepts only ASCII letters,
  // digits and underscores here and requires each name to be unique within the suite. A row named
  // with a space or a hyphen, or a copied row that keeps its old name, fails when the tests are
  // registered and not when the row runs.
  const char* name;
  const char* xml;
  // The whole output, including the final newline that comes from closing the raw string on a line
  // of its own. A refusal by the parser's own rules gives the message, a position line with the
  // dotted element path, and E015 at the end. An XML syntax error gives E014 and a position
  // without a path, and no E015 follows. In semantic_error_then_malformed both kinds occur: the
  // E013 pair comes first, then the E014 pair, and E015 is left out.
  const char* console;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RefusedCase. Without it a failing row would be shown as the raw bytes of three pointers,
// which does not tell the reader which script was parsed.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Rows for limits go one step past the limit. In seventeen_reason_codes, 32 characters precede the
// first SuppressRC, nine codes take 26 characters each and the next seven take 27, so the refused
// seventeenth starts at 32 + 234 + 189 + 1 = 456. In seventeen_levels the root, the Test and
// fourteen If elements fill sixteen levels, and StdOut is the seventeenth. Its column is 24 + 14 *
// 20 + 1 = 305. Lengthening a tag in front of the refused element therefore means recomputing the
// column in the expected text.
const RefusedCase kRefused[] = {
    {"not_xml",
         R"x(hello world)x",
         R"x(E014 EXPAT parser error="syntax error".
E+++   At line 1 column 1 of ScriptFile="case.xml".
)x"},
    {"empty_document",
         "",
         R"x(E014 EXPAT parser error="no element found".
E+++   At line 1 column 1 of ScriptFile="case.xml".
)x"},
    {"binary_junk",
"<Korvane>\x01\x02\xff\xfe</Korvane>",
         R"x(E014 EXPAT parser error="not well-formed (invalid token)".
E+++   At line 1 column 10 of ScriptFile="case.xml".
)x"},
    {"unknown_root",
         R"x(<Script><Test Name="T"/></Script>)x",
         R"x(E013 Unknown element=Script.
E+++   At line 1 column 1 of ScriptFile="case.xml", element Script.
E015 Error during parsing.
)x"},
    {"known_element_as_root",
         R"x(<Test Name="T"/>)x",
         R"x(E020 Use of <Test> as the root element of a script is invalid.
E+++   At line 1 column 1 of ScriptFile="case.xml", element Test.
E015 Error during parsing.
)x"},
    {"connection_at_the_second_level",
         R"x(<Korvane><Connection/></Korvane>)x",
         R"x(E021 Use of <Connection> as a second level element of a script is invalid.
E+++   At line 1 column 10 of ScriptFile="case.xml", element Korvane.Connection.
E015 Error during parsing.
)x"},
    {"misplaced_in_control",
         R"x(<Korvane><Control><Buffer>b</Buffer></Control></Korvane>)x",
         R"x(E022 Use of <Buffer> within element Control is invalid.
E+++   At line 1 column 19 of ScriptFile="case.xml", element Korvane.Control.Buffer.
E015 Error during parsing.
)x"},
    {"misplaced_in_defaults",
         R"x(<Korvane><Defaults><MqscCommand/></Defaults></Korvane>)x",
         R"x(E022 Use of <MqscCommand> within element Defaults is invalid.
E+++   At line 1 column 20 of ScriptFile="case.xml", element Korvane.Defaults.MqscCommand.
E015 Error during parsing.
)x"},
    {"misplaced_in_test",
         R"x(<Korvane><Test Name="T"><TestLog/></Test></Korvane>)x",
         R"x(E022 Use of <TestLog> within element Test is invalid.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.TestLog.
E015 Error during parsing.
)x"},
    {"test_inside_test",
         R"x(<Korvane><Test Name="T"><Test Name="U"/></Test></Korvane>)x",
         R"x(E022 Use of <Test> within element Test is invalid.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.Test.
E015 Error during parsing.
)x"},
    {"command_nested_in_a_default_command",
         R"x(<Korvane><Defaults><GetMsg><InlineData/></GetMsg></Defaults></Korvane>)x",
         R"x(E022 Use of <InlineData> within element GetMsg is invalid.
E+++   At line 1 column 28 of ScriptFile="case.xml", element Korvane.Defaults.GetMsg.InlineData.
E015 Error during parsing.
)x"},
    {"loop_in_defaults",
         R"x(<Korvane><Defaults><For Name="i" From="1" To="2" Incr="1"/></Defaults></Korvane>)x",
         R"x(E022 Use of <For> within element Defaults is invalid.
E+++   At line 1 column 20 of ScriptFile="case.xml", element Korvane.Defaults.For.
E015 Error during parsing.
)x"},
    {"mqmd_field_outside_an_mqmd",
         R"x(<Korvane><Test Name="T"><GetMsg><Priority>5</Priority></GetMsg></Test></Korvane>)x",
         R"x(E004 Fatal logic error "Invalid element". Current element="Priority"
         ++++ Line=N in File="end_tag.cc".
E+++   At line 1 column 33 of ScriptFile="case.xml", element Korvane.Test.GetMsg.Priority.
E015 Error during parsing.
)x"},
    {"non_numeric_concurrency",
         R"x(<Korvane><Control><Concurrency>2a</Concurrency></Control></Korvane>)x",
         R"x(E024 Non-numeric value "2a" for element="Control.Concurrency".
E+++   At line 1 column 19 of ScriptFile="case.xml", element Korvane.Control.Concurrency.
E015 Error during parsing.
)x"},
    {"empty_concurrency",
         R"x(<Korvane><Control><Concurrency></Concurrency></Control></Korvane>)x",
         R"x(E024 Non-numeric value "NULL" for element="Control.Concurrency".
E+++   At line 1 column 19 of ScriptFile="case.xml", element Korvane.Control.Concurrency.
E015 Error during parsing.
)x"},
    {"lone_minus_test_max_wait",
         R"x(<Korvane><Control><TestMaxWait>-</TestMaxWait></Control></Korvane>)x",
         R"x(E024 Non-numeric value "EmptyString" for element="Control.TestMaxWait".
E+++   At line 1 column 19 of ScriptFile="case.xml", element Korvane.Control.TestMaxWait.
E015 Error during parsing.
)x"},
    {"plus_sign_concurrency_wait",
         R"x(<Korvane><Control><ConcurrencyWait>+5</ConcurrencyWait></Control></Korvane>)x",
         R"x(E024 Non-numeric value "+5" for element="Control.ConcurrencyWait".
E+++   At line 1 column 19 of ScriptFile="case.xml", element Korvane.Control.ConcurrencyWait.
E015 Error during parsing.
)x"},
    {"two_unnamed_connections",
         R"x(<Korvane><Control><Connection/><Connection/></Control></Korvane>)x",
         R"x(E193 A connection with Name="DefConn" already exists.
E+++   At line 1 column 32 of ScriptFile="case.xml", element Korvane.Control.Connection.
E015 Error during parsing.
)x"},
    {"unknown_attribute",
         R"x(<Korvane><Test Name="T" Nme="x"/></Korvane>)x",
         R"x(E083 Nme="x" invalid attribute.
E+++   At line 1 column 10 of ScriptFile="case.xml", element Korvane.Test.
E015 Error during parsing.
)x"},
    {"message_set_attribute_is_not_a_script_attribute",
         R"x(<Korvane><Test Name="T"><InlineData Type="x"/></Test></Korvane>)x",
         R"x(E083 Type="x" invalid attribute.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.InlineData.
E015 Error during parsing.
)x"},
    {"unknown_element_in_a_test",
         R"x(<Korvane><Test Name="T"><Foo/></Test></Korvane>)x",
         R"x(E013 Unknown element=Korvane.Test.Foo.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.Foo.
E015 Error during parsing.
)x"},
    {"test_without_name",
         R"x(<Korvane><Test/></Korvane>)x",
         R"x(E023 Name= attribute missing. Element=Korvane.Test.
E+++   At line 1 column 10 of ScriptFile="case.xml", element Korvane.Test.
E015 Error during parsing.
)x"},
    {"test_with_empty_name",
         R"x(<Korvane><Test Name=""/></Korvane>)x",
         R"x(E023 Name= attribute missing. Element=Korvane.Test.
E+++   At line 1 column 10 of ScriptFile="case.xml", element Korvane.Test.
E015 Error during parsing.
)x"},
    {"variable_without_name",
         R"x(<Korvane><Test Name="T"><PutMsg><Num/></PutMsg></Test></Korvane>)x",
         R"x(E023 Name= attribute missing. Element=Korvane.Test.PutMsg.Num.
E+++   At line 1 column 33 of ScriptFile="case.xml", element Korvane.Test.PutMsg.Num.
E015 Error during parsing.
)x"},
    {"random_num_without_to",
         R"x(<Korvane><Test Name="T"><RandomNum Name="r" From="1"/></Test></Korvane>)x",
         R"x(E115 <RandomNum> Name=, From= or To= attribute missing. Element=Korvane.Test.RandomNum.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.RandomNum.
E015 Error during parsing.
)x"},
    {"for_without_incr",
         R"x(<Korvane><Test Name="T"><For Name="i" From="1" To="2"/></Test></Korvane>)x",
         R"x(E078 <For> Name=, From=, To= or Incr= attribute missing. Element=Korvane.Test.For.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.For.
E015 Error during parsing.
)x"},
    {"for_with_list",
         R"x(<Korvane><Test Name="T"><For Name="i" From="1" To="2" Incr="1" List="L"/></Test></Korvane>)x",
         R"x(E179 <For> invalid use of List= attribute. Element=Korvane.Test.For.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.For.
E015 Error during parsing.
)x"},
    {"forever_with_from",
         R"x(<Korvane><Test Name="T"><ForEver Name="f" From="1"/></Test></Korvane>)x",
         R"x(E180 <ForEver> invalid use of From=, To=, Incr= or List= attributes. Element=Korvane.Test.ForEver.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.ForEver.
E015 Error during parsing.
)x"},
    {"foreach_with_incr",
         R"x(<Korvane><Test Name="T"><ForEach Name="e" List="L" Incr="1"/></Test></Korvane>)x",
         R"x(E181 <ForEach> invalid use of From=, To= or Incr= attributes. Element=Korvane.Test.ForEach.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.ForEach.
E015 Error during parsing.
)x"},
    {"message_rate_without_mode",
         R"x(<Korvane><Test Name="T"><PutMsg><MessageRate From="1" To="2"/></PutMsg></Test></Korvane>)x",
         R"x(E125 <MessageRate> From=, To= or Mode= attribute missing. Element=Korvane.Test.PutMsg.MessageRate.
E+++   At line 1 column 33 of ScriptFile="case.xml", element Korvane.Test.PutMsg.MessageRate.
E015 Error during parsing.
)x"},
    {"message_rate_with_unknown_mode",
         R"x(<Korvane><Test Name="T"><PutMsg><MessageRate From="1" To="2" Mode="STEADY"/></PutMsg>)x"
         R"x(</Test></Korvane>)x",
         R"x(E126 <MessageRate> Unkown Mode="STEADY". Only BURST, PACED, RANDOM and INCREMENTAL are valid.
E+++   At line 1 column 33 of ScriptFile="case.xml", element Korvane.Test.PutMsg.MessageRate.
E015 Error during parsing.
)x"},
    {"interval_start_twice_in_two_tests",
         R"x(<Korvane><Test Name="A"><IntervalStart Name="T1"/></Test><Test Name="B">)x"
         R"x(<IntervalStart Name="T1"/></Test></Korvane>)x",
         R"x(E094 <IntervalStart Name="T1"> already defined.
E+++   At line 1 column 73 of ScriptFile="case.xml", element Korvane.Test.IntervalStart.
E015 Error during parsing.
)x"},
    {"interval_end_twice",
         R"x(<Korvane><Test Name="A"><IntervalEnd Name="T1"/><IntervalEnd Name="T1"/></Test></Korvane>)x",
         R"x(E095 <IntervalEnd Name="T1"> already defined.
E+++   At line 1 column 49 of ScriptFile="case.xml", element Korvane.Test.IntervalEnd.
E015 Error during parsing.
)x"},
    {"interval_reference_without_name",
         R"x(<Korvane><Test Name="A"><GetMsg><IntervalInMsgId/></GetMsg></Test></Korvane>)x",
         R"x(E023 Name= attribute missing. Element=Korvane.Test.GetMsg.IntervalInMsgId.
E+++   At line 1 column 33 of ScriptFile="case.xml", element Korvane.Test.GetMsg.IntervalInMsgId.
E015 Error during parsing.
)x"},
    {"else_without_if",
         R"x(<Korvane><Test Name="T"><Else/></Test></Korvane>)x",
         R"x(E254 <ElseIf> or <Else> used without a preceding <If> statement.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.Else.
E015 Error during parsing.
)x"},
    {"elseif_without_if",
         R"x(<Korvane><Test Name="T"><ElseIf Cond="1 .EQ. 1"/></Test></Korvane>)x",
         R"x(E254 <ElseIf> or <Else> used without a preceding <If> statement.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.ElseIf.
E015 Error during parsing.
)x"},
    {"if_with_an_equals_sign",
         R"x(<Korvane><Test Name="T"><If Cond="%a%=1"></If></Test></Korvane>)x",
         R"x(E256 Cannot locate a recognizable predicate in Cond="%a%=1".
E257 Supported predicates are .EQ. .NE. .LT. .GT. .LE. .GE.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.If.
E015 Error during parsing.
)x"},
    {"elseif_without_predicate",
         R"x(<Korvane><Test Name="T"><If Cond="1 .EQ. 1"><ElseIf Cond="1 = 1"/></If></Test></Korvane>)x",
         R"x(E256 Cannot locate a recognizable predicate in Cond="1 = 1".
E257 Supported predicates are .EQ. .NE. .LT. .GT. .LE. .GE.
E+++   At line 1 column 45 of ScriptFile="case.xml", element Korvane.Test.If.ElseIf.
E015 Error during parsing.
)x"},
    {"if_without_cond",
         R"x(<Korvane><Test Name="T"><If></If></Test></Korvane>)x",
         R"x(E256 <If> Cond= attribute missing. Element=Korvane.Test.If.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.If.
E015 Error during parsing.
)x"},
    {"elseif_without_cond",
         R"x(<Korvane><Test Name="T"><If Cond="1 .EQ. 1"><ElseIf/></If></Test></Korvane>)x",
         R"x(E256 <ElseIf> Cond= attribute missing. Element=Korvane.Test.If.ElseIf.
E+++   At line 1 column 45 of ScriptFile="case.xml", element Korvane.Test.If.ElseIf.
E015 Error during parsing.
)x"},
    {"wait_on_time_with_interval_and_time",
         R"x(<Korvane><Test Name="T"><WaitOnTime><Interval>1</Interval><Time>10:00</Time></WaitOnTime>)x"
         R"x(</Test></Korvane>)x",
         R"x(E185 Combinations of <Interval>, <IntervalMillis> and <Time> in the same <WaitOnTime> command are illegal.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.WaitOnTime.
E015 Error during parsing.
)x"},
    {"finally_inside_a_loop",
         R"x(<Korvane><Test Name="T"><For Name="i" From="1" To="2" Incr="1"><Finally/></For></Test>)x"
         R"x(</Korvane>)x",
         R"x(E192 The scripts <Finally> clause cannot be defined inside a <For..> loop, however it may contain one.
E+++   At line 1 column 64 of ScriptFile="case.xml", element Korvane.Test.For.Finally.
E015 Error during parsing.
)x"},
    {"wrong_child_of_mqmd",
         R"x(<Korvane><Test Name="T"><MQMD Name="M"><Buffer>x</Buffer></MQMD></Test></Korvane>)x",
         R"x(E178 Use of <Buffer> as a sub-element of an MQMD is invalid.
E+++   At line 1 column 40 of ScriptFile="case.xml", element Korvane.Test.MQMD.Buffer.
E015 Error during parsing.
)x"},
    {"wrong_child_of_rfh2",
         R"x(<Korvane><Test Name="T"><RFH2 Name="R"><Priority>1</Priority></RFH2></Test></Korvane>)x",
         R"x(E178 Use of <Priority> as a sub-element of an RFH2 is invalid.
E+++   At line 1 column 40 of ScriptFile="case.xml", element Korvane.Test.RFH2.Priority.
E015 Error during parsing.
)x"},
    {"wrong_child_of_list",
         R"x(<Korvane><Test Name="T"><List Name="L"><Data>x</Data></List></Test></Korvane>)x",
         R"x(E178 Use of <Data> as a sub-element of an List is invalid.
E+++   At line 1 column 40 of ScriptFile="case.xml", element Korvane.Test.List.Data.
E015 Error during parsing.
)x"},
    {"folder_without_a_name",
         R"x(<Korvane><Test Name="T"><RFH2 Name="R"><Folder>plain text</Folder></RFH2></Test></Korvane>)x",
         R"x(E091 Unable to extract a folder name from folder data "plain text".
E+++   At line 1 column 40 of ScriptFile="case.xml", element Korvane.Test.RFH2.Folder.
E015 Error during parsing.
)x"},
    {"duplicate_default_variable",
         R"x(<Korvane><Defaults><Num Name="a">1</Num><Str Name="a"/></Defaults></Korvane>)x",
         R"x(E025 Duplicate definition in <Defaults> for <Str Name="a">
E+++   At line 1 column 41 of ScriptFile="case.xml", element Korvane.Defaults.Str.
E015 Error during parsing.
)x"},
    {"duplicate_default_variable_in_two_sections",
         R"x(<Korvane><Defaults><Num Name="a">1</Num></Defaults><Defaults><Num Name="a">2</Num>)x"
         R"x(</Defaults></Korvane>)x",
         R"x(E025 Duplicate definition in <Defaults> for <Num Name="a">
E+++   At line 1 column 62 of ScriptFile="case.xml", element Korvane.Defaults.Num.
E015 Error during parsing.
)x"},
    {"empty_default_num",
         R"x(<Korvane><Defaults><Num Name="a"/></Defaults></Korvane>)x",
         R"x(E024 Non-numeric value "NULL" for element="a".
E+++   At line 1 column 20 of ScriptFile="case.xml", element Korvane.Defaults.Num.
E015 Error during parsing.
)x"},
    {"non_numeric_default_double",
         R"x(<Korvane><Defaults><Double Name="d">1,5</Double></Defaults></Korvane>)x",
         R"x(E024 Non-numeric value "1,5" for element="d".
E+++   At line 1 column 20 of ScriptFile="case.xml", element Korvane.Defaults.Double.
E015 Error during parsing.
)x"},
    {"default_random_num_with_non_numeric_from",
         R"x(<Korvane><Defaults><RandomNum Name="r" From="x" To="2">1</RandomNum></Defaults></Korvane>)x",
         R"x(E024 Non-numeric value "x" for element="r.From".
E+++   At line 1 column 20 of ScriptFile="case.xml", element Korvane.Defaults.RandomNum.
E015 Error during parsing.
)x"},
    {"refused_variable_format",
         R"x(<Korvane><Test Name="T"><Num Name="n" Format="%s"/></Test></Korvane>)x",
         R"x(E+++   Format="%s" refused for <Num Name="n">: conversion "%s" does not print an integer value.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.Num.
E015 Error during parsing.
)x"},
    {"refused_loop_format",
         R"x(<Korvane><Test Name="T"><For Name="i" From="1" To="2" Incr="1" Format="%n"></For></Test>)x"
         R"x(</Korvane>)x",
         R"x(E+++   Format="%n" refused for <Num Name="i">: conversion "%n" is not allowed.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.For.
E015 Error during parsing.
)x"},
    {"refused_default_format",
         R"x(<Korvane><Defaults><Num Name="n" Format="%d%d">1</Num></Defaults></Korvane>)x",
         R"x(E+++   Format="%d%d" refused for <Num Name="n">: has more than one conversion.
E+++   At line 1 column 20 of ScriptFile="case.xml", element Korvane.Defaults.Num.
E015 Error during parsing.
)x"},
    {"seventeen_reason_codes",
         R"x(<Korvane><Test Name="T"><GetMsg><SuppressRC>1</SuppressRC><SuppressRC>2</SuppressRC>)x"
         R"x(<SuppressRC>3</SuppressRC><SuppressRC>4</SuppressRC><SuppressRC>5</SuppressRC>)x"
         R"x(<SuppressRC>6</SuppressRC><SuppressRC>7</SuppressRC><SuppressRC>8</SuppressRC>)x"
         R"x(<SuppressRC>9</SuppressRC><SuppressRC>10</SuppressRC><SuppressRC>11</SuppressRC>)x"
         R"x(<SuppressRC>12</SuppressRC><SuppressRC>13</SuppressRC><SuppressRC>14</SuppressRC>)x"
         R"x(<SuppressRC>15</SuppressRC><SuppressRC>16</SuppressRC><SuppressRC>17</SuppressRC></GetMsg>)x"
         R"x(</Test></Korvane>)x",
         R"x(E114 Too many <SuppressRC> reason codes. Maximum number=16.
E+++   At line 1 column 456 of ScriptFile="case.xml", element Korvane.Test.GetMsg.SuppressRC.
E015 Error during parsing.
)x"},
    {"non_numeric_reason_code",
         R"x(<Korvane><Test Name="T"><GetMsg><BreakOnRC>20x</BreakOnRC></GetMsg></Test></Korvane>)x",
         R"x(E024 Non-numeric value "20x" for element="BreakOnRC".
E+++   At line 1 column 33 of ScriptFile="case.xml", element Korvane.Test.GetMsg.BreakOnRC.
E015 Error during parsing.
)x"},
    {"seventeen_levels",
         R"x(<Korvane><Test Name="T"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1">)x"
         R"x(<If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1">)x"
         R"x(<If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1">)x"
         R"x(<If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><StdOut>deep</StdOut></If>)x"
         R"x(</If></If></If></If></If></If></If></If></If></If></If></If></If></Test></Korvane>)x",
         R"x(E016 Exceeded maximum logical tag depth.
     Element=Korvane.Test.If.If.If.If.If.If.If.If.If.If.If.If.If.If.StdOut.
E+++   At line 1 column 305 of ScriptFile="case.xml", element Korvane.Test.If.If.If.If.If.If.If.If.If.If.If.If.If.If.StdOut.
E015 Error during parsing.
)x"},
    {"semantic_error_then_malformed",
         R"x(<Korvane><Test Name="T"><Foo/></Test><Bad)x",
         R"x(E013 Unknown element=Korvane.Test.Foo.
E+++   At line 1 column 25 of ScriptFile="case.xml", element Korvane.Test.Foo.
E014 EXPAT parser error="unclosed token".
E+++   At line 1 column 38 of ScriptFile="case.xml".
)x"},
};

// Carries the row type for TEST_P and has no set-up of its own. googletest constructs a new
// fixture object for each row, so a member added here would start afresh for each script and could
// not pass anything from one row to the next.
class RefusedScript : public testing::TestWithParam<RefusedCase> {};

// The body runs once per row. The checks are EXPECT and not ASSERT, so a row with a wrong return
// code still shows its console text, which is usually what tells why it went wrong.
TEST_P(RefusedScript, WritesTheMessageAndFails) {
  // Bound by reference because googletest keeps the row for the whole test. Copying it would also
  // work, since the members are pointers to string literals that live as long as the program.
  const RefusedCase& c = GetParam();
  // Called without the third argument, so this is an ordinary parse and not a check. The position
  // printed is that of the start tag of the refused element, even where the fault can only be
  // known later. In non_numeric_concurrency the text "2a" follows the tag, yet the report says
  // column 19, where the Concurrency tag begins. In wait_on_time_with_interval_and_time the clash
  // needs both children to have been read, yet the column is 25, the start of WaitOnTime.
  ParseOutcome out = ParseScript(c.xml);
  // Checked for syntax errors and for the parser's own refusals alike: an empty document and an
  // unknown attribute must give the same return code, and only the console text tells them apart.
  EXPECT_EQ(out.rc, -1);
  // The return code and the failure state in the control block are two separate records of the
  // same outcome, so they are checked separately. A new refusal path that returned -1 without
  // marking the block would be caught here and not by the line before.
  EXPECT_TRUE(out.mcb->Failed());
  // The source position in E004 is the implementation's own.
  EXPECT_EQ(std::regex_replace(out.console, std::regex("Line=[0-9]+"), "Line=N"), c.console);
}

// Takes its rows from the whole array, so a new entry in kRefused becomes a test with no further
// registration. The first argument, Parser, is the prefix to use when filtering for this group on
// the command line.
INSTANTIATE_TEST_SUITE_P(Parser, RefusedScript, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                           // Without this generator googletest would number the rows 0, 1, 2 and
                           // so on, and inserting a row in the middle would rename the ones after
                           // it. The row's own name stays the same wherever it stands in the
                           // table.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// A check (mcb.check_only) skips an element refused at its start tag and goes on, so one check shows
// every refusal of that kind; a refusal after the element has done anything still ends the parse.
TEST(CheckedParse, SkipsTheElementsRefusedAtTheirStartTag) {
  // The script holds two elements refused for different reasons, in two tests, each followed or
  // preceded by valid content. PutMgs is not a known element, and DataVariable is not an attribute
  // that a script may use on PutMsg. Each refused element has a Q child, which must pass without a
  // message of its own because it is skipped together with its parent. The Str after the first and
  // the GetMsg after the second show that reading resumes at the next sibling.
  ParseOutcome out = ParseScript(
      R"x(<Korvane><Test Name="A"><PutMgs><Q>X</Q></PutMgs><Str Name="s">a</Str></Test>)x"
      R"x(<Test Name="B"><PutMsg DataVariable="m"><Q>Y</Q></PutMsg><GetMsg/></Test></Korvane>)x",
      true);
  // Skipping an element does not forgive it: although the check reads on to the end of the script,
  // its result is still a failure.
  EXPECT_EQ(out.rc, -1);
  // The failure state has to survive the valid elements read after the refusals, such as the
  // GetMsg that closes test B.
  EXPECT_TRUE(out.mcb->Failed());
  // Both refusals appear in script order, and E015 comes once at the end, not once per refusal.
  // Column 25 follows from 9 characters of root tag and 15 of Test tag. For column 93, add to
  // those 24 the PutMgs element with 25 characters, the Str element with 21, the end tag with 7
  // and the second Test tag with 15: 92 characters come before PutMsg.
  EXPECT_EQ(out.console,
            "E013 Unknown element=Korvane.Test.PutMgs.\n"
            "E+++   At line 1 column 25 of ScriptFile=\"case.xml\", element Korvane.Test.PutMgs.\n"
            "E083 DataVariable=\"m\" invalid attribute.\n"
            "E+++   At line 1 column 93 of ScriptFile=\"case.xml\", element Korvane.Test.PutMsg.\n"
            "E015 Error during parsing.\n");
  // What the skipped elements held is not built; the rest is.
  EXPECT_EQ(out.dump.find("PutMgs"), std::string::npos);
  // Test A must survive the refusal of its own child. The dump is streamed into the message
  // because a bare npos mismatch would not show what had been built instead.
  EXPECT_NE(out.dump.find("test A"), std::string::npos) << out.dump;

  // The counterpart: a Test without a Name ends the parse even in a check. The unknown element Foo
  // in test B is there to prove it, since reading on would add an E013 message for it. The child
  // PutMsg gives the parser something to read inside the refused Test and must not cause a message
  // either.
  ParseOutcome stops = ParseScript(
      R"x(<Korvane><Test><PutMsg/></Test><Test Name="B"><Foo/></Test></Korvane>)x", true);
  // Comparing the whole text, and not searching for E023 within it, is what proves that nothing
  // was reported after the first refusal. The form is the same as in the ordinary parse of the
  // test_without_name row.
  EXPECT_EQ(stops.console,
            "E023 Name= attribute missing. Element=Korvane.Test.\n"
            "E+++   At line 1 column 10 of ScriptFile=\"case.xml\", element Korvane.Test.\n"
            "E015 Error during parsing.\n");
}

}  // namespace
}  // namespace korvane
