// Dropping the whitespace that stands alone between two pieces of XML markup, before the XML parser
// sees the text.
//
// A run of blanks, tabs, line feeds, vertical tabs, form feeds and carriage returns is dropped when
// it lies between a ">" (or the start of the text) and the next "<". Comments are copied unchanged
// and count as markup; inside a CDATA section nothing is dropped. Text that holds anything but
// whitespace keeps its leading and trailing blanks. A ">" inside character data counts as the end of
// markup too, so blanks between it and the next tag are dropped.
#pragma once

#include <cstddef>

namespace korvane {

/// Rewrites `text[0, length)` in place, fills the bytes behind the result up to `length` with zeros
/// and returns the compacted length.
std::size_t CompactXmlText(char* text, std::size_t length);

}  // namespace korvane
