// Build date and time shown in the start-up banner.
namespace korvane {
const char* BuildDate() { return __DATE__; }
const char* BuildTime() { return __TIME__; }
}  // namespace korvane
