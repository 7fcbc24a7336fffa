// The MQSC lexer (tested by lexer_test.cc).
#include "kqm/mqsc/lexer.h"

#include "kqm/mqsc/catalogue.h"

namespace kqm::mqsc {
namespace {

// A comma ends an item but is not a blank, so it may not stand between a keyword and its
// parenthesis: "A ,(X)" gives item A and then fails at the '('.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

class Lexer {
 public:
  Lexer(std::string_view text, std::string* error) : text_(text), error_(error) {}

  bool Run(std::vector<Item>* items) {
    while (true) {
      while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
      if (pos_ >= text_.size()) return true;
      char c = text_[pos_];
      // Ruling out these three characters here means the loop below takes at least one character,
      // so no item has an empty keyword and the outer loop moves on.
      if (c == '(' || c == ')' || c == '\'') return Fail(std::string("unexpected ") + Quoted(c));
      Item item;
      while (pos_ < text_.size() && !IsSeparator(text_[pos_]) && text_[pos_] != '(' &&
             text_[pos_] != ')' && text_[pos_] != '\'') {
        item.keyword.push_back(Upper(text_[pos_++]));
      }
      // Looks past blanks for a '(' so that "QLOCAL ( X )" is one item.
      size_t after_word = pos_;
      while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '(') {
        ++pos_;
        if (!Value(&item)) return false;
      } else {
        pos_ = after_word;
      }
      items->push_back(std::move(item));
    }
  }

 private:
  static std::string Quoted(char c) { return std::string("'") + c + "'"; }

  // The column comes from pos_, so a caller must leave pos_ on the offending character; at the end
  // of the text the column is one past the last character.
  bool Fail(const std::string& what) {
    *error_ = Text(Msg::kSyntaxError, {std::to_string(pos_ + 1), what});
    return false;
  }

  bool Value(Item* item) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    std::string value;
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      item->quoted = true;
      ++pos_;
      while (true) {
        if (pos_ >= text_.size()) return Fail("missing closing quote");
        char c = text_[pos_++];
        if (c == '\'') {
          // In '''' the first quote opens, the next two add one quote and the fourth closes.
          if (pos_ < text_.size() && text_[pos_] == '\'') {
            value.push_back('\'');
            ++pos_;
            continue;
          }
          break;
        }
        value.push_back(c);
      }
      while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    } else {
      // Length of the value up to its last non-blank, so "a b  " is cut to "A B" with the inner
      // blank kept.
      size_t last_text = 0;
      while (pos_ < text_.size() && text_[pos_] != ')') {
        char c = text_[pos_];
        if (c == '(' || c == '\'') return Fail("unexpected " + Quoted(c) + " in a value");
        value.push_back(Upper(c));
        if (!IsBlank(c)) last_text = value.size();
        ++pos_;
      }
      value.resize(last_text);
    }
    // An unquoted value stops only at ')' or the end, so the second check below can fail only
    // after a quoted one.
    if (pos_ >= text_.size()) return Fail("missing ')'");
    if (text_[pos_] != ')') return Fail("unexpected " + Quoted(text_[pos_]) + " after a quoted value");
    ++pos_;
    // "()" stores an empty string here, which stays distinct from a keyword without parentheses.
    item->value = std::move(value);
    return true;
  }

  std::string_view text_;
  std::string* error_;
  size_t pos_ = 0;
};

}  // namespace

bool Lex(std::string_view text, std::vector<Item>* items, std::string* error) {
  // After a failure the list still holds the items completed before the error.
  items->clear();
  return Lexer(text, error).Run(items);
}

}  // namespace kqm::mqsc
