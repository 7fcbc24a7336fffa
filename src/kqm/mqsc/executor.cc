// The MQSC executor (tested by executor_test.cc).
#include "kqm/mqsc/executor.h"

#include <algorithm>

#include <cmqcfc.h>

#include "kqm/mqsc/catalogue.h"
#include "kqm/mqsc/parser.h"
#include "kqm/mqsc/process_commands.h"
#include "kqm/mqsc/values.h"
#include "kqm/store/store.h"
#include "kqm/trigger/trigger_events.h"

namespace kqm::mqsc {
namespace {

/// The queue a DEFINE without LIKE copies its defaults from, when it exists with the right type.
const char* DefaultQueueName(ObjectType type) {
  switch (type) {
    case ObjectType::kQLocal: return "SYSTEM.DEFAULT.LOCAL.QUEUE";
    case ObjectType::kQModel: return "SYSTEM.DEFAULT.MODEL.QUEUE";
    // Alias and remote queues have no default queue to copy, so Define starts them from
    // QueueDef::Defaults.
    default: return nullptr;
  }
}

std::vector<Response> One(Response response) { return {std::move(response)}; }
std::vector<Response> Ok(Msg msg) { return One(Response{MQCC_OK, MQRC_NONE, {Text(msg)}}); }
// The arguments are views, often of temporaries such as std::to_string results. That works because
// Text copies them into the line before the caller's full expression ends.
std::vector<Response> Fail(Msg msg, std::initializer_list<std::string_view> args = {}) {
  return One(Failure(Text(msg, args)));
}

/// A store failure as a response: the reasons a queue command can meet get their own text.
std::vector<Response> StoreFailure(const Status& status, const std::string& name) {
  switch (status.reason()) {
    case MQRC_UNKNOWN_OBJECT_NAME: return Fail(Msg::kQueueNotFound, {name});
    default: return Fail(Msg::kStoreFailed, {status.ToString()});
  }
}

// Runs one command against a borrowed Store, which must outlive the object. Handlers return at the
// first fault, and they make their checks before the store call that changes anything.
class Executor {
 public:
  explicit Executor(Store* store) : store_(store) {}

  std::vector<Response> Run(const Command& c) {
    // Processes must leave before the switch, because the queue handlers below convert c.type to a
    // queue type.
    if (c.type == ObjectType::kProcess) return RunProcessCommand(store_, c);
    switch (c.verb) {
      case Verb::kPing: return Ok(Msg::kQmgrAvailable);
      case Verb::kDefine: return Define(c);
      case Verb::kAlter: return c.type == ObjectType::kQmgr ? AlterQmgr(c) : AlterQueue(c);
      case Verb::kDelete: return Delete(c);
      case Verb::kClear: return Clear(c);
      case Verb::kDisplay:
        if (c.type == ObjectType::kQmgr) return DisplayQmgr(c);
        return DisplayQueues(c);
    }
    return Fail(Msg::kUnknownCommand, {"?"});
  }

 private:
  /// Looks up queue `name` that must have `type`; on a fault returns false with `failure` set.
  bool FindQueue(const std::string& name, ObjectType type, QueueDef* def, std::vector<Response>* failure) {
    Status status = store_->GetQueue(name, def);
    if (!status.ok()) {
      *failure = StoreFailure(status, name);
      return false;
    }
    // The message gives the type found, then the type asked for: ALTER QLOCAL(AL) on an alias
    // answers "Queue 'AL' is a QALIAS, not a QLOCAL."
    if (def->type != ToQueueType(type)) {
      *failure = Fail(Msg::kQueueWrongType, {name, QueueTypeKeyword(def->type), ObjectTypeName(type)});
      return false;
    }
    return true;
  }

