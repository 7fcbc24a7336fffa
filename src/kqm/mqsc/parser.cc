// The MQSC parser (tested by parser_test.cc).
#include "kqm/mqsc/parser.h"

#include <algorithm>
#include <charconv>

#include <cmqc.h>

#include "kqm/mqsc/catalogue.h"
#include "kqm/mqsc/lexer.h"
#include "kqm/store/data_root.h"

namespace kqm::mqsc {
namespace {

// Matches whole words only, in upper case as the lexer delivers them. Long and short forms give
// the same Verb, and an unknown word leaves *verb untouched.
bool ParseVerb(std::string_view word, Verb* verb) {
  struct Entry {
    std::string_view name;
    Verb verb;
  };
  static constexpr Entry kVerbs[] = {
      {"DEFINE", Verb::kDefine}, {"DEF", Verb::kDefine},   {"ALTER", Verb::kAlter},
      {"ALT", Verb::kAlter},     {"DELETE", Verb::kDelete}, {"DEL", Verb::kDelete},
      {"CLEAR", Verb::kClear},   {"DISPLAY", Verb::kDisplay}, {"DIS", Verb::kDisplay},
      {"PING", Verb::kPing},
  };
  for (const Entry& entry : kVerbs) {
    if (entry.name == word) {
      *verb = entry.verb;
      return true;
    }
  }
  return false;
}

// Works like ParseVerb. Several spellings share one ObjectType, so later code compares the enum
// and not the word that was typed.
bool ParseObjectType(std::string_view word, ObjectType* type) {
  struct Entry {
    std::string_view name;
    ObjectType type;
  };
  static constexpr Entry kTypes[] = {
      {"QLOCAL", ObjectType::kQLocal},   {"QL", ObjectType::kQLocal},  {"QMODEL", ObjectType::kQModel},
      {"QM", ObjectType::kQModel},       {"QALIAS", ObjectType::kQAlias}, {"QA", ObjectType::kQAlias},
      {"QREMOTE", ObjectType::kQRemote}, {"QR", ObjectType::kQRemote}, {"QUEUE", ObjectType::kQueue},
      {"Q", ObjectType::kQueue},         {"QSTATUS", ObjectType::kQStatus}, {"QS", ObjectType::kQStatus},
      {"QMGR", ObjectType::kQmgr},       {"PROCESS", ObjectType::kProcess}, {"PRO", ObjectType::kProcess},
  };
  for (const Entry& entry : kTypes) {
    if (entry.name == word) {
      *type = entry.type;
      return true;
    }
  }
  return false;
}

// QUEUE and QSTATUS are not among the four kinds gathered in `queue`, so they pass for DISPLAY
// only.
bool TypeAllowed(Verb verb, ObjectType type) {
  bool queue = type == ObjectType::kQLocal || type == ObjectType::kQModel || type == ObjectType::kQAlias ||
               type == ObjectType::kQRemote;
  switch (verb) {
    case Verb::kDefine:
    case Verb::kDelete: return queue || type == ObjectType::kProcess;
    case Verb::kAlter: return queue || type == ObjectType::kQmgr || type == ObjectType::kProcess;
    case Verb::kClear: return type == ObjectType::kQLocal;
    case Verb::kDisplay: return true;
    case Verb::kPing: return type == ObjectType::kQmgr;
  }
  return false;
}

/// Why a name is not valid, or empty when it is.
std::string NameFault(std::string_view name) {
  if (name.empty()) return "it is empty";
  // The 48 in the message is literal text and does not follow kMaxNameLength.
  if (name.size() > kMaxNameLength) return "it is longer than 48 characters";
  if (!IsValidObjectName(name)) return "it holds a character other than A-Z a-z 0-9 . / _ %";
  return "";
}

/// Attributes of a DISPLAY of `type`: a DISPLAY QUEUE may name any queue attribute.
bool Displayable(const AttrInfo& info, ObjectType type) {
  // QUEUE stands for the four kinds together, so an attribute that belongs to just one of them is
  // enough.
  if (type == ObjectType::kQueue) {
    return (info.objects & (Bit(ObjectType::kQLocal) | Bit(ObjectType::kQModel) | Bit(ObjectType::kQAlias) |
                            Bit(ObjectType::kQRemote))) != 0;
  }
  return (info.objects & Bit(type)) != 0;
}

// Handles one command, left to right: verb, object, then the remaining keywords. Each step reads
// what the previous ones stored in command_, so the order matters: the type check needs the verb,
// and the keyword rules need both. The first error stops the run and leaves command_ partly
// filled.
class Parser {
 public:
  Parser(Command* command, std::string* error) : command_(command), error_(error) {}

