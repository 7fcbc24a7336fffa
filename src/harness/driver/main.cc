// Entry point of KorvaneS: KorvaneS <ScriptFile> [parameter ...]
#include "harness/core/mcb.h"
#include "harness/driver/driver.h"

namespace {
// The one MCB of the process; it lives until the process ends.
korvane::MCB g_mcb;
}  // namespace

int main(int argc, char** argv) { return korvane::RunKorvaneS(g_mcb, argc, argv); }
