// Version of the kqm library.
namespace kqm {
const char* Version() { return "0.1"; }
}  // namespace kqm
