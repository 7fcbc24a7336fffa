// The parser's accepted scripts: rows of script text and the compact dump of what was built.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "harness/script/script_parse_fixture.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Checks the parser from script text to built blocks. A table pairs scripts with the exact dump
// they must give, and one parameterised test sends a row through ParseScript, then compares return
// code, console text and dump and looks at the parse state left in the MCB. A separate test reads
// the variable lists of two parsed tests straight from the MCB. The rows do not depend on each
// other or on their order, because ParseScript makes a fresh MCB for every call.
struct AcceptedCase {
  // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
  // and underscores; googletest rejects other names. The first row runs as
  // Parser/AcceptedScript.BuildsTheExpectedBlocks/control_section.
  const char* name;
  // Written as adjacent raw literals that the language joins into one string without line breaks.
  // Nothing is unescaped on the way: the \t in a Format attribute reaches the parser as a
  // backslash and a t, and it is the parser that turns it into a tab. The same holds for \0, which
  // would otherwise end the string early.
  const char* xml;
  // Compared character by character, so the line breaks and leading spaces inside the raw literal
  // count, as does the newline after the last line. Derived numbers must be worked out by hand for
  // a new row. For example folder_data_length=36 in variables_and_values comes from two folders
  // padded with spaces to a multiple of four, 8 and 20 characters, plus 4 for each folder: 8 + 20
  // + 2 * 4 = 36. In defaults_section a single folder of 25 characters is padded to 28, which
  // gives 28 + 4 = 32.
  const char* dump;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AcceptedCase. Without it a failure would show the bytes of the three pointers instead of the
// row's name.
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

// Links are positions in the test's flat list, so adding a command to a row shifts the numbers
// after it. In loops_conditionals_and_finally the If at 1 has next=3, its ElseIf, and end=7, its
// closing block; the Break at 6 has loop=0, the For around the If, while the Continue at 15 stands
// outside the loops and shows none. Order in the script matters too: connection C1 keeps qmgr="A"
// although a later QMgr sets B, and DefConn, which follows C1, shows neither A nor hostA because
// C1 has already taken them.
const AcceptedCase kAccepted[] = {
    {"control_section",
         R"x(<Korvane><Control><QMgr>QM1</QMgr><Channel>CH1</Channel><Host>h</Host><Port>1414</Port>)x"
         R"x(<KeyStore>/k</KeyStore><EncryptAlg>C</EncryptAlg><CommonName>CN</CommonName>)x"
         R"x(<MaxMsgLength>4096</MaxMsgLength><TestLog><File>t.log</File><Dir>logs</Dir><Append/>)x"
         R"x(</TestLog><TestReport><File>t.rpt</File></TestReport><TestUserLog><Dir>u</Dir>)x"
         R"x(</TestUserLog><TestInterval Delimiter="0x09" FileExtension="csv">)x"
         R"x(<FilePrefix>iv</FilePrefix><Dir>d</Dir><Append/></TestInterval><TestMsgSet>)x"
         R"x(<File>m.xml</File></TestMsgSet><TestMsgSet Name="Set2"><File>n.txt</File><Dir>sets</Dir>)x"
         R"x(<ParserName>NEWLINE</ParserName></TestMsgSet><TestMaxWait>30</TestMaxWait>)x"
         R"x(<NextLogMsgInterval>-1</NextLogMsgInterval><Concurrency>4</Concurrency>)x"
         R"x(<ConcurrencyWait>0</ConcurrencyWait><OnError>STOP</OnError><ConvTableDir>/c</ConvTableDir>)x"
         R"x(<LocalEncoding>0x222</LocalEncoding><LocalCodedCharSetId>819</LocalCodedCharSetId>)x"
         R"x(</Control></Korvane>)x",
         R"x(control qmgr="QM1" channel="CH1" host="h" port="1414" key_repository="/k" ssl_cipher_spec="C" ssl_peer_name="CN" max_msg_length="4096" log_file="t.log" log_dir="logs" log_append report_file="t.rpt" report_dir="" user_log_file="" user_log_dir="u" interval_prefix="iv" interval_delimiter="\t" interval_extension="csv" interval_dir="d" interval_append test_max_wait=30 next_log_msg_interval=-1 concurrency=4 concurrency_wait=0 on_error="STOP" conv_table_dir="/c" local_encoding="0x222" local_ccsid="819"
msgset TestMsgSet file="m.xml" dir="" parser="MSGSET"
msgset Set2 file="n.txt" dir="sets" parser="NEWLINE"
)x"},
    {"connections_take_the_settings_before_them",
         R"x(<Korvane><Control><QMgr>A</QMgr><Host>hostA</Host><Connection Name="C1">)x"
         R"x(<Channel>CH</Channel></Connection><Connection><SSLPeerName>P</SSLPeerName></Connection>)x"
         R"x(<QMgr>B</QMgr></Control></Korvane>)x",
         R"x(control qmgr="B"
connection C1 qmgr="A" channel="CH" host="hostA"
connection DefConn ssl_peer_name="P"
)x"},
    {"a_later_control_section_replaces_what_it_repeats",
         R"x(<Korvane><Control><Concurrency>2</Concurrency><TestLog><File>a</File><Append/></TestLog>)x"
         R"x(<TestInterval Delimiter=";"><FilePrefix>p</FilePrefix></TestInterval></Control><Control>)x"
         R"x(<TestLog><Dir>d</Dir></TestLog><TestInterval/></Control></Korvane>)x",
         R"x(control log_file="" log_dir="d" interval_prefix="" interval_delimiter=" " interval_extension="iir" interval_dir="" concurrency=2
)x"},
    {"file_and_data_commands",
         R"x(<Korvane><Test Name="T"><GetFile MQMD="M" RFH2="R"><Buffer>B</Buffer><File>f.txt</File>)x"
         R"x(<MQMDFile>m.xml</MQMDFile><RFH2File>r.xml</RFH2File><Dir>d</Dir><CmdMaxWait>5</CmdMaxWait>)x"
         R"x(<Q>ignored</Q></GetFile><PutFile DataVar=""><File>o.txt</File><Append/></PutFile>)x"
         R"x(<PutFile DataVar="V"/><InlineData><Buffer>B</Buffer><Data>  ab  </Data></InlineData>)x"
         R"x(<Overlay Pos="3" Len="2"><Data>xy</Data></Overlay><Extract Name="e" Pos="1" Len="4"/>)x"
         R"x(<Extract Name="f"/><Substring Name="s" From="v" Pos="2" Len="1"/><Compare>)x"
         R"x(<File>exp.txt</File><Mask>m.txt</Mask><Regex>r</Regex><RFH2Comp R1="A" R2="B"/>)x"
         R"x(<LogAndContinue/></Compare><Length Name="l" Of="abc"/>)x"
         R"x(<Position Name="p" Of="b" In="abc" From="2"/></Test></Korvane>)x",
         R"x(flags GetFile PutFile Compare
test T
  0 GetFile mqmd="M" rfh2="R" buffer="B" file="f.txt" mqmd_file="m.xml" rfh2_file="r.xml" dir="d" cmd_max_wait="5"
  1 PutFile file="o.txt" append
  2 PutFile data_var="V"
  3 InlineData buffer="B" data="  ab  "
  4 Overlay pos="3" len="2" data="xy"
  5 Extract name="e" pos="1" len="4"
  6 Extract name="f"
  7 Substring name="s" from="v" pos="2" len="1"
  8 Compare file="exp.txt" mask="m.txt" regex="r" r1="A" r2="B" log_and_continue
  9 Length name="l" of="abc"
  10 Position name="p" of="b" in="abc" from="2"
)x"},
    {"messaging_commands",
         R"x(<Korvane><Test Name="T"><GetMsg Connection="C" MQMD="M" RFH2="R"><Buffer>B</Buffer>)x"
         R"x(<Q>Q1</Q><CmdMaxWait>9</CmdMaxWait><GmoOptions>MQGMO_WAIT</GmoOptions>)x"
         R"x(<GmoMatchOptions>MQMO_NONE</GmoMatchOptions><GmoWait>100</GmoWait><MsgId></MsgId>)x"
         R"x(<CorrelId>c1</CorrelId><Convert/><Syncpoint/><RemoveDLH/><RemoveXQH/><Browse Mode="NEXT"/>)x"
         R"x(<IntervalInCorrelId Name="I2"/><SuppressRC>2033</SuppressRC>)x"
         R"x(<ContinueOnRC>2080</ContinueOnRC><BreakOnRC>2009</BreakOnRC><BreakOnRC>-1</BreakOnRC>)x"
         R"x(</GetMsg><PutMsg Connection="C" DataVar="D"><Q>Q2</Q><QMgr>QM2</QMgr>)x"
         R"x(<PmoOptions>MQPMO_NONE</PmoOptions><GroupId>g</GroupId><MsgSeqNumber>3</MsgSeqNumber>)x"
         R"x(<Format>MQSTR</Format><SetIdentityContext/><Group Mode="LAST"/>)x"
         R"x(<MessageRate From="5" To="10" Mode="PACED" Incr="2" Interval="7"/></PutMsg>)x"
         R"x(<Select MQMD="M" MsgSetName="S" MsgNum="4"><Buffer>B</Buffer></Select>)x"
         R"x(<WaitOnMsgDepth Connection="C"><Q>Q3</Q><Depth>2</Depth><CmdMaxWait>1</CmdMaxWait>)x"
         R"x(</WaitOnMsgDepth><Commit Connection="C"/><Backout/><MqscCommand Connection="C">)x"
         R"x(<Buffer>MB</Buffer><Q>CQ</Q><MqscReplyDynamicQ>R.*</MqscReplyDynamicQ>)x"
         R"x(<Command>DIS Q(*)</Command><CmdMaxWait>3</CmdMaxWait></MqscCommand></Test></Korvane>)x",
         R"x(interval I2
flags GetMsg PutMsg mq mqsc gmo_wait message_rate
test T
  0 GetMsg suppress=2033 continue=2080 break=2009,-1 connection="C" mqmd="M" rfh2="R" buffer="B" q="Q1" cmd_max_wait="9" gmo_options="MQGMO_WAIT" gmo_match_options="MQMO_NONE" gmo_wait="100" msg_id="" correl_id="c1" convert syncpoint remove_dlh remove_xqh interval_in_correl_id gmo_wait_given browse=2 interval=I2
  1 PutMsg connection="C" data_var="D" q="Q2" qmgr="QM2" pmo_options="MQPMO_NONE" group_id="g" msg_seq_number="3" format="MQSTR" set_identity_context group=2 rate=2:5:10:0:0 rfh2_by_default
  2 Select mqmd="M" buffer="B" msg_set_name="S" msg_num="4"
  3 WaitOnMsgDepth connection="C" q="Q3" depth="2" cmd_max_wait="1"
  4 Commit connection="C"
  5 Backout
  6 MqscCommand connection="C" buffer="MB" q="CQ" mqsc_reply_dynamic_q="R.*" command="DIS Q(*)" cmd_max_wait="3"
)x"},
    {"variables_and_values",
         R"x(<Korvane><Test Name="T"><Num Name="n"/><Num Name="m" Format="%04d">7</Num>)x"
         R"x(<Double Name="d"/><Str Name="s"/><Str Name="t">  x  </Str>)x"
         R"x(<RandomNum Name="r" From="1" To="9">42</RandomNum><List Name="L">)x"
         R"x(<ListFile>l.txt</ListFile><ListElement>a</ListElement><ListElement></ListElement><Clear/>)x"
         R"x(</List><MQMD Name="M"><Dir>md</Dir><MQMDFile>m.xml</MQMDFile><Format>MQSTR</Format>)x"
         R"x(<MsgId>id1</MsgId><Persistence>1</Persistence></MQMD><RFH2 Name="R"><Format>MQSTR</Format>)x"
         R"x(<Folder><![CDATA[<usr><a>1</a></usr>]]></Folder><Folder><![CDATA[<mcd/>]]></Folder>)x"
         R"x(<Folder><![CDATA[<usr><b>2</b></usr>]]></Folder></RFH2><Add Name="n">2</Add>)x"
         R"x(<Subtract Name="n">1</Subtract><Multiply Name="n">3</Multiply>)x"
         R"x(<Divide Name="n" Rem="rem">2</Divide><Eval Name="n">(1+2)*3</Eval><StdIn Name="in"/>)x"
         R"x(<StdOut>hello %n%</StdOut><UserLog>note</UserLog></Test></Korvane>)x",
         R"x(test T
  0 Num name="n" value="0"
  1 Num name="m" format="%04d" value="7"
  2 Double name="d" value="0"
  3 Str name="s" value=""
  4 Str name="t" value="  x  "
  5 RandomNum name="r" value="42" from="1" to="9"
  6 List name="L" clear list_file="l.txt" dir="%Dir%" elements=[a|]
  7 MQMD name="M" mqmd_file="m.xml" dir="md" Format="MQSTR" Persistence="1" MsgId="id1"
  8 RFH2 name="R" format="MQSTR" folder:mcd="<mcd/>  " folder:usr="<usr><b>2</b></usr> " folder_data_length=36
  9 Add name="n" expression="2"
  10 Subtract name="n" expression="1"
  11 Multiply name="n" expression="3"
  12 Divide name="n" rem="rem" expression="2"
  13 Eval name="n" expression="(1+2)*3"
  14 StdIn name="in"
  15 StdOut text="hello %n%"
  16 UserLog text="note"
)x"},
    {"loops_conditionals_and_finally",
         R"x(<Korvane><Test Name="T"><For Name="i" From="1" To="3" Incr="1" Format="%03d">)x"
         R"x(<If Cond="%LastRC% .EQ. 0"><PutMsg><Group Mode="AUTO"/></PutMsg>)x"
         R"x(<ElseIf Cond="%i% .GT. %LastCC%"/><Continue/><Else/><Break/></If></For><ForEver Name="f">)x"
         R"x(<Break/></ForEver><ForEach Name="e" List="L" Format="[%s]"><GetMsg/></ForEach><Continue/>)x"
         R"x(<Finally><ExitTest/><FailTest/></Finally></Test></Korvane>)x",
         R"x(flags GetMsg PutMsg mq
test T
  0 For(Start) name="i" from="1" to="3" incr="1" end=8 var=i:1:%03d
  1 If(Start) cond="%LastRC% .EQ. 0" last_cc last_rc next=3 end=7
  2 PutMsg loop=0 group=3 rfh2_by_default
  3 ElseIf cond="%i% .GT. %LastCC%" start=1 next=5 end=7
  4 Continue loop=0
  5 Else start=1 next=7 end=7
  6 Break loop=0
  7 If(End) start=1
  8 For(End)   name="i" start=0
  9 ForEver(Start) name="f" from="1" to="1" incr="1" end=11 var=f:1:%d
  10 Break loop=9
  11 ForEver(End)   name="f" start=9
  12 ForEach(Start) name="e" list="L" end=14 var=e:3:[%s]
  13 GetMsg loop=12
  14 ForEach(End)   name="e" start=12
  15 Continue
  16 FinallyStart
  17 ExitTest
  18 FailTest
  19 FinallyEnd
)x"},
    {"nested_loops_record_the_innermost",
         R"x(<Korvane><Test Name="T"><For Name="i" From="1" To="2" Incr="1">)x"
         R"x(<For Name="i" From="1" To="2" Incr="1"><Commit/></For><Backout/></For></Test></Korvane>)x",
         R"x(flags mq
test T
  0 For(Start) name="i" from="1" to="2" incr="1" end=5 var=i:1:%d
  1 For(Start) name="i" from="1" to="2" incr="1" end=3 var=i:1:%d
  2 Commit loop=1
  3 For(End)   name="i" start=1
  4 Backout loop=0
  5 For(End)   name="i" start=0
)x"},
    {"else_before_elseif_is_kept_in_document_order",
         R"x(<Korvane><Test Name="T"><If Cond="1 .NE. 2"><Else/><ElseIf Cond="1 .LE. 2"/></If>)x"
         R"x(<If Cond="a .GE. b"></If></Test></Korvane>)x",
         R"x(test T
  0 If(Start) cond="1 .NE. 2" next=1 end=3
  1 Else start=0 next=2 end=3
  2 ElseIf cond="1 .LE. 2" start=0 next=3 end=3
  3 If(End) start=0
  4 If(Start) cond="a .GE. b" next=5 end=5
  5 If(End) start=4
)x"},
    {"defaults_section",
         R"x(<Korvane><Defaults><Num Name="n" Format="%05d">42</Num>)x"
         R"x(<Double Name="d" Format="%.2f">1.5</Double><Str Name="Dir">/tmp</Str>)x"
         R"x(<RandomNum Name="r" From="1" To="6">7</RandomNum><List Name="L">)x"
         R"x(<ListElement>a</ListElement><ListElement>b</ListElement></List><MQMD Name="M">)x"
         R"x(<Priority>5</Priority><MQMDFile>m.xml</MQMDFile></MQMD><RFH2 Name="R"><Folder>)x"
         R"x(<![CDATA[<mcd><Msd>jms</Msd></mcd>]]></Folder></RFH2><GetMsg><Q>APP.Q</Q><MsgId/></GetMsg>)x"
         R"x(<GetMsg><Q>OTHER.Q</Q></GetMsg><System><Command>true</Command><IgnoreRC/></System>)x"
         R"x(</Defaults><Defaults><Str Name="more"/></Defaults></Korvane>)x",
         R"x(default var Num n format="%05d" value="00042"
default var Double d format="%.2f" value="1.50"
default var Str Dir format="%s" value="/tmp"
default var RandomNum r format="%d" value="7"
default var List L elements=[a|b]
default var MQMD M mqmd_file="m.xml" Priority="5"
default var RFH2 R folder:mcd="<mcd><Msd>jms</Msd></mcd>   " folder_data_length=32
default var Str more format="%s" value=""
default GetMsg q="OTHER.Q"
default System command="true" ignore_rc
flags GetMsg mq
)x"},
    {"waits_system_and_intervals",
         R"x(<Korvane><Test Name="T"><WaitOnTime/><WaitOnTime><Interval>2</Interval></WaitOnTime>)x"
         R"x(<WaitOnTime><IntervalMillis>20</IntervalMillis></WaitOnTime><WaitOnTime>)x"
         R"x(<Time>12:00:00</Time></WaitOnTime><System><Command>ls</Command></System>)x"
         R"x(<IntervalStart Name="A"/><IntervalEnd Name="A"/><IntervalEnd Name="B"/></Test>)x"
         R"x(<Test Name="U"><IntervalStart Name="B"/></Test></Korvane>)x",
         R"x(interval A start end
interval B start end
test T
  0 WaitOnTime
  1 WaitOnTime kind=1 interval="2"
  2 WaitOnTime kind=2 interval_millis="20"
  3 WaitOnTime kind=3 time="12:00:00"
  4 System command="ls"
  5 IntervalStart interval=A
  6 IntervalEnd interval=A
  7 IntervalEnd interval=B
test U
  0 IntervalStart interval=B
)x"},
    {"character_data_after_the_last_child_counts",
         R"x(<Korvane><Test Name="T"><InlineData><Data>before<Buffer>B</Buffer>after</Data>)x"
         R"x(</InlineData><!-- a comment --><InlineData><Data><![CDATA[<not markup>  ]]></Data>)x"
         R"x(</InlineData><InlineData><Data> </Data></InlineData></Test></Korvane>)x",
         R"x(test T
  0 InlineData buffer="B" data="after"
  1 InlineData data="<not markup>  "
  2 InlineData
)x"},
    {"reason_codes_stay_with_their_command",
         R"x(<Korvane><Test Name="T"><Select><ContinueOnRC>1</ContinueOnRC></Select><GetFile/>)x"
         R"x(<InlineData><SuppressRC>5</SuppressRC></InlineData><PutFile/><SuppressRC>7</SuppressRC>)x"
         R"x(<Commit/></Test></Korvane>)x",
         R"x(flags GetFile PutFile mq
test T
  0 Select continue=1
  1 GetFile
  2 InlineData
  3 PutFile
  4 Commit suppress=7
)x"},
    {"format_escapes_are_decoded",
         R"x(<Korvane><Test Name="T"><Num Name="a" Format="\t%d\n"/>)x"
         R"x(<Str Name="b" Format="\&quot;%s\\\q"/><Str Name="c" Format="%s\0ignored"/></Test>)x"
         R"x(</Korvane>)x",
         R"x(test T
  0 Num name="a" format="\t%d\n" value="0"
  1 Str name="b" format=""%s\\q" value=""
  2 Str name="c" format="%s" value=""
)x"},
    {"sixteen_levels_parse",
         R"x(<Korvane><Test Name="T"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1">)x"
         R"x(<If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1">)x"
         R"x(<If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1">)x"
         R"x(<If Cond="1 .EQ. 1"><If Cond="1 .EQ. 1"><StdOut>deep</StdOut></If></If></If></If></If>)x"
         R"x(</If></If></If></If></If></If></If></If></Test></Korvane>)x",
         R"x(test T
  0 If(Start) cond="1 .EQ. 1" next=26 end=26
  1 If(Start) cond="1 .EQ. 1" next=25 end=25
  2 If(Start) cond="1 .EQ. 1" next=24 end=24
  3 If(Start) cond="1 .EQ. 1" next=23 end=23
  4 If(Start) cond="1 .EQ. 1" next=22 end=22
  5 If(Start) cond="1 .EQ. 1" next=21 end=21
  6 If(Start) cond="1 .EQ. 1" next=20 end=20
  7 If(Start) cond="1 .EQ. 1" next=19 end=19
  8 If(Start) cond="1 .EQ. 1" next=18 end=18
  9 If(Start) cond="1 .EQ. 1" next=17 end=17
  10 If(Start) cond="1 .EQ. 1" next=16 end=16
  11 If(Start) cond="1 .EQ. 1" next=15 end=15
  12 If(Start) cond="1 .EQ. 1" next=14 end=14
  13 StdOut text="deep"
  14 If(End) start=12
  15 If(End) start=11
  16 If(End) start=10
  17 If(End) start=9
  18 If(End) start=8
  19 If(End) start=7
  20 If(End) start=6
  21 If(End) start=5
  22 If(End) start=4
  23 If(End) start=3
  24 If(End) start=2
  25 If(End) start=1
  26 If(End) start=0
)x"},
    {"root_attributes_are_ignored_and_tests_keep_script_order",
         R"x(<Korvane Anything="x"><Test Name="B"/><Test Name="A"/><Test Name="B"/></Korvane>)x",
         R"x(test B
test A
test B
)x"},
    {"defaults_keep_missing_identifiers_and_clear_is_accepted_under_objects",
         R"x(<Korvane><Defaults><PutMsg><MsgId/><Format>MQSTR</Format></PutMsg>)x"
         R"x(<WaitOnTime><Time>10:00</Time></WaitOnTime></Defaults><Test Name="T"><List Name="L">)x"
         R"x(<Clear/><ListElement>x</ListElement></List><MQMD Name="M"><Clear/></MQMD>)x"
         R"x(<RFH2 Name="R"><Clear/><RFH2File>r.xml</RFH2File><Dir>here</Dir></RFH2></Test></Korvane>)x",
         R"x(default PutMsg msg_id="" format="MQSTR" rfh2_by_default
default WaitOnTime kind=3 time="10:00"
flags PutMsg mq
test T
  0 List name="L" clear elements=[x]
  1 MQMD name="M" clear
  2 RFH2 name="R" clear rfh2_file="r.xml" dir="here"
)x"},
    {"a_loop_finds_a_built_in_of_its_name",
         R"x(<Korvane><Test Name="T"><For Name="LastRC" From="1" To="2" Incr="1" Format="%d"/>)x"
         R"x(</Test></Korvane>)x",
         R"x(test T
  0 For(Start) name="LastRC" from="1" to="2" incr="1" end=1 var=LastRC:3:%d
  1 For(End)   name="LastRC" start=0
)x"},
};