  // Builds the definition in layers, later ones winning: built-in defaults, then the LIKE queue or
  // else the system default queue, then the settings of the command. With MAXDEPTH(42) on the
  // default local queue, a plain DEFINE QLOCAL gives 42, and one with MAXDEPTH(10) gives 10.
  std::vector<Response> Define(const Command& c) {
    QueueType type = ToQueueType(c.type);
    QueueDef def = QueueDef::Defaults(c.name, type);
    std::vector<Response> failure;
    if (c.like) {
      QueueDef like;
      Status status = store_->GetQueue(*c.like, &like);
      if (status.reason() == MQRC_UNKNOWN_OBJECT_NAME) return Fail(Msg::kLikeNotFound, {*c.like});
      if (!status.ok()) return StoreFailure(status, *c.like);
      if (like.type != type) {
        return Fail(Msg::kQueueWrongType, {*c.like, QueueTypeKeyword(like.type), ObjectTypeName(c.type)});
      }
      def = like;
    } else if (const char* default_name = DefaultQueueName(c.type)) {
      QueueDef defaults;
      // The default queue is optional: if it can't be read or has another type, the built-in
      // defaults stand and the command goes on.
      if (store_->GetQueue(default_name, &defaults).ok() && defaults.type == type) def = defaults;
    }
    // Both copies above bring the source queue's name along, so the new name has to be set after
    // them.
    def.name = c.name;
    // LIKE may have copied a dynamic queue, but a queue made by DEFINE is predefined. Model queues
    // keep their DEFTYPE, which says what kind of queue is created from them.
    if (type == QueueType::kLocal) def.deftype = MQQDT_PREDEFINED;
    for (const Setting& setting : c.settings) ApplySetting(setting, &def);

    QueueDef existing;
    Status found = store_->GetQueue(c.name, &existing);
    if (found.ok() && !c.replace) return Fail(Msg::kQueueExists, {c.name});
    // REPLACE swaps a definition for one of the same type; it does not turn an alias into a local
    // queue.
    if (found.ok() && existing.type != type) {
      return Fail(Msg::kQueueWrongType, {c.name, QueueTypeKeyword(existing.type), ObjectTypeName(c.type)});
    }
    // Overrides the predefined value set above, so replacing a dynamic queue leaves it dynamic.
    if (found.ok() && type == QueueType::kLocal) def.deftype = existing.deftype;
    Status status = store_->DefineQueue(def, c.replace);
    if (!status.ok()) return StoreFailure(status, c.name);
    // The lookup was made before the write, so it still tells a replaced queue from a new one.
    return Ok(found.ok() ? Msg::kQueueReplaced : Msg::kQueueCreated);
  }

  // Starts from the stored definition, so attributes the command does not name keep their values.
  // DEFINE with REPLACE differs: it starts again from the defaults.
  std::vector<Response> AlterQueue(const Command& c) {
    QueueDef def;
    std::vector<Response> failure;
    if (!FindQueue(c.name, c.type, &def, &failure)) return failure;
    for (const Setting& setting : c.settings) ApplySetting(setting, &def);
    Status status = store_->AlterQueue(def);
    if (!status.ok()) return StoreFailure(status, c.name);
    // Triggering switched on (or changed) over messages that meet the trigger conditions is a
    // trigger event.
    bool triggering = std::any_of(c.settings.begin(), c.settings.end(), [](const Setting& s) {
      return s.attr == Attr::kTrigger || s.attr == Attr::kTrigType || s.attr == Attr::kTrigDpth ||
             s.attr == Attr::kTrigMPri || s.attr == Attr::kInitQ || s.attr == Attr::kProcess;
    });
    // Runs after the store has the new definition, because the check is given just the queue name
    // and not def. The assignment sits last in the condition so that it is skipped for other queue
    // types and for changes that don't touch triggering.
    if (triggering && def.type == QueueType::kLocal &&
        !(status = CheckStandingTrigger(store_, def.name)).ok()) {
      return StoreFailure(status, c.name);
    }
    return Ok(Msg::kQueueChanged);
  }

  std::vector<Response> AlterQmgr(const Command& c) {
    QmgrAttrs attrs;
    Status status = store_->GetQmgr(&attrs);
    if (!status.ok()) return StoreFailure(status, "");
    for (const Setting& setting : c.settings) ApplySetting(setting, &attrs);
    status = store_->AlterQmgr(attrs);
    if (!status.ok()) return StoreFailure(status, "");
    return Ok(Msg::kQmgrChanged);
  }