  bool Run(std::string_view text) {
    std::vector<Item> items;
    if (!Lex(text, &items, error_)) return false;
    if (items.empty()) return Fail(Text(Msg::kEmptyCommand));
    const Item& verb = items[0];
    if (!ParseVerb(verb.keyword, &command_->verb)) return Fail(Text(Msg::kUnknownCommand, {verb.keyword}));
    if (verb.value) return Fail(Text(Msg::kNoValueAllowed, {verb.keyword}));
    std::string_view verb_name = VerbName(command_->verb);
    if (items.size() < 2) return Fail(Text(Msg::kObjectTypeNeeded, {verb_name}));
    const Item& object = items[1];
    // TypeAllowed must come second, because command_->type is set only once ParseObjectType has
    // succeeded.
    if (!ParseObjectType(object.keyword, &command_->type) || !TypeAllowed(command_->verb, command_->type)) {
      return Fail(Text(Msg::kBadObjectType, {object.keyword, verb_name}));
    }
    // Built from the enums and not from the typed words, so DEF QL and DEFINE QLOCAL give the same
    // text in later messages. It has to be set before ObjectName and Keyword, which quote it.
    context_ = std::string(verb_name) + " " + std::string(ObjectTypeName(command_->type));
    if (!ObjectName(object)) return false;
    for (size_t i = 2; i < items.size(); ++i) {
      if (!Keyword(items[i])) return false;
    }
    return true;
  }

 private:
  bool Fail(std::string text) {
    *error_ = std::move(text);
    return false;
  }

  // QMGR is the one type that takes no name; the others need parentheses. The case of the name was
  // settled by the lexer: upper unless quoted.
  bool ObjectName(const Item& object) {
    if (command_->type == ObjectType::kQmgr) {
      if (object.value) return Fail(Text(Msg::kNoValueAllowed, {object.keyword}));
      return true;
    }
    if (!object.value) return Fail(Text(Msg::kNameNeeded, {context_}));
    std::string name = *object.value;
    // Only a final '*' makes a DISPLAY name generic. For APP.* the part APP. is checked as a name,
    // while the stored name keeps its star; a lone * has an empty prefix and is accepted. With A*B
    // the star is not last, so the whole text goes to NameFault.
    if (command_->verb == Verb::kDisplay && !name.empty() && name.back() == '*') {
      std::string prefix = name.substr(0, name.size() - 1);
      if (!prefix.empty() && !NameFault(prefix).empty()) {
        return Fail(Text(Msg::kBadName, {name, NameFault(prefix)}));
      }
      // Tells readers of the command that the star at the end of name is a pattern and not part of
      // the name.
      command_->generic = true;
    } else if (command_->verb != Verb::kDisplay && name.find('*') != std::string::npos) {
      return Fail(Text(Msg::kGenericNotAllowed, {name}));
    } else if (std::string fault = NameFault(name); !fault.empty()) {
      return Fail(Text(Msg::kBadName, {name, fault}));
    }
    command_->name = std::move(name);
    return true;
  }

  // Records a keyword and fails if it was there already. It also sets the error text, so callers
  // just return false.
  bool Once(const std::string& keyword) {
    if (std::find(seen_.begin(), seen_.end(), keyword) != seen_.end()) {
      return Fail(Text(Msg::kKeywordTwice, {keyword}));
    }
    seen_.push_back(keyword);
    return true;
  }

  // Checks the opposite word before the repeat, so REPLACE NOREPLACE is reported as exclusive and
  // REPLACE REPLACE as given twice. Since both words end up in seen_, the order in which they come
  // does not matter.
  bool Flag(const Item& item, std::string_view other) {
    if (item.value) return Fail(Text(Msg::kNoValueAllowed, {item.keyword}));
    if (std::find(seen_.begin(), seen_.end(), other) != seen_.end()) {
      return Fail(Text(Msg::kExclusiveKeywords, {other, item.keyword}));
    }
    return Once(item.keyword);
  }

