// The object of a List variable: its elements in insertion order and the list file it came from.
//
// ForEach walks the elements in order while other commands may append to the same list, so the
// elements sit in a std::list (stable addresses). Copying a list copies every element.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace korvane {

/// One element of a list: its value text.
struct ListElementInfoBlk {
  std::string value;
};

struct ListInfoBlk {
  std::list<ListElementInfoBlk> elements;
  std::optional<std::string> list_file;           ///< `ListFile` as written
  std::optional<std::string> dir;                 ///< `Dir` as written
  std::optional<std::string> resolved_list_file;  ///< `ListFile` after value resolution
  std::optional<std::string> resolved_dir;        ///< `Dir` after value resolution
  int32_t element_count = 0;                      ///< kept equal to elements.size()
  bool filled = false;                            ///< set once filled by a copy or the list-file reader
  /// Moves on every ClearElements, so that a ForEach walking the list can tell its element is gone.
  std::uint64_t clear_count = 0;

  /// Appends one element.
  void Append(std::string value);
  /// Appends copies of all elements of `other` (which may be this list).
  void AppendCopiesOf(const ListInfoBlk& other);
  /// Drops every element; the file texts stay.
  void ClearElements();
};

/// A copy of `source` (file texts and every element), marked filled. Copying from none gives an
/// empty list with empty texts.
std::unique_ptr<ListInfoBlk> CopyList(const ListInfoBlk* source);

}  // namespace korvane