  /// Refuses work on a local queue that is open or holds messages of an open unit of work.
  bool CheckIdle(const std::string& name, const QueueStatus& status, std::vector<Response>* failure) {
    // Tested before the handles, so a queue that is open and also holds uncommitted messages
    // reports 8106, not 8105.
    if (status.uncommitted > 0) {
      *failure = Fail(Msg::kQueueUncommitted, {name});
      return false;
    }
    if (status.ipprocs > 0 || status.opprocs > 0) {
      *failure = Fail(Msg::kQueueInUse, {name, std::to_string(status.ipprocs), std::to_string(status.opprocs)});
      return false;
    }
    return true;
  }

  std::vector<Response> Delete(const Command& c) {
    QueueDef def;
    std::vector<Response> failure;
    if (!FindQueue(c.name, c.type, &def, &failure)) return failure;
    // Depth, handles and units of work are checked for local queues alone; the other types go
    // straight to the store.
    if (c.type == ObjectType::kQLocal) {
      QueueStatus status;
      Status got = store_->GetQueueStatus(c.name, &status);
      if (!got.ok()) return StoreFailure(got, c.name);
      // PURGE lifts this check but not CheckIdle below. Uncommitted messages count in the depth,
      // so without PURGE such a queue is refused here with 8104 first.
      if (status.curdepth > 0 && !c.purge) {
        return Fail(Msg::kQueueNotEmpty, {c.name, std::to_string(status.curdepth)});
      }
      if (!CheckIdle(c.name, status, &failure)) return failure;
    }
    Status status = store_->DeleteQueue(c.name, def.type, c.purge);
    if (!status.ok()) return StoreFailure(status, c.name);
    return Ok(Msg::kQueueDeleted);
  }

  std::vector<Response> Clear(const Command& c) {
    QueueDef def;
    std::vector<Response> failure;
    if (!FindQueue(c.name, c.type, &def, &failure)) return failure;
    QueueStatus status;
    Status got = store_->GetQueueStatus(c.name, &status);
    if (!got.ok()) return StoreFailure(got, c.name);
    if (!CheckIdle(c.name, status, &failure)) return failure;
    Status cleared = store_->ClearQueue(c.name);
    if (!cleared.ok()) return StoreFailure(cleared, c.name);
    return Ok(Msg::kQueueCleared);
  }

  /// The attributes a DISPLAY shows for an object of `type`, in table order.
  static std::vector<const AttrInfo*> Shown(const Command& c, ObjectType type, bool all_by_default) {
    std::vector<const AttrInfo*> shown;
    // The queue manager shows all its attributes when none are listed, while queues pass false and
    // then show just their heading lines.
    bool all = c.display_all || (all_by_default && c.display.empty());
    for (const AttrInfo& info : AllAttributes()) {
      // An attribute the type lacks is left out without an error, so a generic DISPLAY QUEUE can
      // ask for TARGET and get it on the aliases alone.
      if ((info.objects & Bit(type)) == 0) continue;
      bool asked = std::find(c.display.begin(), c.display.end(), info.attr) != c.display.end();
      if (all || asked) shown.push_back(&info);
    }
    return shown;
  }

  /// Whether a DISPLAY of `c` covers a queue of `type`.
  static bool TypeSelected(const Command& c, QueueType type) {
    switch (c.type) {
      case ObjectType::kQueue: return !c.type_filter || ToQueueType(*c.type_filter) == type;
      case ObjectType::kQStatus: return type == QueueType::kLocal;
      default: return ToQueueType(c.type) == type;
    }
  }