  // Keywords tied to one verb are tried first, before the attribute lookups for DISPLAY, DEFINE
  // and ALTER. What is left for CLEAR, PING and DELETE is refused, and so is PURGE on anything but
  // a local queue.
  bool Keyword(const Item& item) {
    const std::string& keyword = item.keyword;
    Verb verb = command_->verb;
    if (verb == Verb::kDefine && (keyword == "REPLACE" || keyword == "NOREPLACE")) {
      // The field is written before Flag has checked the item, so it means something only when the
      // whole parse succeeds.
      command_->replace = keyword == "REPLACE";
      return Flag(item, command_->replace ? "NOREPLACE" : "REPLACE");
    }
    if (verb == Verb::kDelete && command_->type == ObjectType::kQLocal &&
        (keyword == "PURGE" || keyword == "NOPURGE")) {
      command_->purge = keyword == "PURGE";
      return Flag(item, command_->purge ? "NOPURGE" : "PURGE");
    }
    if (verb == Verb::kDefine && keyword == "LIKE") return Like(item);
    if (verb == Verb::kDisplay) return DisplayKeyword(item);
    if (verb == Verb::kDefine || verb == Verb::kAlter) return SettingKeyword(item);
    return Fail(Text(Msg::kBadKeyword, {keyword, context_}));
  }

  // The name must be a full one, with no generic form. It is checked before the repeat, so a
  // second LIKE with a bad name reports the name.
  bool Like(const Item& item) {
    if (!item.value) return Fail(Text(Msg::kValueNeeded, {item.keyword}));
    if (std::string fault = NameFault(*item.value); !fault.empty()) {
      return Fail(Text(Msg::kBadName, {*item.value, fault}));
    }
    if (!Once(item.keyword)) return false;
    command_->like = *item.value;
    return true;
  }

  // Repeating ALL or an attribute is harmless in a DISPLAY, so those words do not go through Once;
  // a TYPE filter does.
  bool DisplayKeyword(const Item& item) {
    const std::string& keyword = item.keyword;
    if (keyword == "ALL") {
      if (item.value) return Fail(Text(Msg::kNoValueAllowed, {keyword}));
      command_->display_all = true;
      return true;
    }
    // TYPE takes a value only for DISPLAY QUEUE. For the other queue types and QMGR it falls
    // through to the group below, where a value is an error.
    if (keyword == "TYPE" && command_->type == ObjectType::kQueue) {
      if (!item.value) return Fail(Text(Msg::kValueNeeded, {keyword}));
      if (!Once(keyword)) return false;
      ObjectType filter;
      // TYPE(ALL) leaves type_filter as Parse reset it, but it still counts as given, so a second
      // TYPE fails.
      if (*item.value == "ALL") return true;
      if (!ParseObjectType(*item.value, &filter) || !TypeAllowed(Verb::kDefine, filter)) {
        return Fail(Text(Msg::kBadValue, {*item.value, keyword, "expected QLOCAL, QMODEL, QALIAS, QREMOTE or ALL"}));
      }
      command_->type_filter = filter;
      return true;
    }
    bool process = command_->type == ObjectType::kProcess;
    // These words are accepted and add nothing to the display list. For a process, TYPE, QUEUE and
    // QMNAME are not special and go to the attribute lookup.
    if ((!process && (keyword == "QUEUE" || keyword == "TYPE" || keyword == "QMNAME")) ||
        (process && keyword == "PROCESS")) {  // always shown
      if (item.value) return Fail(Text(Msg::kNoValueAllowed, {keyword}));
      return true;
    }
    const AttrInfo* info = FindAttribute(keyword);
    if (info == nullptr || !Displayable(*info, command_->type)) {
      return Fail(Text(Msg::kBadKeyword, {keyword, context_}));
    }
    if (item.value) return Fail(Text(Msg::kNoValueAllowed, {keyword}));
    // Keeps the order of first mention and drops repeats. Comparing the attribute instead of the
    // word also catches two spellings of one attribute.
    if (std::find(command_->display.begin(), command_->display.end(), info->attr) == command_->display.end()) {
      command_->display.push_back(info->attr);
    }
    return true;
  }

  // Tells two refusals apart: an attribute the type does not have is a bad keyword, while one it
  // has but cannot set is read-only. A setting reaches the command only after all its checks have
  // passed.
  bool SettingKeyword(const Item& item) {
    const AttrInfo* info = FindAttribute(item.keyword);
    if (info == nullptr || (info->objects & Bit(command_->type)) == 0) {
      return Fail(Text(Msg::kBadKeyword, {item.keyword, context_}));
    }
    if ((info->settable & Bit(command_->type)) == 0) return Fail(Text(Msg::kReadOnly, {item.keyword}));
    if (info->kind == ValueKind::kFlag) {
      if (item.value) return Fail(Text(Msg::kNoValueAllowed, {item.keyword}));
      // Keyed on the table name and not on the typed word, so both spellings of a flag count as
      // the same keyword. The number is then 1 for the table's own spelling and 0 for the other.
      if (!Once(std::string(info->name))) return false;
      command_->settings.push_back(Setting{info->attr, item.keyword, item.keyword == info->name ? 1 : 0});
      return true;
    }
    if (!item.value) return Fail(Text(Msg::kValueNeeded, {item.keyword}));
    if (!Once(std::string(info->name))) return false;
    // Starts with the text as given and number 0; CheckValue then replaces the part that its kind
    // needs.
    Setting setting{info->attr, *item.value, 0};
    if (!CheckValue(*info, item, &setting)) return false;
    command_->settings.push_back(std::move(setting));
    return true;
  }

