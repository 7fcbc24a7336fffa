// All command block types, one header per command family.
#pragma once

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/file_commands.h"
#include "harness/commands/message_commands.h"
#include "harness/commands/variable_commands.h"
#include "harness/commands/wait_commands.h"
