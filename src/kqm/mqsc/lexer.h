// The MQSC lexer: one command text becomes a list of items, each a keyword with an optional value in
// parentheses. Keywords and unquoted values are folded to upper case, as MQSC does; a quoted value
// ('it''s') keeps its case and blanks, with '' standing for one quote. Blanks and commas separate
// items. Pure text work; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kqm::mqsc {

/// One keyword, e.g. QLOCAL(APP.Q) gives keyword "QLOCAL" and value "APP.Q".
struct Item {
  std::string keyword;
  std::optional<std::string> value;  ///< missing when the keyword had no parentheses
  bool quoted = false;               ///< the value was a quoted string
};

/// Splits `text` into items. On a syntax error returns false and sets `error` to the catalogue text.
bool Lex(std::string_view text, std::vector<Item>* items, std::string* error);

}  // namespace kqm::mqsc
