// Places of refusals in the XML file as written.
#include "harness/driver/xml_place.h"

namespace korvane {
namespace {

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Counts lines and columns over the bytes given one by one.
struct PlaceCounter {
  XmlPlace place;
  bool after_cr = false;
  void Step(char c) {
    if (c == '\n') {
      if (!after_cr) NewLine();
      after_cr = false;
      return;
    }
    after_cr = c == '\r';
    if (after_cr) {
      NewLine();
      return;
    }
    // UTF-8 continuation bytes belong to the character before them.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++place.column;
  }
  void NewLine() {
    ++place.line;
    place.column = 0;
  }
};

// The column counter counts the characters behind the place; the place itself is one further.
XmlPlace Start() { return XmlPlace{1, 0}; }

XmlPlace Finish(XmlPlace counted) {
  ++counted.column;
  return counted;
}

}  // namespace

XmlPlace PlaceInText(std::string_view text, std::size_t offset) {
  PlaceCounter counter{Start()};
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) counter.Step(text[i]);
  return Finish(counter.place);
}

bool PlaceInOriginal(std::string_view original, std::string_view compacted, std::size_t offset, XmlPlace& place) {
  PlaceCounter counter{Start()};
  std::size_t i = 0;
  // Walks the file up to the byte that byte j of the compacted text came from; what lies before it
  // and differs from it is whitespace that compaction dropped.
  auto reach = [&](std::size_t j) {
    while (i < original.size() && original[i] != compacted[j]) {
      if (!IsXmlBlank(original[i])) return false;
      counter.Step(original[i++]);
    }
    return i < original.size();
  };
  const std::size_t end = offset < compacted.size() ? offset : compacted.size();
  for (std::size_t j = 0; j < end; ++j) {
    if (!reach(j)) return false;
    counter.Step(original[i++]);
  }
  if (end < compacted.size() && !reach(end)) return false;
  place = Finish(counter.place);
  return true;
}

std::string PlaceText(const XmlPlace& place, std::string_view source, std::string_view element_path) {
  std::string text = "At line " + std::to_string(place.line) + " column " + std::to_string(place.column) + " of ";
  text += source;
  while (element_path.ends_with('.')) element_path.remove_suffix(1);
  if (!element_path.empty()) {
    text += ", element ";
    text += element_path;
  }
  return text;
}

void XmlRefusalPlace::Open(std::string_view name, std::size_t offset) {
  const std::size_t slot = depth_ < kMaxTracked ? depth_ : kMaxTracked - 1;
  offsets_[slot] = offset;
  names_[slot].assign(name);
  ++depth_;
}

void XmlRefusalPlace::Close() {
  if (depth_ > 0) --depth_;
}

XmlPlace XmlRefusalPlace::PlaceOf(std::size_t offset) const {
  const std::string* original = written_->Text(file_name_);
  XmlPlace place;
  if (original != nullptr && PlaceInOriginal(*original, compacted_, offset, place)) return place;
  return PlaceInText(compacted_, offset);
}

std::string XmlRefusalPlace::OfOpenElement() const {
  const std::size_t open = depth_ <= kMaxTracked ? depth_ : kMaxTracked;
  std::string path;
  for (std::size_t i = 0; i < open; ++i) {
    if (i > 0) path += '.';
    path += names_[i];
  }
  const std::size_t at = open == 0 ? 0 : offsets_[open - 1];
  return PlaceText(PlaceOf(at), source_, path);
}

std::string XmlRefusalPlace::OfOffset(std::size_t offset) const {
  return PlaceText(PlaceOf(offset), source_, "");
}

}  // namespace korvane