  // Checks the value against the attribute's kind and writes the normalized form into *setting.
  // The caller must have made sure that item.value is present, since it is dereferenced at once.
  bool CheckValue(const AttrInfo& info, const Item& item, Setting* setting) {
    const std::string& value = *item.value;
    std::string name(info.name);
    switch (info.kind) {
      case ValueKind::kFlag:
        return true;
      case ValueKind::kInteger: {
        // The comparison is exact, so a quoted 'unix' does not match and is then refused as a
        // number.
        if (info.attr == Attr::kApplType && (value == "UNIX" || value == "DEF")) {
          setting->number = MQAT_UNIX;  // the application type of a program on this platform
          return true;
        }
        // The queue manager's MAXMSGL must leave room for any command response.
        int64_t min = (info.attr == Attr::kMaxMsgL && command_->type == ObjectType::kQmgr) ? 32768 : info.min;
        int64_t number = 0;
        // The end pointer must reach the end of the value, or "10K" would pass as 10. from_chars
        // skips no blanks and takes no plus sign, and a number too large for int64_t comes back as
        // an error. The limits are inclusive: for the queue manager's MAXMSGL 32768 passes and
        // 32767 does not.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || number < min ||
            number > info.max) {
          return Fail(Text(Msg::kBadValue, {value, name,
                                            "expected an integer from " + std::to_string(min) + " to " +
                                                std::to_string(info.max)}));
        }
        setting->number = number;
        return true;
      }
      case ValueKind::kChoice: {
        std::vector<std::string_view> choices = info.choices;
        if (info.attr == Attr::kDefType) choices = {"PERMDYN", "TEMPDYN"};  // a model makes dynamic queues
        // The lexer leaves quoted values in their own case, so they are folded here and 'permdyn'
        // works like PERMDYN.
        std::string upper = value;
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (std::find(choices.begin(), choices.end(), upper) == choices.end()) {
          std::string list;
          for (size_t i = 0; i < choices.size(); ++i) {
            // Joins the choices for the message: two give "PERMDYN or TEMPDYN", three give "A, B
            // or C".
            list += (i == 0 ? "" : (i + 1 == choices.size() ? " or " : ", "));
            list += choices[i];
          }
          return Fail(Text(Msg::kBadValue, {value, name, "expected " + list}));
        }
        setting->text = upper;
        return true;
      }
      // A value of exactly max_length passes. The text stays as the lexer gave it, including any
      // blanks inside the quotes.
      case ValueKind::kText:
        if (value.size() > info.max_length) {
          return Fail(Text(Msg::kBadValue,
                           {value, name, "longer than " + std::to_string(info.max_length) + " characters"}));
        }
        return true;
      case ValueKind::kName: {
        // Trailing blanks can come only from a quoted value and are not part of the name. Leading
        // ones are kept and go to NameFault with the rest.
        std::string_view trimmed = value;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
        // An empty or all-blank name is valid here and is stored as empty text, so the setting is
        // still recorded and can blank out the attribute.
        if (trimmed.empty()) {
          setting->text.clear();
          return true;
        }
        if (std::string fault = NameFault(trimmed); !fault.empty()) {
          return Fail(Text(Msg::kBadName, {value, fault}));
        }
        setting->text = std::string(trimmed);
        return true;
      }
    }
    return true;
  }

  // Both pointers belong to the caller and must stay valid while Run works.
  Command* command_;
  std::string* error_;
  std::string context_;
  // Keywords given so far, kept for Once and Flag; attributes being set are entered under their
  // table name.
  std::vector<std::string> seen_;
};

}  // namespace

// The command is reset first, so one object can be reused without flags or settings left from an
// earlier parse. Use its contents only when the result is true.
bool Parse(std::string_view text, Command* command, std::string* error) {
  *command = Command{};
  return Parser(command, error).Run(text);
}

}  // namespace kqm::mqsc
