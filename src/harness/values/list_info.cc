// Covered by list_info_test.cc.
#include "harness/values/list_info.h"

#include <utility>

namespace korvane {

void ListInfoBlk::Append(std::string value) {
  elements.push_back(ListElementInfoBlk{std::move(value)});
  element_count = static_cast<int32_t>(elements.size());
}

void ListInfoBlk::AppendCopiesOf(const ListInfoBlk& other) {
  // Copy first: `other` may be this list, whose end would move while appending.
  std::list<ListElementInfoBlk> copies(other.elements);
  // Splicing moves the nodes without copying them again, and elements already in the list keep
  // their addresses, so a walk in progress stays valid.
  elements.splice(elements.end(), copies);
  element_count = static_cast<int32_t>(elements.size());
}

void ListInfoBlk::ClearElements() {
  elements.clear();
  element_count = 0;
  // Emptying an already empty list counts too.
  ++clear_count;
}

std::unique_ptr<ListInfoBlk> CopyList(const ListInfoBlk* source) {
  auto copy = std::make_unique<ListInfoBlk>();
  if (source == nullptr) {
    copy->list_file = "";
    copy->dir = "";
  } else {
    *copy = *source;
    // Recounted from the elements, so the copy is consistent even if the source's count was not.
    copy->element_count = static_cast<int32_t>(copy->elements.size());
  }
  copy->filled = true;
  return copy;
}

}  // namespace korvane