// Adds no set-up or members; it only ties the row type to the parameterised test, so nothing is
// carried from one row to the next.
class AcceptedScript : public testing::TestWithParam<AcceptedCase> {};

// Runs once per row. The checks are EXPECTs, so a row that goes wrong reports its return code,
// console text and dump together instead of stopping at the first difference.
TEST_P(AcceptedScript, BuildsTheExpectedBlocks) {
  const AcceptedCase& c = GetParam();
  // Checking is left off, so no refusal is skipped: the first one sets the failure flag and the
  // parse returns -1. The outcome owns the MCB that the later checks look into, so it has to live
  // to the end of the test.
  ParseOutcome out = ParseScript(c.xml);
  // The console text is added to the failure because it holds the refusal's message, which tells
  // why the script was not accepted.
  EXPECT_EQ(out.rc, 0) << out.console;
  // Compares the whole console output, so an accepted script may write this single line and
  // nothing more. An element that is passed over must therefore stay silent, like the Q inside
  // GetFile in file_and_data_commands, which shows up neither here nor in the dump. The file name
  // is the fixed one that ParseScript sets.
  EXPECT_EQ(out.console, "I019 Successfully parsed ScriptFile=\"case.xml\".\n");
  // One comparison covers values, order and completeness: a missing block, an extra one or a wrong
  // link changes the text. It also shows what was replaced. In defaults_section the second GetMsg
  // leaves only q="OTHER.Q", and the empty MsgId of the first one is gone; in variables_and_values
  // the second usr folder takes the place of the first.
  EXPECT_EQ(out.dump, c.dump);
  // Start tags raise the depth by one and end tags lower it, so a finished document must be back
  // at 0. The row sixteen_levels_parse goes to the limit: the root, the Test, 13 Ifs and the
  // StdOut make 16.
  EXPECT_EQ(out.mcb->parse_depth, 0);
  // A loop left open here would be taken for the innermost one by commands that follow it. In
  // nested_loops_record_the_innermost the Commit has loop=1, and the Backout after the inner end
  // tag has loop=0, so the inner loop must have been removed by then.
  EXPECT_TRUE(out.mcb->open_loops.empty());
  // The same for conditionals: in sixteen_levels_parse 13 are open at once and close from the
  // inside out, the If at 12 with the end at 14 and the If at 0 with the end at 26.
  EXPECT_TRUE(out.mcb->open_ifs.empty());
  // ParseScript makes its dump after this release, so the values compared above came from the
  // blocks and not from the script buffer.
  EXPECT_TRUE(out.mcb->script_text.empty()) << "the script text is released after the parse";
}

