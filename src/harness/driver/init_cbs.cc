// InitCBs: the MCB's work areas, the program parameters, the global built-ins and the Control
// defaults, before the script is read.
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <type_traits>

#include "harness/core/alloc_failure.h"
#include "harness/core/build_info.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/files/control_block_files.h"
#include "harness/driver/script_name.h"
#include "harness/log/catalogue.h"
#include "harness/values/builtins.h"
#include "harness/values/list_info.h"

namespace korvane {
namespace {

// Makes one block of the MCB; a failed allocation writes E003 with the block's tag to the console
// and sets the failure flag.
template <class T, class Holder>
bool Allocate(MCB& mcb, Holder& holder, const char* tag, int line) {
  try {
    if constexpr (std::is_same_v<Holder, std::unique_ptr<T>>) {
      holder = std::make_unique<T>();
    } else {
      holder = MakeOwned<T>();
    }
    return true;
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, sizeof(T), tag, line, __FILE__, AllocReport::kConsole);
    return false;
  }
}

}  // namespace

int InitCBs(MCB& mcb, int argc, const char* const* argv) {
  Clock* clock = mcb.clock;
  const bool check_only = mcb.check_only;  // how the driver runs the phases
  mcb = MCB();
  mcb.clock = clock;
  mcb.check_only = check_only;

  mcb.time_text = FormatLocalTime(*clock, clock->Now());
  ConsoleMsg(1, mcb.time_text, BuildDate(), BuildTime());

  bool made = Allocate<SecondaryParseBlk>(mcb, mcb.secondary_parse, "MCB SecondaryParseBlk", __LINE__) &&
              Allocate<MsgSetParseBlk>(mcb, mcb.msg_set_parse, "MCB MsgSetParseBlk", __LINE__) &&
              Allocate<ListInfoBlk>(mcb, mcb.scratch_list, "MCB ListInfoBlk", __LINE__) &&
              Allocate<ListInfoBlk>(mcb, mcb.list_prototype, "MCB ListInfoBlk", __LINE__) &&
              Allocate<MQMDInfoBlk>(mcb, mcb.scratch_mqmd, "MCB MQMDInfoBlk", __LINE__) &&
              Allocate<MQMDInfoBlk>(mcb, mcb.mqmd_prototype, "MCB MQMDInfoBlk", __LINE__) &&
              Allocate<RFH2InfoBlk>(mcb, mcb.scratch_rfh2, "MCB RFH2InfoBlk", __LINE__) &&
              Allocate<RFH2InfoBlk>(mcb, mcb.rfh2_prototype, "MCB RFH2InfoBlk", __LINE__);
  if (!made) return -1;
  mcb.scratch_rfh2->encoding = kMqEncNative;
  InstallObjectFileReader();  // List, MQMD and RFH2 variables that name a file
  // The sub-element block (CSE) belongs to the script parser, which makes it when it starts.

  mcb.counter_frequency = clock->Frequency();
  mcb.half_milli_ticks = mcb.counter_frequency / 2000;

  std::span<const char* const> params;
  if (argc > 2) params = std::span<const char* const>(argv + 2, static_cast<std::size_t>(argc - 2));
  if (CreateProgramParameterVars(mcb, params) != 0) return -1;

  mcb.script_file_name = argc > 1 && argv[1] != nullptr ? argv[1] : "";
  mcb.script_name = ScriptNameOf(mcb.script_file_name);

  if (CreateGlobalBuiltinVars(mcb, clock->Now()) != 0) return -1;

  if (!Allocate<ControlInfoBlk>(mcb, mcb.control, "ControlInfoBlk", __LINE__)) return -1;
  if (!Allocate<DefaultsInfoBlk>(mcb, mcb.defaults, "DefaultsInfoBlk", __LINE__)) return -1;
  return 0;
}

}  // namespace korvane
