/*
 * Translates between JSON and the domain types for the HTTP layer. The read functions pull members
 * from an nlohmann::json body through FieldReader, which keeps the first type error. They return
 * the domain input or an invalid-request or validation error, and leave range and length checks to
 * the domain validators. The write functions build text with JsonWriter in two task shapes: the v2
 * form with a #AARRGGBB colour, and the v1 form used by the bundle and task lists, with a decimal
 * colour and other key names. Balances kept in hundredths become whole points only when written.
 */
#include "http/forms.h"

#include "domain/points.h"
#include "http/json_writer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <limits>

namespace tandrel::http {

using domain::Error;
using domain::Outcome;
using nlohmann::json;

namespace {

// Unsigned numbers above the int64 maximum are refused rather than wrapped. Floating-point
// numbers, strings and booleans are not integers here and give nothing.
std::optional<std::int64_t> integerOf(const json& value) {
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  }
  return std::nullopt;
}

// Values beyond int are beyond every range the domain accepts, so clamping keeps them refused.
int clampToInt(std::int64_t value) {
  // Example: a level sent as 10000000000 becomes INT_MAX rather than a wrapped value.
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The field path comes before the expected type in the message, as in items[].level.
Error wrongType(std::string_view field, std::string_view expected) {
  return Error::invalidRequest(std::string(field) + " 应为" + std::string(expected));
}

Error badColor() {
  return Error::validation("颜色格式应为 #RRGGBB 或 #AARRGGBB");
}

// Reads the members of one JSON object. A missing member and null read as nothing; the first member of a wrong
// type is remembered as the error and every later read gives nothing.
class FieldReader {
 public:
  // Because _member returns nothing once an error exists, find is never called on a non-object.
  FieldReader(const json& object, std::string_view where) : m_object(object), m_where(where) {
    if (!object.is_object()) {
      m_error = wrongType(where, "对象");
    }
  }

  std::optional<std::string> text(const char* key) {
    const json* value = _member(key);
    if (!value) {
      return std::nullopt;
    }
    if (!value->is_string()) {
      _fail(key, "文本");
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  std::optional<std::int64_t> integer(const char* key) {
    const json* value = _member(key);
    if (!value) {
      return std::nullopt;
    }
    // Any refusal by integerOf, including an unsigned value out of range, is reported as a wrong
    // type.
    auto number = integerOf(*value);
    if (!number) {
      _fail(key, "整数");
    }
    return number;
  }

  std::optional<bool> boolean(const char* key) {
    const json* value = _member(key);
    if (!value) {
      return std::nullopt;
    }
    if (!value->is_boolean()) {
      _fail(key, "布尔值");
      return std::nullopt;
    }
    return value->get<bool>();
  }

  // The result points into the parsed body and is valid only while that JSON lives; null covers
  // missing, null and wrong type alike.
  const json* array(const char* key) {
    const json* value = _member(key);
    if (value && !value->is_array()) {
      _fail(key, "数组");
      return nullptr;
    }
    return value;
  }

  // Domain errors such as a bad colour share the same slot, so whichever error came first is the
  // one returned.
  void fail(Error error) {
    if (!m_error) {
      m_error = std::move(error);
    }
  }
  const std::optional<Error>& error() const { return m_error; }

 private:
  const json* _member(const char* key) const {
    if (m_error) {
      return nullptr;
    }
    const auto found = m_object.find(key);
    if (found == m_object.end() || found->is_null()) {
      return nullptr;
    }
    return &*found;
  }

  void _fail(const char* key, std::string_view expected) {
    // The path is where plus the key, as in body.name or subtasks[].content.
    fail(wrongType(std::string(m_where) + "." + key, expected));
  }

  const json& m_object;
  std::string_view m_where;
  std::optional<Error> m_error;
};

// Reads an optional colour member; an empty text means no colour.
std::optional<std::uint32_t> colorMember(FieldReader& reader) {
  // In a change, an empty colour therefore leaves the stored colour as it was.
  const auto text = reader.text("color");
  if (!text || text->empty()) {
    return std::nullopt;
  }
  // Text that is not in #RRGGBB or #AARRGGBB form records a validation error, not an
  // invalid-request one, and yields no colour.
  auto color = parseColor(*text);
  if (!color) {
    reader.fail(badColor());
  }
  return color;
}

void writeTime(JsonWriter& out, const std::optional<domain::Instant>& at) {
  if (at) {
    out.string(isoTime(*at));
  } else {
    out.null();
  }
}

void writeV2Task(JsonWriter& out, const domain::Task& task) {
  out.beginObject();
  out.key("id").number(task.id);
  out.key("name").string(task.name);
  out.key("content").string(task.content);
  out.key("color");
  if (task.color) {
    char text[16];
    // Always eight upper-case hex digits with alpha first: 0xFF112233 is written #FF112233, so a
    // colour sent as #112233 comes back with the FF alpha.
    std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(*task.color));
    out.string(text);
  } else {
    out.null();
  }
  out.key("level").optionalNumber(task.level);
  out.key("status").number(task.status);
  out.key("sortIndex").number(task.sortIndex);
  out.key("createdAt").string(isoTime(task.createdAt));
  out.key("startedAt");
  writeTime(out, task.startedAt);
  out.key("completedAt");
  writeTime(out, task.completedAt);
  out.key("isDaily").boolean(task.daily);
  out.key("subtasks").beginArray();
  for (const auto& step : task.steps) {
    out.beginObject().key("id").number(step.id).key("content").string(step.content);
    out.key("isComplete").boolean(step.complete).endObject();
  }
  out.endArray();
  out.endObject();
}

// The legacy form: colour as the decimal text of the ARGB value, steps with their (always empty) children.
void writeV1Task(JsonWriter& out, const domain::Task& task) {
  out.beginObject();
  out.key("name").string(task.name);
  out.key("id").number(task.id);
  out.key("content").string(task.content);
  out.key("level").optionalNumber(task.level);
  out.key("subtasks").beginArray();
  for (const auto& step : task.steps) {
    out.beginObject().key("id").number(step.id).key("content").string(step.content);
    // Each step carries an empty subtasks array to keep the legacy shape.
    out.key("isComplete").boolean(step.complete).key("subtasks").beginArray().endArray().endObject();
  }
  out.endArray();
  out.key("createTime").string(isoTime(task.createdAt));
  out.key("completeTime");
  writeTime(out, task.completedAt);
  out.key("owner").number(task.owner);
  out.key("status").number(task.status);
  out.key("index").number(task.sortIndex);
  out.key("color");
  if (task.color) {
    // Decimal text of the 32-bit value: 0xFF112233 becomes 4279312947.
    out.string(std::to_string(*task.color));
  } else {
    out.null();
  }
  out.key("startTime");
  writeTime(out, task.startedAt);
  out.key("isDaily").boolean(task.daily);
  out.endObject();
}

void writeTips(JsonWriter& out, const std::vector<domain::Tip>& tips) {
  out.beginArray();
  for (const auto& tip : tips) {
    out.beginObject().key("content").optionalString(tip.content);
    out.key("confirmation").optionalString(tip.confirmation).endObject();
  }
  out.endArray();
}

void writeV1User(JsonWriter& out, const domain::User& user, const std::vector<domain::Tip>& tips) {
  out.beginObject();
  out.key("id").number(user.id);
  out.key("name").string(user.name);
  out.key("description").optionalString(user.description);
  out.key("createTime").string(isoTime(user.createdAt));
  // No focus mark is written as -1.
  out.key("focusItemId").number(user.focusTaskId.value_or(-1));
  out.key("lastFocusTime").string(isoTime(user.lastFocusAt));
  out.key("points").number(user.points);
  out.key("tips");
  writeTips(out, tips);
  out.endObject();
}

void writePool(JsonWriter& out, const domain::RewardPool& pool) {
  // The pool is an object whose rewards are plain name strings.
  out.beginObject().key("id").number(pool.id).key("rewards").beginArray();
  for (const auto& name : pool.rewards) {
    out.string(name);
  }
  out.endArray().key("owner").number(pool.owner).endObject();
}

}  // namespace

std::string isoTime(domain::Instant at) {
  // Flooring to days takes the date from the day start at or before the instant, even before the
  // epoch. The hours, minutes, seconds and subseconds come from the remainder, and the text ends
  // in Z.
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{at - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

std::optional<std::uint32_t> parseColor(std::string_view text) {
  // Only the #RRGGBB and #AARRGGBB lengths pass, so #RGB and bare hex digits are refused.
  if (text.size() != 7 && text.size() != 9) {
    return std::nullopt;
  }
  if (text.front() != '#') {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  std::uint32_t value = 0;
  // from_chars in base 16 takes no 0x prefix, must consume every digit and rejects #12345G; eight
  // digits always fit in 32 bits.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  // Six digits get full alpha, so #112233 becomes 0xFF112233; eight digits are kept as given,
  // alpha first.
  return digits.size() == 6 ? (value | 0xFF000000U) : value;
}

std::string v2TaskBody(const domain::Task& task) {
  JsonWriter out;
  writeV2Task(out, task);
  return out.take();
}

std::string creationBody(const domain::Creation& creation) {
  JsonWriter out;
  out.beginObject().key("items").beginArray();
  for (const auto& task : creation.tasks) {
    writeV2Task(out, task);
  }
  out.endArray();
  out.key("pointsDelta").number(creation.pointsDelta);
  // pointsDelta is already in whole points; only the balance is converted from hundredths.
  out.key("points").number(domain::points::wholePoints(creation.balance));
  out.endObject();
  return out.take();
}

std::string completionBody(const domain::Completion& completion) {
  JsonWriter out;
  out.beginObject().key("task");
  writeV2Task(out, completion.task);
  out.key("pointsDelta").number(completion.pointsDelta);
  out.key("points").number(domain::points::wholePoints(completion.balance));
  out.key("breakdown").beginArray();
  for (const auto& entry : completion.breakdown) {
    out.beginObject().key("delta").number(entry.delta).key("reason").string(entry.reason).endObject();
  }
  out.endArray().endObject();
  return out.take();
}

std::string drawBody(const domain::DrawResult& draw) {
  JsonWriter out;
  out.beginObject().key("item").beginObject();
  out.key("id").number(draw.item.id).key("name").string(draw.item.name).key("level").number(draw.item.level);
  out.endObject();
  out.key("points").number(domain::points::wholePoints(draw.balance));
  out.key("drawCost").number(draw.drawCost);
  out.key("probability").decimal(draw.probability);
  out.endObject();
  return out.take();
}

std::string meBody(const domain::Profile& profile) {
  JsonWriter out;
  out.beginObject();
  out.key("id").number(profile.user.id);
  out.key("name").string(profile.user.name);
  out.key("drawCost").number(profile.user.drawCost);
  out.key("points").number(domain::points::wholePoints(profile.user.points));
  out.endObject();
  return out.take();
}

std::string announcementBody(const std::optional<domain::Announcement>& announcement) {
  JsonWriter out;
  out.beginObject().key("announcement");
  if (announcement) {
    out.beginObject().key("id").number(announcement->id);
    out.key("title").string(announcement->title).key("content").string(announcement->content).endObject();
  } else {
    out.null();
  }
  out.endObject();
  return out.take();
}

// A legacy task with a few steps takes about 500 bytes.
constexpr std::size_t kBytesPerTask = 600;

std::string bundleBody(const domain::Bundle& bundle) {
  JsonWriter out;
  // The reservation is 4096 bytes for the user, tips, rewards and pool plus kBytesPerTask per
  // task; 10 tasks reserve 10096 bytes.
  out.reserve(4096 + kBytesPerTask * bundle.tasks.size());
  out.beginObject().key("user");
  writeV1User(out, bundle.user, bundle.tips);
  out.key("items").beginArray();
  for (const auto& task : bundle.tasks) {
    writeV1Task(out, task);
  }
  out.endArray();
  out.key("rewardItems").beginArray();
  for (const auto& item : bundle.rewardItems) {
    out.beginObject().key("name").string(item.name).key("id").number(item.id);
    out.key("level").number(item.level).key("owner").number(item.owner).endObject();
  }
  out.endArray();
  out.key("rewardPools").beginArray();
  // The single pool is written inside an array under rewardPools.
  writePool(out, bundle.pool);
  out.endArray();
  out.key("time").string(isoTime(bundle.time));
  out.endObject();
  return out.take();
}

std::string v1TasksBody(const std::vector<domain::Task>& tasks) {
  JsonWriter out;
  out.reserve(64 + kBytesPerTask * tasks.size());
  out.beginArray();
  for (const auto& task : tasks) {
    writeV1Task(out, task);
  }
  out.endArray();
  return out.take();
}

std::string v1UserBody(const domain::Profile& profile) {
  JsonWriter out;
  writeV1User(out, profile.user, profile.tips);
  return out.take();
}

std::string tipsBody(const std::vector<domain::Tip>& tips) {
  JsonWriter out;
  writeTips(out, tips);
  return out.take();
}

std::string poolBody(const domain::RewardPool& pool) {
  JsonWriter out;
  writePool(out, pool);
  return out.take();
}

Outcome<SignInForm> readSignIn(const json& body) {
  FieldReader reader(body, "body");
  // The sign-in keys are capitalised, unlike those of the other bodies.
  auto name = reader.text("Username");
  auto password = reader.text("Password");
  // A type error is reported before a missing field, so a numeric Username gets the wrong-type
  // message rather than the missing-fields one.
  if (reader.error()) {
    return *reader.error();
  }
  if (!name || !password) {
    return Error::invalidRequest("请填写用户名和密码");
  }
  return SignInForm{std::move(*name), std::move(*password)};
}

Outcome<std::vector<domain::TaskDraft>> readCreation(const json& body) {
  FieldReader reader(body, "body");
  const json* items = reader.array("items");
  if (reader.error()) {
    return *reader.error();
  }
  // A missing or null items member is refused here. An empty array passes and is refused later by
  // checkNewTasks.
  if (!items) {
    return Error::invalidRequest("缺少 items");
  }
  std::vector<domain::TaskDraft> drafts;
  for (const auto& item : *items) {
    FieldReader fields(item, "items[]");
    domain::TaskDraft draft;
    // Missing texts become empty strings. The reader goes on after a type error, and its first
    // error is returned once all fields have been read.
    draft.name = fields.text("name").value_or("");
    draft.content = fields.text("content").value_or("");
    draft.color = colorMember(fields);
    // Level stays absent unless sent, while status defaults to 0.
    if (auto level = fields.integer("level")) {
      draft.level = clampToInt(*level);
    }
    draft.status = clampToInt(fields.integer("status").value_or(0));
    draft.daily = fields.boolean("daily").value_or(false);
    if (const json* steps = fields.array("subtasks")) {
      for (const auto& step : *steps) {
        FieldReader stepFields(step, "subtasks[]");
        auto content = stepFields.text("content");
        // A step's error is returned at once, ahead of any error the task's own fields already
        // recorded.
        if (stepFields.error()) {
          return *stepFields.error();
        }
        draft.steps.push_back(content.value_or(""));
      }
    }
    if (fields.error()) {
      return *fields.error();
    }
    drafts.push_back(std::move(draft));
  }
  return drafts;
}

Outcome<domain::TaskChange> readChange(const json& body) {
  FieldReader reader(body, "body");
  domain::TaskChange change;
  change.name = reader.text("name");
  change.content = reader.text("content");
  change.color = colorMember(reader);
  if (auto level = reader.integer("level")) {
    change.level = clampToInt(*level);
  }
  if (auto status = reader.integer("status")) {
    change.status = clampToInt(*status);
  }
  change.daily = reader.boolean("daily");
  // completed is accepted only as false, which asks to reopen. true records an error, and since
  // the reader then reads nothing more, subtasks is skipped.
  if (auto completed = reader.boolean("completed")) {
    if (*completed) {
      reader.fail(Error::invalidRequest("完成任务请使用完成接口"));
    }
    change.reopen = true;
  }
  if (const json* steps = reader.array("subtasks")) {
    std::vector<domain::StepDraft> drafts;
    for (const auto& step : *steps) {
      FieldReader stepFields(step, "subtasks[]");
      domain::StepDraft draft;
      // A missing id means no id. A non-integer one records an error and fails the request.
      draft.id = stepFields.integer("id");
      draft.content = stepFields.text("content").value_or("");
      draft.complete = stepFields.boolean("isComplete").value_or(false);
      if (stepFields.error()) {
        return *stepFields.error();
      }
      drafts.push_back(std::move(draft));
    }
    change.steps = std::move(drafts);
  }
  if (reader.error()) {
    return *reader.error();
  }
  return change;
}

Outcome<std::vector<std::pair<domain::TaskId, std::int64_t>>> readSortIndexes(const json& body) {
  // The body itself maps task ids, as decimal keys, to their new sort indexes.
  if (!body.is_object()) {
    return wrongType("body", "对象");
  }
  std::vector<std::pair<domain::TaskId, std::int64_t>> entries;
  for (const auto& [key, value] : body.items()) {
    const auto sortIndex = integerOf(value);
    // The value is checked before the key, so a bad value is refused even under a key that would
    // be skipped.
    if (!sortIndex) {
      return wrongType(key, "整数");
    }
    // A key that is no task id cannot name a task of this user: skipped like a foreign id.
    domain::TaskId id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    // Only a key that parses completely as a positive number is kept: for {"12": 3, "abc": 1, "0":
    // 2}, only (12, 3) is returned.
    if (error == std::errc() && end == key.data() + key.size() && id > 0) {
      entries.emplace_back(id, *sortIndex);
    }
  }
  return entries;
}

Outcome<std::vector<std::string>> readPool(const json& body) {
  FieldReader reader(body, "body");
  const json* rewards = reader.array("rewards");
  if (reader.error()) {
    return *reader.error();
  }
  if (!rewards) {
    return Error::invalidRequest("缺少 rewards");
  }
  std::vector<std::string> names;
  for (const auto& name : *rewards) {
    // Any non-text entry refuses the whole list; blank and over-long names are left to checkPool.
    if (!name.is_string()) {
      return wrongType("rewards[]", "文本");
    }
    names.push_back(name.get<std::string>());
  }
  return names;
}

Outcome<std::vector<domain::Tip>> readTips(const json& body) {
  // The tips body is a bare array of objects, each with an optional content and confirmation.
  if (!body.is_array()) {
    return wrongType("body", "数组");
  }
  std::vector<domain::Tip> tips;
  for (const auto& item : body) {
    FieldReader fields(item, "[]");
    // Both members are read before the error check; the second gives nothing if the first failed.
    domain::Tip tip{fields.text("content"), fields.text("confirmation")};
    if (fields.error()) {
      return *fields.error();
    }
    tips.push_back(std::move(tip));
  }
  return tips;
}

Outcome<std::int64_t> readDrawCost(const json& body) {
  FieldReader reader(body, "body");
  const auto cost = reader.integer("drawCost");
  if (reader.error()) {
    return *reader.error();
  }
  // A null drawCost counts as missing; its range is left to checkDrawCost.
  if (!cost) {
    return Error::invalidRequest("缺少 drawCost");
  }
  return *cost;
}

Outcome<std::int64_t> readInteger(const json& body) {
  // The whole body is a bare JSON integer, under the same int64 limit as integerOf.
  if (auto value = integerOf(body)) {
    return *value;
  }
  return wrongType("body", "整数");
}

Outcome<std::string> readText(const json& body) {
  if (!body.is_string()) {
    return wrongType("body", "文本");
  }
  return body.get<std::string>();
}

}  // namespace tandrel::http
