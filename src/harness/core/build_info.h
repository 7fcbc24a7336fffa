// Build date and time of the program, as the compiler saw them ("Jul 25 2008", "04:04:16").
#pragma once

namespace korvane {
const char* BuildDate();
const char* BuildTime();
}  // namespace korvane