// Makes one test for each row of the table, so a new case needs only a new row. ValuesIn copies
// the rows, but the copies still point at the same string literals, which live as long as the
// program.
INSTANTIATE_TEST_SUITE_P(Parser, AcceptedScript, testing::ValuesIn(kAccepted),
                         [](const testing::TestParamInfo<AcceptedCase>& info) {
                           // Names the tests after their rows. The default would be the row's
                           // index, which changes for later rows when one is inserted; a name also
                           // lets a single row be picked with a test filter.
                           return std::string(info.param.name);
                         });

// A test's built-ins are made when it first looks one up, so a parsed test holds only the variables
// its loops declared (one named like a built-in is that built-in).
TEST(ParsedTests, HoldOnlyTheVariablesOfTheirLoops) {
  // Test A only mentions a built-in inside a text, and test B declares two nested loops that
  // differ in nothing but their names, so the differences found below come from the names alone.
  ParseOutcome out = ParseScript(
      R"x(<Korvane><Test Name="A"><StdOut>%LastRC%</StdOut></Test><Test Name="B">)x"
      R"x(<For Name="i" From="1" To="2" Incr="1"><For Name="hh" From="1" To="2" Incr="1"/></For>)x"
      R"x(</Test></Korvane>)x");
  // An ASSERT, because after a failed parse the contents of the MCB say nothing about the rule
  // tested here.
  ASSERT_EQ(out.rc, 0) << out.console;
  // Must stop the test when it fails: front() and back() below are undefined on an empty list, and
  // with a single test both would give the same one.
  ASSERT_EQ(out.mcb->pending_tests.size(), 2u);
  // Parsing keeps %LastRC% as plain text, just as the table's StdOut keeps "hello %n%", so no
  // lookup has taken place that would have made the built-ins.
  EXPECT_TRUE(out.mcb->pending_tests.front()->variables.empty());
  using Held = std::vector<std::pair<std::string, VarType>>;
  // Gathers name and type as pairs, so that one comparison covers both and a failure prints the
  // full list.
  Held held;
  // back() is test B, since tests keep their script order. The names are copied, so the list does
  // not depend on the variables afterwards.
  for (const auto& var : out.mcb->pending_tests.back()->variables) held.emplace_back(var->name, var->type);
  // Comparing whole vectors also fixes the count and the order, outer loop first, so a built-in
  // made too early would fail here. The loop over i made a number variable, while hh came out as a
  // string because that name belongs to a built-in, which the loop took over. The table has the
  // same case in a_loop_finds_a_built_in_of_its_name, where LastRC shows type 3 and an ordinary
  // For variable shows 1. The extra parentheses keep the commas in the braces from splitting the
  // macro's arguments.
  EXPECT_EQ(held, (Held{{"i", VarType::kNum}, {"hh", VarType::kStr}}));
}

}  // namespace
}  // namespace korvane