  // Collects candidates, filters them by name and type, and builds one response per queue left. A
  // status failure part way returns that failure in place of the responses gathered so far.
  std::vector<Response> DisplayQueues(const Command& c) {
    std::vector<QueueDef> defs;
    if (c.generic) {
      Status status = store_->ListQueues(&defs);
      if (!status.ok()) return StoreFailure(status, c.name);
    } else {
      QueueDef def;
      Status status = store_->GetQueue(c.name, &def);
      // An unknown name is no failure yet: defs stays empty and the common test at the end words
      // the answer.
      if (!status.ok() && status.reason() != MQRC_UNKNOWN_OBJECT_NAME) return StoreFailure(status, c.name);
      if (status.ok()) defs.push_back(def);
    }
    bool status_display = c.type == ObjectType::kQStatus;
    std::vector<Response> responses;
    for (const QueueDef& def : defs) {
      // A queue of another type is passed over, so DISPLAY QLOCAL on an alias answers "not found",
      // where ALTER would name the wrong type.
      if (!NameMatches(c.name, c.generic, def.name) || !TypeSelected(c, def.type)) continue;
      ObjectType type = status_display ? ObjectType::kQStatus : ToObjectType(def.type);
      std::vector<const AttrInfo*> shown = Shown(c, type, false);
      if (status_display && c.display.empty() && !c.display_all) shown = {&Info(Attr::kCurDepth)};
      QueueStatus status;
      // Spares a status call per queue when no live counter is to be shown.
      bool needs_status = std::any_of(shown.begin(), shown.end(), [](const AttrInfo* info) {
        return info->attr == Attr::kCurDepth || info->attr == Attr::kIpProcs || info->attr == Attr::kOpProcs;
      });
      if (needs_status) {
        Status got = store_->GetQueueStatus(def.name, &status);
        if (got.reason() == MQRC_UNKNOWN_OBJECT_NAME) continue;  // deleted meanwhile
        if (!got.ok()) return StoreFailure(got, def.name);
      }
      Response response;
      response.lines.push_back(Text(status_display ? Msg::kQueueStatus : Msg::kQueueDetails));
      response.lines.push_back(AttributeLine("QUEUE", def.name));
      response.lines.push_back(AttributeLine("TYPE", status_display ? "QUEUE" : QueueTypeKeyword(def.type)));
      for (const AttrInfo* info : shown) {
        // Takes the whole table entry and not just the name, since a flag prints as TRIGGER or
        // NOTRIGGER without a value.
        response.lines.push_back(DisplayLine(*info, DisplayValue(def, status, info->attr)));
      }
      responses.push_back(std::move(response));
    }
    if (responses.empty()) return Fail(c.generic ? Msg::kNoQueueMatches : Msg::kQueueNotFound, {c.name});
    return responses;
  }

  std::vector<Response> DisplayQmgr(const Command& c) {
    QmgrAttrs attrs;
    Status status = store_->GetQmgr(&attrs);
    if (!status.ok()) return StoreFailure(status, "");
    Response response;
    response.lines.push_back(Text(Msg::kQmgrDetails));
    response.lines.push_back(AttributeLine("QMNAME", attrs.name));
    for (const AttrInfo* info : Shown(c, ObjectType::kQmgr, true)) {
      response.lines.push_back(AttributeLine(info->name, DisplayValue(attrs, info->attr)));
    }
    return One(std::move(response));
  }

  Store* store_;
};

}  // namespace

Response Failure(std::string line) { return Response{MQCC_FAILED, MQRCCF_COMMAND_FAILED, {std::move(line)}}; }

// An empty list counts as success.
bool AllOk(const std::vector<Response>& responses) {
  return std::all_of(responses.begin(), responses.end(), [](const Response& r) { return r.comp_code == 0; });
}

std::vector<Response> Execute(Store* store, const Command& command) { return Executor(store).Run(command); }

std::vector<Response> ExecuteText(Store* store, std::string_view text) {
  Command command;
  std::string error;
  // The parser's error is already a complete catalogue line, so it goes out unchanged, and the
  // store is not touched.
  if (!Parse(text, &command, &error)) return One(Failure(std::move(error)));
  return Execute(store, command);
}

}  // namespace kqm::mqsc
