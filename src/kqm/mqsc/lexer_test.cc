/*
 * Runs tables of command texts through Lex and compares the outcome as plain strings. Accepted
 * texts are flattened by Dump, so one expected string covers keywords, values, quoting and item
 * order. Rejected texts are checked against the full catalogue message, so a change to its wording
 * or to the column count shows up here.
 */
#include "kqm/mqsc/lexer.h"

#include <gtest/gtest.h>

namespace kqm::mqsc {
namespace {

// Square brackets mark a value, so an empty one prints as [] and a missing one prints nothing.
// Each item ends in a space, which the expected strings must carry too.
std::string Dump(const std::vector<Item>& items) {
  std::string out;
  for (const Item& item : items) {
    out += item.keyword;
    if (item.value) out += (item.quoted ? "['" : "[") + *item.value + (item.quoted ? "']" : "]");
    out += " ";
  }
  return out;
}

TEST(Lex, KeywordsValuesAndQuotes) {
  struct Case {
    const char* text;
    const char* dump;
  } cases[] = {
      {"", ""},
      {"ping qmgr", "PING QMGR "},
      {"define qlocal(app.q) maxdepth(10)", "DEFINE QLOCAL[APP.Q] MAXDEPTH[10] "},
      {"DEFINE QLOCAL('app.q')", "DEFINE QLOCAL['app.q'] "},
      {"DESCR('it''s here')", "DESCR['it's here'] "},
      {"DESCR('''')", "DESCR['''] "},
      {"DESCR('')", "DESCR[''] "},
      {"DESCR()", "DESCR[] "},
      {"DESCR(  a b  )", "DESCR[A B] "},
      {"QLOCAL ( X )", "QLOCAL[X] "},
      {"QLOCAL( 'x' )", "QLOCAL['x'] "},
      {"DISPLAY QLOCAL(*) CURDEPTH,MAXDEPTH", "DISPLAY QLOCAL[*] CURDEPTH MAXDEPTH "},
      {"A\tB\r\nC", "A B C "},
      {"DESCR('(x)')", "DESCR['(x)'] "},
  };
  for (const Case& c : cases) {
    std::vector<Item> items;
    std::string error;
    EXPECT_TRUE(Lex(c.text, &items, &error)) << c.text << ": " << error;
    EXPECT_EQ(Dump(items), c.dump) << c.text;
  }
}

// Columns count from 1. When the text ends too early the column is one past its end: "QLOCAL(X"
// has 8 characters and reports column 9.
TEST(Lex, SyntaxErrorsNameTheColumn) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"QLOCAL(X", "KQM8212E: Syntax error at column 9: missing ')'."},
      {"DESCR('abc)", "KQM8212E: Syntax error at column 12: missing closing quote."},
      {"(X)", "KQM8212E: Syntax error at column 1: unexpected '('."},
      {"PING )", "KQM8212E: Syntax error at column 6: unexpected ')'."},
      {"PING 'x'", "KQM8212E: Syntax error at column 6: unexpected '''."},
      {"A(B(C))", "KQM8212E: Syntax error at column 4: unexpected '(' in a value."},
      {"A(B'C')", "KQM8212E: Syntax error at column 4: unexpected ''' in a value."},
      {"DESCR('a' b)", "KQM8212E: Syntax error at column 11: unexpected 'b' after a quoted value."},
      {"DESCR('a'", "KQM8212E: Syntax error at column 10: missing ')'."},
  };
  for (const Case& c : cases) {
    std::vector<Item> items;
    std::string error;
    EXPECT_FALSE(Lex(c.text, &items, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace kqm::mqsc
