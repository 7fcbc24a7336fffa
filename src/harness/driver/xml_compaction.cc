// Whitespace compaction of XML text.
#include "harness/driver/xml_compaction.h"

#include <cstring>
#include <string_view>

namespace korvane {
namespace {

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";
constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";

enum class Section { kMarkupOrText, kComment, kCdata };

}  // namespace

std::size_t CompactXmlText(char* text, std::size_t length) {
  std::string_view in(text, length);
  std::size_t write = 0;
  std::size_t after_gt = 0;     // write position just behind the last ">" (or the start)
  bool only_blanks = true;      // everything written since then was whitespace
  Section section = Section::kMarkupOrText;
  std::size_t section_start = 0;  // write position of the "<" that opened a comment or CDATA

  // The write position never passes the read position, so reading `in` ahead stays valid.
  for (std::size_t read = 0; read < length; ++read) {
    char c = text[read];
    if (section == Section::kComment || section == Section::kCdata) {
      text[write++] = c;
      std::string_view open = section == Section::kComment ? kCommentOpen : kCdataOpen;
      std::string_view close = section == Section::kComment ? kCommentClose : kCdataClose;
      // The close is looked for in what was written: the opening and the close may not overlap.
      if (c == '>' && write - section_start >= open.size() + close.size() &&
          std::string_view(text + write - close.size(), close.size()) == close) {
        section = Section::kMarkupOrText;
        after_gt = write;
        only_blanks = true;
      }
      continue;
    }
    if (c == '<') {
      if (only_blanks) write = after_gt;
      std::string_view rest = in.substr(read);
      if (rest.starts_with(kCommentOpen)) {
        section = Section::kComment;
        section_start = write;
        std::memmove(text + write, text + read, kCommentOpen.size());
        write += kCommentOpen.size();
        read += kCommentOpen.size() - 1;
        continue;
      }
      if (rest.starts_with(kCdataOpen)) {
        section = Section::kCdata;
        section_start = write;
        std::memmove(text + write, text + read, kCdataOpen.size());
        write += kCdataOpen.size();
        read += kCdataOpen.size() - 1;
        continue;
      }
      text[write++] = c;
      only_blanks = false;
      continue;
    }
    text[write++] = c;
    if (c == '>') {
      after_gt = write;
      only_blanks = true;
    } else if (!IsXmlBlank(c)) {
      only_blanks = false;
    }
  }
  if (write < length) std::memset(text + write, 0, length - write);
  return write;
}

}  // namespace korvane
