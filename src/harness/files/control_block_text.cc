// Covered by control_block_files_test.cc.
#include <string>
#include <string_view>

#include "harness/files/control_block_files.h"

namespace korvane {
namespace {

// Builds the XML text of MQMD and RFH2 files and joins directory and file names. Both builders
// write the declaration, a root element and one indented child per line into a string; nothing
// here touches a file. Field values are escaped, whereas folder data goes into CDATA so that its
// own tags are read back as text.
constexpr std::string_view kEnd = "\r\n";
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\"?>";

// Only spaces are removed, so tabs and line ends stay: "MQSTR   " gives "MQSTR", and a text of
// nothing but spaces gives an empty view. The result points into the argument and must not outlive
// it.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A field text as element content: the three characters that would end or break it as references.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += ch;
    }
  }
}

// Folder data inside one CDATA section; a "]]>" in it closes one section and opens the next.
void AppendCdata(std::string& out, std::string_view data) {
  out += "<![CDATA[";
  for (std::size_t at = data.find("]]>"); at != std::string_view::npos; at = data.find("]]>")) {
    // The cut falls between the brackets and the closing sign. For "a]]>b" the match is at 1, so
    // "a]]" ends this section and ">b" starts the next, and neither holds the full terminator.
    out.append(data.substr(0, at + 2));
    out += "]]><![CDATA[";
    data.remove_prefix(at + 2);
  }
  out.append(data);
  out += "]]>";
}

// Other fields keep their outer spaces in the file, so a UserIdentifier of "user  " is written as
// it stands.
bool TrimmedOnWrite(std::size_t field) {
  const std::string_view name = kMqmdFieldNames[field];
  return name == "Format" || name == "ReplyToQ" || name == "ReplyToQMgr";
}

}  // namespace

std::string JoinFilePath(std::string_view dir, std::string_view file) {
  // Without a directory the file name is used alone; adding the slash would point it at the root
  // directory.
  if (dir.empty()) return std::string(file);
  std::string path(dir);
  path += '/';
  path += file;
  return path;
}

std::string MqmdFileText(const MQMDInfoBlk& mqmd) {
  std::string text;
  text.append(kDeclaration).append(kEnd).append("<MQMD>").append(kEnd);
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    const std::optional<std::string>& field = mqmd.fields[i];
    // Unset and empty fields are both left out. The test comes before trimming, so a Format of
    // only spaces still gets an element, with nothing in it.
    if (!field || field->empty()) continue;
    const std::string_view value = TrimmedOnWrite(i) ? TrimBlanks(*field) : std::string_view(*field);
    text.append("    <").append(kMqmdFieldNames[i]).append(">");
    AppendEscaped(text, value);
    text.append("</").append(kMqmdFieldNames[i]).append(">").append(kEnd);
  }
  text.append("</MQMD>").append(kEnd);
  return text;
}

std::string Rfh2FileText(const RFH2InfoBlk& rfh2) {
  std::string text;
  text.append(kDeclaration).append(kEnd).append("<MQRFH2>").append(kEnd);
  if (rfh2.format && !rfh2.format->empty()) {
    text.append("    <Format>");
    AppendEscaped(text, TrimBlanks(*rfh2.format));
    text.append("</Format>").append(kEnd);
  }
  // Folders are written in the order the block holds them, each losing only its outer spaces.
  for (const FolderInfoBlk& folder : rfh2.folders) {
    text.append("    <Folder>");
    AppendCdata(text, TrimBlanks(folder.data));
    text.append("</Folder>").append(kEnd);
  }
  text.append("</MQRFH2>").append(kEnd);
  return text;
}

}  // namespace korvane
