// Owning pointers for blocks whose complete type lives in another subsystem.
//
// The MCB and the TestInfoBlk own blocks (variables, lists, buffers, queues, ...) that other
// subsystems define. `Owned<T>` is a std::unique_ptr whose deleter is captured where the block is
// made, so a holder of an `Owned<T>` needs only a forward declaration of T. Always create with
// `MakeOwned<T>(...)` (in a file that sees the complete type); destroying resets the owner to null,
// so releasing twice through the same owner is harmless.
#pragma once

#include <memory>
#include <utility>

namespace korvane {

template <class T>
struct BlkDeleter {
  void (*destroy)(T*) = nullptr;
  void operator()(T* block) const noexcept {
    if (destroy != nullptr) destroy(block);
  }
};

template <class T>
using Owned = std::unique_ptr<T, BlkDeleter<T>>;

/// Allocates a T (value-initialised, i.e. cleared, unless arguments are given) and owns it.
template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...), BlkDeleter<T>{[](T* block) { delete block; }});
}

/// Takes ownership of a block allocated with `new T` elsewhere.
template <class T>
Owned<T> AdoptOwned(T* block) {
  return Owned<T>(block, BlkDeleter<T>{[](T* b) { delete b; }});
}

}  // namespace korvane
