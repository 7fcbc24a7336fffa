// Where a refusal of the XML parsers lies in the file as the tester wrote it.
//
// The parsers read the compacted text (xml_compaction.h), whose byte offsets do not match the file's
// lines. Compaction only drops runs of whitespace that stand alone between two pieces of markup, and
// the character written after such a run is always "<", so the compacted text aligns with the file
// byte by byte: a byte that differs is dropped whitespace. The file is read again only when a place
// is asked for, so a parse that succeeds keeps no map, and once for all the places of a parse (a
// FileTextOnce that the caller holds keeps it).
//
// The place line is the detail line that follows a refusal, on the channel the refusal went to:
//   E+++   At line 5 column 5 of ScriptFile="check.xml", element Korvane.Test.PutMgs.
// Lines and columns count from 1; a column counts characters (a tab is one), and "\n", "\r\n" and a
// lone "\r" each end a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "harness/core/file_text_once.h"

namespace korvane {

struct XmlPlace {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
};

/// The place of byte `offset` of `text` (an offset past the end gives the place behind the last byte).
XmlPlace PlaceInText(std::string_view text, std::size_t offset);

/// The place in `original` of byte `offset` of `compacted`, its compacted form; false when the two
/// do not align (the file changed since it was read).
bool PlaceInOriginal(std::string_view original, std::string_view compacted, std::size_t offset, XmlPlace& place);

/// `At line L column C of <source>`, followed by `, element <path>` when `element_path` is not
/// empty (its closing full stop left off: the detail line adds one).
std::string PlaceText(const XmlPlace& place, std::string_view source, std::string_view element_path);

/// The place of a parser's refusal: the names and offsets of the start tags still open, kept by the
/// parser's callbacks, and the file the compacted text came from. A place is taken in the file as
/// `written` holds it; when the file cannot be read or no longer matches, within `compacted` itself.
class XmlRefusalPlace {
 public:
  /// `source` names the file in the place line (`ScriptFile="x"`, `MsgSet File="x"`); `written` must
  /// outlive the place.
  XmlRefusalPlace(std::string file_name, std::string source, std::string_view compacted, FileTextOnce& written)
      : file_name_(std::move(file_name)), source_(std::move(source)), compacted_(compacted), written_(&written) {}

  /// A start tag `name` at byte `offset`; an end tag closes the innermost one.
  void Open(std::string_view name, std::size_t offset);
  void Close();

  /// The place text of the innermost open element (the one whose tag is being read), with its path
  /// from the root ("Korvane.Test.PutMsg").
  std::string OfOpenElement() const;
  /// The place text of byte `offset`, with no element.
  std::string OfOffset(std::size_t offset) const;

 private:
  XmlPlace PlaceOf(std::size_t offset) const;

  std::string file_name_;
  std::string source_;
  std::string_view compacted_;
  FileTextOnce* written_;
  static constexpr std::size_t kMaxTracked = 64;  // deeper tags share the deepest slot
  std::size_t offsets_[kMaxTracked] = {};
  std::string names_[kMaxTracked];  // reused, so an element costs no allocation once names are long enough
  std::size_t depth_ = 0;
};

}  // namespace korvane
