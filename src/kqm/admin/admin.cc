// The kqm admin API (tested by admin_test.cc).
#include "kqm/admin/admin.h"

#include <memory>
#include <optional>

#include "kqm/admin/reason_name.h"
#include "kqm/mqsc/executor.h"
#include "kqm/mqsc/script.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"

namespace kqm::admin {

Status CreateQueueManager(const std::string& name, int32_t ccsid, bool make_default) {
  CreateOptions options;
  options.ccsid = ccsid;
  options.make_default = make_default;
  return kqm::CreateQueueManager(name, options);
}

// The kqm:: prefix matters: without it the call would resolve to this function itself and recurse.
Status DeleteQueueManager(const std::string& name) { return kqm::DeleteQueueManager(name); }

Status ListQueueManagers(std::vector<QueueManagerInfo>* managers) {
  // Clearing first means that a failed call leaves an empty result, not entries from an earlier
  // one.
  managers->clear();
  std::vector<std::string> names;
  Status status = kqm::ListQueueManagers(&names);
  if (!status.ok()) return status;
  std::optional<std::string> default_name;
  GetDefaultQueueManager(&default_name);  // no default is not an error here
  for (std::string& name : names) {
    // The comparison has to come before the next statement, which moves the name out.
    bool is_default = default_name && *default_name == name;
    managers->push_back(QueueManagerInfo{std::move(name), is_default});
  }
  return Status::OK();
}

Status RunMqsc(const std::string& name, std::string_view script, std::vector<MqscResult>* results) {
  results->clear();
  // One store serves the whole script and is released when the function returns. If it cannot be
  // opened, no command runs and the results stay empty.
  std::unique_ptr<Store> store;
  Status status = Store::Open(name, &store);
  if (!status.ok()) return status;
  for (mqsc::ScriptCommand& command : mqsc::SplitScript(script)) {
    MqscResult result;
    result.line = command.line;
    // Execution reads the command text, so it must precede the move of that text into the result.
    result.responses = mqsc::ExecuteText(store.get(), command.text);
    result.command = std::move(command.text);
    results->push_back(std::move(result));
  }
  return Status::OK();
}

std::vector<std::string> MqscLines(const std::string& name, std::string_view script) {
  std::vector<MqscResult> results;
  Status status = RunMqsc(name, script, &results);
  // A failure to open the queue manager becomes a single line in place of responses, so callers
  // cannot tell it from command output by type.
  if (!status.ok()) return {DescribeReason(status.reason()) + ": " + status.text()};
  std::vector<std::string> lines;
  for (const MqscResult& result : results) {
    for (const mqsc::Response& response : result.responses) {
      lines.insert(lines.end(), response.lines.begin(), response.lines.end());
    }
  }
  return lines;
}

}  // namespace kqm::admin
