#include "data/models/announcement.h"
#include "data/models/json_fields.h"
#include "data/models/my_data_response.h"
#include "data/models/reward_item.h"
#include "data/models/reward_pool.h"
#include "data/models/subtask.h"
#include "data/models/todo.h"
#include "data/models/user.h"
#include "data/ordered_json.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace tandrel;

namespace {

QJsonObject object(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    // A malformed or non-object fixture aborts the whole run, so a typo in a row can never pass as
    // a reader error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad fixture: %s", json);
    return document.object();
}

// The single value of `{"v": ...}`, so that a row can give any JSON value as text.
QJsonValue value(const char* json)
{
    // A row's "12" becomes {"v":12}, so scalars, null and lists can be given as bare text.
    return object(QByteArray("{\"v\":").append(json).append('}').constData()).value("v"_L1);
}

// Children default to nullopt, meaning no list at all, which is distinct from an empty list.
Subtask step(std::optional<QString> content, std::optional<QList<Subtask>> children = std::nullopt)
{
    return Subtask({.content = std::move(content), .subtasks = std::move(children)});
}

// Every field set, so that a copy or a round trip that loses one shows.
Todo fullTodo()
{
    // createTime and startTime are UTC while completeTime is local time, so tests can check that
    // each time spec survives.
    return Todo({
        .name = u"写报告"_s,
        .id = 7,
        .content = u"第一段"_s,
        .level = 3,
        .subtasks = QList<Subtask>{Subtask({.id = 70, .content = u"提纲"_s, .isComplete = true})},
        .createTime = QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC),
        .completeTime = QDateTime(QDate(2024, 5, 2), QTime(9, 15)),
        .owner = 2,
        .status = 1,
        .index = 4,
        .color = u"4290294439"_s,
        .startTime = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC),
        .templateId = 11,
        .isDaily = true,
    });
}

// Every member set, password included, so a row can remove or replace exactly one.
const char* const kUserJson = R"({"id": 2, "name": "amy", "password": "secret", "userDescription": "hi",
    "createTime": "2024-05-01T08:00:00Z", "focusItemId": 7, "lastFocusTime": "2024-05-02T08:00:00Z",
    "points": 1250, "tips": [{"content": "先做五分钟", "confirmation": "好"}]})";

} // namespace

namespace tandrel {

// Readable failures: QCOMPARE prints records as their JSON.
char* toString(const Todo& todo)
{
    // QTest frees the returned string with delete[], which is why the text is duplicated with
    // qstrdup.
    return qstrdup(todo.toJson().serialize().constData());
}

char* toString(const Subtask& step)
{
    return qstrdup(step.toJson().serialize().constData());
}

char* toString(const OrderedJson& json)
{
    return qstrdup(json.serialize().constData());
}

} // namespace tandrel

class TestDataRecords : public QObject {
    Q_OBJECT

private slots:
    void asInt_data();
    void asInt();
    void asDate_data();
    void asDate();
    void todoReadsLeniently_data();
    void todoReadsLeniently();
    void todoRejectsWrongTypes_data();
    void todoRejectsWrongTypes();
    void subtasksDropBlankLeaves();
    void stepListsNullAndEmpty();
    void todoWritesKeysInOrder();
    void todoRoundTrips();
    void todoCopyWith();
    void subtaskCopyWith();
    void userDescription_data();
    void userDescription();
    void userRequiredMembers_data();
    void userRequiredMembers();
    void userNeverWritesPassword();
    void rewardAndAnnouncementReaders_data();
    void rewardAndAnnouncementReaders();
    void rewardRecordsWrite();
    void bundleRoundTrips();
    void badRecordEmptiesBundle_data();
    void badRecordEmptiesBundle();
    void textReaderMatchesDocumentReader_data();
    void textReaderMatchesDocumentReader();
    void textReaderDeclines_data();
    void textReaderDeclines();
    void orderedJsonEscapes_data();
    void orderedJsonEscapes();
};

void TestDataRecords::asInt_data()
{
    // Numbers truncate toward zero and clamp to qint64; anything that is not a JSON number gives
    // no value, even text holding digits.
    QTest::addColumn<QJsonValue>("input");
    QTest::addColumn<bool>("isSet");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("integer") << value("12") << true << qint64(12);
    QTest::newRow("fraction truncates") << value("12.9") << true << qint64(12);
    QTest::newRow("negative fraction toward zero") << value("-3.7") << true << qint64(-3);
    // This value is 2^53 + 1, which a double cannot represent; the row expects the exact integer
    // back.
    QTest::newRow("beyond double precision") << value("9007199254740993") << true << qint64(9007199254740993);
    // 1e300 lies far above the qint64 range, so the expected value is qint64's maximum.
    QTest::newRow("huge number clamps") << value("1e300") << true << std::numeric_limits<qint64>::max();
    QTest::newRow("text of a number") << value("\"12\"") << false << qint64(0);
    QTest::newRow("boolean") << value("true") << false << qint64(0);
    QTest::newRow("null") << value("null") << false << qint64(0);
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << qint64(0);
}

void TestDataRecords::asInt()
{
    QFETCH(QJsonValue, input);
    QFETCH(bool, isSet);
    QFETCH(qint64, expected);

    const auto result = _asInt(input);
    QCOMPARE(result.has_value(), isSet);
    if (isSet)
        QCOMPARE(*result, expected);
}

void TestDataRecords::asDate_data()
{
    // Z and numeric offsets are normalised to UTC, while a time without offset stays local. Empty
    // text, numbers, null and missing give no value; malformed text throws JsonFormatError.
    QTest::addColumn<QJsonValue>("input");
    QTest::addColumn<QDateTime>("expected"); // invalid for null
    QTest::addColumn<bool>("throws");

    const QDateTime utc(QDate(2024, 1, 2), QTime(2, 20, 30), Qt::UTC);
    QTest::newRow("Z") << value("\"2024-01-02T02:20:30Z\"") << utc << false;
    // 10:20:30 at +08:00 is 02:20:30 UTC, the same instant as the Z row.
    QTest::newRow("offset") << value("\"2024-01-02T10:20:30+08:00\"") << utc << false;
    QTest::newRow("milliseconds") << value("\"2024-01-02T02:20:30.250Z\"") << utc.addMSecs(250) << false;
    QTest::newRow("no offset is local") << value("\"2024-01-02T10:20:30\"")
                                        << QDateTime(QDate(2024, 1, 2), QTime(10, 20, 30)) << false;
    QTest::newRow("empty text") << value("\"\"") << QDateTime() << false;
    // A number is not read as a timestamp; it yields no value rather than an error.
    QTest::newRow("number") << value("1704161000") << QDateTime() << false;
    QTest::newRow("null") << value("null") << QDateTime() << false;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QDateTime() << false;
    QTest::newRow("not a date") << value("\"yesterday\"") << QDateTime() << true;
    QTest::newRow("month 13") << value("\"2024-13-01T00:00:00\"") << QDateTime() << true;
    // The service's own form is read by a short path of its own; these rows hold it to the general one.
    QTest::newRow("service form") << value("\"2024-01-02T02:20:30.250Z\"") << utc.addMSecs(250) << false;
    QTest::newRow("service form, leap day") << value("\"2024-02-29T23:59:59.999Z\"")
                                            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC) << false;
    // 2023 is not a leap year, so February 29 must be rejected on the service path too.
    QTest::newRow("service form, no such day") << value("\"2023-02-29T00:00:00.000Z\"") << QDateTime() << true;
    QTest::newRow("service form, minute 60") << value("\"2024-01-02T02:60:00.000Z\"") << QDateTime() << true;
    QTest::newRow("service form, letter in year") << value("\"2O24-01-02T02:20:30.250Z\"") << QDateTime() << true;
}

void TestDataRecords::asDate()
{
    QFETCH(QJsonValue, input);
    QFETCH(QDateTime, expected);
    QFETCH(bool, throws);

    if (throws) {
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, _asDate(input));
        return;
    }
    const auto result = _asDate(input);
    QCOMPARE(result.has_value(), expected.isValid());
    if (!result)
        return;
    QCOMPARE(*result, expected);
    // QDateTime equality compares instants only, so the time spec is checked separately to catch
    // UTC read as local or the reverse.
    QCOMPARE(result->timeSpec(), expected.timeSpec());
}

void TestDataRecords::todoReadsLeniently_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Todo>("expected");

    QTest::newRow("empty object") << QByteArray("{}") << Todo();
    QTest::newRow("id 12.9") << QByteArray(R"({"id": 12.9})") << Todo({.id = 12});
    QTest::newRow("id as text") << QByteArray(R"({"id": "12"})") << Todo();
    QTest::newRow("isDaily true") << QByteArray(R"({"isDaily": true})") << Todo({.isDaily = true});
    QTest::newRow("isDaily text true") << QByteArray(R"({"isDaily": "true"})") << Todo();
    QTest::newRow("isDaily 1") << QByteArray(R"({"isDaily": 1})") << Todo();
    QTest::newRow("createTime empty") << QByteArray(R"({"createTime": ""})") << Todo();
    // Booleans or text where numbers belong leave both fields unset.
    QTest::newRow("level and status as booleans") << QByteArray(R"({"level": true, "status": "1"})") << Todo();
    QTest::newRow("every field") << fullTodo().toJson().serialize() << fullTodo();
}

void TestDataRecords::todoReadsLeniently()
{
    QFETCH(QByteArray, json);
    QFETCH(Todo, expected);

    QCOMPARE(Todo::fromJson(object(json.constData())), expected);
}

void TestDataRecords::todoRejectsWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");

    // For text, list and date fields a wrong type throws, including inside nested steps at any
    // depth.
    QTest::newRow("name number") << QByteArray(R"({"name": 5})");
    QTest::newRow("content list") << QByteArray(R"({"content": []})");
    // color must be text; the same digits as a number throw.
    QTest::newRow("color number") << QByteArray(R"({"color": 4290294439})");
    QTest::newRow("subtasks object") << QByteArray(R"({"subtasks": {}})");
    QTest::newRow("step complete as text") << QByteArray(R"({"subtasks": [{"content": "a", "isComplete": "yes"}]})");
    QTest::newRow("nested step content number") << QByteArray(R"({"subtasks": [{"subtasks": [{"content": 1}]}]})");
    QTest::newRow("startTime not a date") << QByteArray(R"({"startTime": "soon"})");
}

void TestDataRecords::todoRejectsWrongTypes()
{
    QFETCH(QByteArray, json);

    QVERIFY_THROWS_EXCEPTION(JsonFormatError, Todo::fromJson(object(json.constData())));
}

void TestDataRecords::subtasksDropBlankLeaves()
{
    // Five entries: a blank leaf, a blank step with a real child, a number, a null step whose only
    // child is blank, and a real step with a blank child. Children are filtered before their
    // parent is judged, so exactly two survive.
    const auto steps = _subtasksFrom(value(R"([{"content": "  "}, {"content": "", "subtasks": [{"content": "x"}]}, 5,
        {"content": null, "subtasks": [{"content": "\t"}]}, {"content": "keep", "subtasks": [{"content": ""}]}])"));

    QVERIFY(steps.has_value());
    QCOMPARE(steps->size(), 2);
    QCOMPARE(steps->at(0).content(), u""_s);
    QCOMPARE(steps->at(0).subtasks()->size(), 1);
    QCOMPARE(steps->at(0).subtasks()->at(0).content(), u"x"_s);
    // The blank child was dropped when its level was read, so its blank parent went too.
    QCOMPARE(steps->at(1).content(), u"keep"_s);
    QCOMPARE(steps->at(1).subtasks(), QList<Subtask>());

    // null and missing give no list, while an empty list stays an empty list.
    QVERIFY(!_subtasksFrom(value("null")).has_value());
    QVERIFY(!_subtasksFrom(QJsonValue(QJsonValue::Undefined)).has_value());
    QCOMPARE(_subtasksFrom(value("[]")), QList<Subtask>());

    // Applied to a built list, the same rule drops the nullopt leaf and keeps the blank step that
    // has child "c".
    const QList<Subtask> mixed{step(u"a"_s), step(std::nullopt), step(u" "_s, QList<Subtask>{step(u"c"_s)}), step(u"b"_s)};
    QCOMPARE(dropBlankSubtasks(mixed), (QList<Subtask>{mixed[0], mixed[2], mixed[3]}));
}

void TestDataRecords::stepListsNullAndEmpty()
{
    const Todo withNull({.name = u"t"_s});
    const Todo withEmpty({.name = u"t"_s, .subtasks = QList<Subtask>()});
    const Todo withOne({.name = u"t"_s, .subtasks = QList<Subtask>{step(u"a"_s)}});

    QCOMPARE(withNull, withEmpty);
    QCOMPARE(qHash(withNull), qHash(withEmpty));
    QVERIFY(withNull != withOne);
    QVERIFY(withOne != withOne.copyWith({.subtasks = QList<Subtask>{step(u"b"_s)}}));
    QVERIFY(withOne != withOne.copyWith({.subtasks = QList<Subtask>{step(u"a"_s), step(u"a"_s)}}));

    const Subtask leaf = step(u"a"_s);
    // A leaf's missing children list likewise equals an empty one.
    QCOMPARE(leaf, leaf.copyWith(false, QList<Subtask>()));
    QCOMPARE(qHash(leaf), qHash(leaf.copyWith(false, QList<Subtask>())));
    QVERIFY(leaf != leaf.copyWith(true));

    // Unset fields are written as null, isDaily as false, and an unset templateId is left out
    // entirely.
    QCOMPARE(withNull.toJson().serialize(),
        R"({"name":"t","id":null,"content":null,"level":null,"subtasks":null,"createTime":null,)"
        R"("completeTime":null,"owner":null,"status":null,"index":null,"color":null,"startTime":null,"isDaily":false})");
    QCOMPARE(withEmpty.toJson().serialize().contains(R"("subtasks":[])"), true);
    QCOMPARE(leaf.toJson().serialize(), R"({"id":null,"content":"a","isComplete":false,"subtasks":[]})");
}

void TestDataRecords::todoWritesKeysInOrder()
{
    // Keys follow a fixed order. Milliseconds are always three digits; UTC times end in Z and the
    // local completeTime carries no suffix.
    QCOMPARE(fullTodo().toJson().serialize(),
        QByteArray(R"({"name":"写报告","id":7,"content":"第一段","level":3,)"
                   R"("subtasks":[{"id":70,"content":"提纲","isComplete":true,"subtasks":[]}],)"
                   R"("createTime":"2024-05-01T08:30:00.000Z","completeTime":"2024-05-02T09:15:00.000",)"
                   R"("owner":2,"status":1,"index":4,"color":"4290294439","startTime":"2024-05-01T10:00:00.000Z",)"
                   R"("templateId":11,"isDaily":true})"));
}

void TestDataRecords::todoRoundTrips()
{
    const Todo todo = fullTodo();
    const Todo back = Todo::fromJson(todo.toJson().toJsonValue().toObject());

    QCOMPARE(back, todo);
    QCOMPARE(qHash(back), qHash(todo));
    // Time specs survive the trip: Z comes back as UTC and the suffixless time as local.
    QCOMPARE(back.createTime()->timeSpec(), Qt::UTC);
    QCOMPARE(back.completeTime()->timeSpec(), Qt::LocalTime);
}

void TestDataRecords::todoCopyWith()
{
    const Todo todo = fullTodo();

    // copyWith with no arguments is a plain copy.
    QCOMPARE(todo.copyWith(), todo);

    // An explicit nullopt clears a field; clearing completeTime also makes isCompleted false.
    const Todo reopened = todo.copyWith({.completeTime = std::nullopt});
    QVERIFY(!reopened.completeTime().has_value());
    QVERIFY(!reopened.isCompleted());
    QCOMPARE(reopened.copyWith({.completeTime = *todo.completeTime()}), todo);

    const Todo cleared = todo.copyWith({
        .name = std::nullopt,
        .content = std::nullopt,
        .level = std::nullopt,
        .subtasks = std::nullopt,
        .owner = std::nullopt,
        .status = std::nullopt,
        .index = std::nullopt,
        .color = std::nullopt,
        .startTime = std::nullopt,
        .templateId = std::nullopt,
    });
    // Only the fields not named in the copyWith above keep their values.
    QCOMPARE(cleared, Todo({.id = 7, .createTime = todo.createTime(), .completeTime = todo.completeTime(), .isDaily = true}));

    // Fields not named keep their values, and 0 and false are set like any other value.
    const Todo renamed = todo.copyWith({.name = u"新名字"_s, .level = 0, .isDaily = false});
    QCOMPARE(renamed.name(), u"新名字"_s);
    QCOMPARE(renamed.level(), 0);
    QCOMPARE(renamed.isDaily(), false);
    QCOMPARE(renamed.content(), todo.content());
    QCOMPARE(renamed.id(), todo.id());
    QCOMPARE(renamed.createTime(), todo.createTime());
}

void TestDataRecords::subtaskCopyWith()
{
    const Subtask parent({.id = 1, .content = u"父"_s, .subtasks = QList<Subtask>{step(u"子"_s)}});

    // The bool alone changes completion and keeps the id, content and children.
    const Subtask done = parent.copyWith(true);
    QCOMPARE(done.isComplete(), true);
    QCOMPARE(done.id(), parent.id());
    QCOMPARE(done.content(), parent.content());
    QCOMPARE(done.subtasks(), parent.subtasks());

    // An explicit nullopt as second argument removes the children list altogether.
    const Subtask bare = parent.copyWith(false, std::nullopt);
    QVERIFY(!bare.subtasks().has_value());
}

void TestDataRecords::userDescription_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<bool>("isSet");
    QTest::addColumn<QString>("expected");

    // userDescription wins when it is text. If it is null or missing, description is used, and
    // with neither the value is unset.
    QTest::newRow("userDescription wins") << QByteArray(R"("userDescription": "a", "description": "b")") << true << u"a"_s;
    QTest::newRow("null falls back") << QByteArray(R"("userDescription": null, "description": "b")") << true << u"b"_s;
    QTest::newRow("missing falls back") << QByteArray(R"("description": "b")") << true << u"b"_s;
    QTest::newRow("neither") << QByteArray(R"("description": null)") << false << QString();
    // An empty userDescription is kept rather than replaced by "b"; QString() compares equal to
    // empty text.
    QTest::newRow("empty text is kept") << QByteArray(R"("userDescription": "", "description": "b")") << true << QString();
}

void TestDataRecords::userDescription()
{
    QFETCH(QByteArray, members);
    QFETCH(bool, isSet);
    QFETCH(QString, expected);

    // Only the required members, with the row's members appended before the closing brace.
    const QByteArray json = R"({"id": 1, "name": "n", "createTime": "2024-05-01T08:00:00Z", "focusItemId": 0,
        "lastFocusTime": "2024-05-01T08:00:00Z", "points": 0, )" + members + "}";
    const User user = User::fromJson(object(json.constData()));
    QCOMPARE(user.description().has_value(), isSet);
    if (isSet)
        QCOMPARE(*user.description(), expected);
}

void TestDataRecords::userRequiredMembers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("replacement"); // undefined removes the member
    QTest::addColumn<bool>("throws");

    const QJsonValue removed(QJsonValue::Undefined);
    // id, name, createTime, lastFocusTime, focusItemId and points are required with exact types.
    // password and tips may be absent or null, and a fractional id truncates.
    QTest::newRow("id missing") << u"id"_s << removed << true;
    QTest::newRow("id as text") << u"id"_s << value("\"2\"") << true;
    QTest::newRow("id fraction truncates") << u"id"_s << value("2.5") << false;
    QTest::newRow("name missing") << u"name"_s << removed << true;
    QTest::newRow("password missing") << u"password"_s << removed << false;
    QTest::newRow("createTime empty") << u"createTime"_s << value("\"\"") << true;
    QTest::newRow("lastFocusTime missing") << u"lastFocusTime"_s << removed << true;
    QTest::newRow("focusItemId null") << u"focusItemId"_s << value("null") << true;
    QTest::newRow("points as text") << u"points"_s << value("\"5\"") << true;
    QTest::newRow("tips null") << u"tips"_s << value("null") << false;
    QTest::newRow("tips holding text") << u"tips"_s << value(R"(["x"])") << true;
    QTest::newRow("tip content number") << u"tips"_s << value(R"([{"content": 1}])") << true;
    QTest::newRow("description number") << u"userDescription"_s << value("3") << true;
}

void TestDataRecords::userRequiredMembers()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, replacement);
    QFETCH(bool, throws);

    QJsonObject json = object(kUserJson);
    // An undefined replacement means the member is removed.
    if (replacement.isUndefined())
        json.remove(key);
    else
        json.insert(key, replacement);

    if (throws)
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, User::fromJson(json));
    else
        QVERIFY_THROWS_NO_EXCEPTION(User::fromJson(json));
}

void TestDataRecords::userNeverWritesPassword()
{
    const User user = User::fromJson(object(kUserJson));
    QCOMPARE(user.password(), u"secret"_s);
    QCOMPARE(user.tips().size(), 1);

    const QByteArray written = user.toJson().serialize();
    // The password is never written, the description goes out under "description", and times are
    // written in UTC with milliseconds.
    QCOMPARE(written,
        QByteArray(R"({"id":2,"description":"hi","name":"amy","createTime":"2024-05-01T08:00:00.000Z",)"
                   R"("focusItemId":7,"lastFocusTime":"2024-05-02T08:00:00.000Z","points":1250,)"
                   R"("tips":[{"content":"先做五分钟","confirmation":"好"}]})"));

    // Read back, the password is empty: the user differs from the original but equals the fixture
    // read without its password.
    const User back = User::fromJson(user.toJson().toJsonValue().toObject());
    QCOMPARE(back.password(), QString());
    QVERIFY(back != user);
    QCOMPARE(back, User::fromJson([] {
        QJsonObject json = object(kUserJson);
        json.remove(u"password"_s);
        return json;
    }()));
}

void TestDataRecords::rewardAndAnnouncementReaders_data()
{
    // One test covers three readers. Items and pools are compared as re-serialised JSON,
    // announcements as "id|title|content", and an empty expected value means reading must throw.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected"); // the record written back; empty when reading throws

    QTest::newRow("item") << u"item"_s << QByteArray(R"({"name": "奶茶", "id": 3.9, "level": 2, "owner": null})")
                          << QByteArray(R"({"name":"奶茶","id":3,"level":2,"owner":null})");
    QTest::newRow("item empty") << u"item"_s << QByteArray("{}")
                                << QByteArray(R"({"name":null,"id":null,"level":null,"owner":null})");
    QTest::newRow("item id as text") << u"item"_s << QByteArray(R"({"id": "3"})") << QByteArray();
    QTest::newRow("item level boolean") << u"item"_s << QByteArray(R"({"level": true})") << QByteArray();
    QTest::newRow("pool") << u"pool"_s << QByteArray(R"({"id": 1, "rewards": ["a", "a", "b"], "owner": 2})")
                          << QByteArray(R"({"id":1,"rewards":["a","a","b"],"owner":2})");
    QTest::newRow("pool rewards null") << u"pool"_s << QByteArray(R"({"rewards": null})")
                                       << QByteArray(R"({"id":null,"rewards":[],"owner":null})");
    QTest::newRow("pool reward number") << u"pool"_s << QByteArray(R"({"rewards": ["a", 1]})") << QByteArray();
    QTest::newRow("announcement") << u"announcement"_s << QByteArray(R"({"id": 4, "title": null})")
                                  << QByteArray("4||");
    QTest::newRow("announcement full") << u"announcement"_s
                                       << QByteArray(R"({"id": 5, "title": "更新", "content": "新版本"})")
                                       << QByteArray("5|更新|新版本");
    // An announcement id is required and must be whole: 4.5 and a missing id both throw, unlike
    // reward items, whose fractional id truncates.
    QTest::newRow("announcement fraction") << u"announcement"_s << QByteArray(R"({"id": 4.5})") << QByteArray();
    QTest::newRow("announcement no id") << u"announcement"_s << QByteArray(R"({"title": "x"})") << QByteArray();
}

void TestDataRecords::rewardAndAnnouncementReaders()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);

    const QJsonObject input = object(json.constData());
    const std::function<QByteArray()> read = [&]() -> QByteArray {
        if (record == "item"_L1)
            return RewardItem::fromJson(input).toJson().serialize();
        if (record == "pool"_L1)
            return RewardPool::fromJson(input).toJson().serialize();
        const Announcement announcement = Announcement::fromJson(input);
        return QByteArray::number(announcement.id()) + '|' + announcement.title().toUtf8() + '|'
            + announcement.content().toUtf8();
    };

    if (expected.isEmpty())
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, read());
    else
        QCOMPARE(read(), expected);
}

void TestDataRecords::rewardRecordsWrite()
{
    const RewardPool pool({.id = 1, .rewards = {u"a"_s, u"b"_s}, .owner = 2});
    // Equality is order-sensitive for rewards, and equal pools hash alike.
    QCOMPARE(pool, RewardPool::fromJson(pool.toJson().toJsonValue().toObject()));
    QVERIFY(pool != RewardPool({.id = 1, .rewards = {u"b"_s, u"a"_s}, .owner = 2}));
    QCOMPARE(qHash(pool), qHash(RewardPool({.id = 1, .rewards = {u"a"_s, u"b"_s}, .owner = 2})));

    const RewardItem item({.name = u"电影"_s, .id = 9, .level = 1, .owner = 2});
    QCOMPARE(item, RewardItem::fromJson(item.toJson().toJsonValue().toObject()));
    // A different level alone makes the items unequal.
    QVERIFY(item != RewardItem({.name = u"电影"_s, .id = 9, .level = 2, .owner = 2}));
}

void TestDataRecords::bundleRoundTrips()
{
    const QByteArray json = QByteArray(R"({"user": )") + kUserJson + R"(, "items": [)"
        + fullTodo().toJson().serialize() + R"(], "rewardItems": [{"name": "x", "id": 1, "level": 0, "owner": 2}],
        "rewardPools": [{"id": 1, "rewards": ["x"], "owner": 2}], "time": "2024-05-03T12:00:00+08:00"})";

    // A valid bundle must be read without any log line.
    tandrel::testing::LogCapture log;
    const MyDataResponse bundle = MyDataResponse::fromJson(object(json.constData()));
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(bundle.items(), QList<Todo>{fullTodo()});
    QCOMPARE(bundle.user()->name(), u"amy"_s);
    // 12:00 at +08:00 is 04:00 UTC.
    QCOMPARE(bundle.time(), QDateTime(QDate(2024, 5, 3), QTime(4, 0), Qt::UTC));

    const QByteArray cached = bundle.toJson().serialize();
    // The cached form drops the password, starts with the user and ends with the time in UTC.
    QVERIFY(!cached.contains("password"));
    QVERIFY(cached.startsWith(R"({"user":{"id":2,)"));
    QVERIFY(cached.endsWith(R"(,"time":"2024-05-03T04:00:00.000Z"})"));

    const MyDataResponse back = MyDataResponse::fromJson(QJsonDocument::fromJson(cached).object());
    QCOMPARE(back.items(), bundle.items());
    QCOMPARE(back.rewardItems(), bundle.rewardItems());
    QCOMPARE(back.rewardPools(), bundle.rewardPools());
    QCOMPARE(back.time(), bundle.time());
    QCOMPARE(back.user()->password(), QString());
    // The users differ only in the password, so they are compared by their written JSON.
    QCOMPARE(back.user()->toJson(), bundle.user()->toJson());

    const MyDataResponse bare = MyDataResponse::fromJson(object(R"({"user": null, "time": "2024-05-03T04:00:00Z"})"));
    QVERIFY(!bare.user().has_value());
    QVERIFY(bare.items().isEmpty());
    // A null user still writes every list, empty.
    QCOMPARE(bare.toJson().serialize(),
        R"({"user":null,"items":[],"rewardItems":[],"rewardPools":[],"time":"2024-05-03T04:00:00.000Z"})");
}

void TestDataRecords::badRecordEmptiesBundle_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");

    // Each row holds one bad record. The expected text follows "Error parsing MyDataResponse: " in
    // the single logged line and is prefixed by a member name only where the reader adds one.
    QTest::newRow("task createTime not a date")
        << QByteArray(R"({"items": [{"name": "a"}, {"createTime": "nope"}], "time": "2024-05-03T04:00:00Z"})")
        << u"invalid date \"nope\""_s;
    QTest::newRow("time missing") << QByteArray(R"({"items": []})") << u"time: expected an ISO-8601 date text"_s;
    QTest::newRow("time not a date") << QByteArray(R"({"time": "later"})") << u"time: invalid date \"later\""_s;
    QTest::newRow("user without name")
        << QByteArray(R"({"user": {"id": 1}, "time": "2024-05-03T04:00:00Z"})") << u"name: expected text"_s;
    QTest::newRow("items holding a number")
        << QByteArray(R"({"items": [3], "time": "2024-05-03T04:00:00Z"})") << u"items: expected an object"_s;
    QTest::newRow("pools not a list")
        << QByteArray(R"({"rewardPools": {}, "time": "2024-05-03T04:00:00Z"})") << u"rewardPools: expected a list"_s;
    QTest::newRow("reward item name number")
        << QByteArray(R"({"rewardItems": [{"name": 1}], "time": "2024-05-03T04:00:00Z"})")
        << u"name: expected text or null"_s;
}

void TestDataRecords::badRecordEmptiesBundle()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);

    const QDateTime now(QDate(2024, 6, 1), QTime(9, 0));
    tandrel::testing::LogCapture log;
    // The second argument supplies the clock; its value becomes the time of the empty bundle.
    const MyDataResponse bundle = MyDataResponse::fromJson(object(json.constData()), [&] { return now; });

    // One bad record empties the whole bundle, including valid records read before it.
    QCOMPARE(bundle, MyDataResponse({.time = now}));
    QCOMPARE(log.lines(), QStringList{u"Error parsing MyDataResponse: "_s + error});
}

// Rows of bundle text that the text reader takes, each read both ways.
void TestDataRecords::textReaderMatchesDocumentReader_data()
{
    QTest::addColumn<QByteArray>("json");

    // Each row built with withItems shares this time member.
    const QByteArray time = R"("time": "2024-05-03T04:00:00Z")";
    const auto withItems = [&](const QByteArray& items) { return "{\"items\": " + items + ", " + time + "}"; };
    QTest::newRow("full bundle") << QByteArray(R"({"user": )") + kUserJson + R"(, "items": [)"
            + fullTodo().toJson().serialize() + R"(], "rewardItems": [{"name": "x", "id": 1, "level": 0, "owner": 2}],
            "rewardPools": [{"id": 1, "rewards": ["x"], "owner": 2}], "time": "2024-05-03T12:00:00+08:00"})";
    QTest::newRow("members in another order, unknown ones") << QByteArray(R"({"time": "2024-05-03T04:00:00.000Z",
        "extra": {"items": 1}, "items": [{"isDaily": true, "name": "a"}], "user": null})");
    QTest::newRow("items null") << QByteArray(R"({"items": null, "time": "2024-05-03T04:00:00Z"})");
    // Numbers at the edges: qint64 maximum, one beyond it, 1e19, a negative fraction, a value
    // beyond double precision and a number as text. Both readers must agree on each.
    QTest::newRow("numbers") << withItems(R"([{"id": 9223372036854775807, "level": 9223372036854775808,
        "owner": 1e19, "status": -3.7, "index": -9007199254740993, "templateId": "4"}])");
    QTest::newRow("lenient fields") << withItems(R"([{"id": "12", "isDaily": 1, "createTime": "", "level": true,
        "completeTime": 5, "startTime": "2024-01-02T10:20:30"}, {"isDaily": "true"}, {}])");
    QTest::newRow("steps") << withItems(R"([{"subtasks": [{"content": "  "}, 7, {"content": "", "subtasks":
        [{"content": "x", "isComplete": true, "id": 3.5}]}, {"content": null, "isComplete": null}, {"content": "k",
        "subtasks": null}]}, {"subtasks": []}, {"subtasks": null}])");
    // JSON escapes, a surrogate pair and a joined emoji sequence must decode identically.
    QTest::newRow("escapes and emoji") << withItems(R"([{"name": "\"引号\" \\ \u0041 \ud83d\ude80 👨‍👩‍👧",
        "content": "a\nb\tc"}])");
    // Rows that fail to read belong here too: the text reader must give the same empty bundle and
    // log the same lines.
    QTest::newRow("step complete as text") << withItems(R"([{"subtasks": [{"content": "a", "isComplete": "yes"}]}])");
    QTest::newRow("name number") << withItems(R"([{"name": 5}])");
    QTest::newRow("subtasks object") << withItems(R"([{"subtasks": {}}])");
    QTest::newRow("task date unreadable") << withItems(R"([{"name": "a"}, {"createTime": "nope"}])");
    QTest::newRow("items holding a number") << withItems("[3]");
    QTest::newRow("items an object") << withItems("{}");
    QTest::newRow("time missing") << QByteArray(R"({"items": []})");
    QTest::newRow("user without name") << QByteArray(R"({"user": {"id": 1}, "time": "2024-05-03T04:00:00Z"})");
}

void TestDataRecords::textReaderMatchesDocumentReader()
{
    QFETCH(QByteArray, json);

    // A fixed clock, so empty bundles from both readers carry the same time.
    const QDateTime now(QDate(2024, 6, 1), QTime(9, 0));
    MyDataResponse expected;
    QStringList expectedLines;
    {
        tandrel::testing::LogCapture documentLog;
        expected = MyDataResponse::fromJson(object(json.constData()), [&] { return now; });
        expectedLines = documentLog.lines();
    }

    tandrel::testing::LogCapture textLog;
    const std::optional<MyDataResponse> read = MyDataResponse::fromJsonText(json, [&] { return now; });
    QVERIFY(read.has_value());
    QCOMPARE(textLog.lines(), expectedLines);
    QCOMPARE(read->items(), expected.items());
    for (qsizetype i = 0; i < expected.items().size(); ++i) {
        QCOMPARE(read->items()[i].toJson(), expected.items()[i].toJson());
        QCOMPARE(read->items()[i].createTime().has_value(), expected.items()[i].createTime().has_value());
        if (expected.items()[i].startTime())
            QCOMPARE(read->items()[i].startTime()->timeSpec(), expected.items()[i].startTime()->timeSpec());
    }
    QCOMPARE(read->user().has_value(), expected.user().has_value());
    // Users are compared by their written JSON.
    if (expected.user())
        QCOMPARE(read->user()->toJson(), expected.user()->toJson());
    QCOMPARE(read->rewardItems(), expected.rewardItems());
    QCOMPARE(read->rewardPools(), expected.rewardPools());
    QCOMPARE(read->time(), expected.time());
}

// Text the reader leaves to the general path.
void TestDataRecords::textReaderDeclines_data()
{
    QTest::addColumn<QByteArray>("json");

    // Truncated text, a non-object top level, a byte invalid in UTF-8 and empty input must all
    // give nullopt, leaving the bundle to the general path.
    QTest::newRow("not JSON") << QByteArray("{\"items\": [");
    QTest::newRow("a list") << QByteArray("[]");
    QTest::newRow("a number") << QByteArray("5");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"items\": [{\"name\": \"\xff\"}], \"time\": \"2024-05-03T04:00:00Z\"}");
    QTest::newRow("empty") << QByteArray();
}

void TestDataRecords::textReaderDeclines()
{
    QFETCH(QByteArray, json);

    // The default clock suffices, since no bundle is built.
    QVERIFY(!MyDataResponse::fromJsonText(json).has_value());
}

void TestDataRecords::orderedJsonEscapes_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("quotes and backslash") << u"say \"hi\" \\ bye"_s;
    QTest::newRow("control characters") << u"a\nb\tc\rd\be\ff\x01g\x1f"_s;
    QTest::newRow("chinese and emoji") << u"专注 🚀 一下"_s;
    // "</script>" and a literal backslash-u sequence must come back unchanged: the parse must
    // return the backslash, not a decoded character.
    QTest::newRow("slash and unicode escapes stay literal") << u"</script> \\u0041"_s;
}

void TestDataRecords::orderedJsonEscapes()
{
    QFETCH(QString, text);

    // The written text must parse back to the same string and contain no raw byte below 0x20.
    const QByteArray written = OrderedJson::object().insert(u"k"_s, text).serialize();
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(written, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.object().value("k"_L1).toString(), text);
    // Compared as unsigned, because the UTF-8 bytes of Chinese text and emoji are 0x80 or more and
    // would be negative as char.
    for (const char byte : written)
        QVERIFY(static_cast<unsigned char>(byte) >= 0x20);
}

QTEST_GUILESS_MAIN(TestDataRecords)
#include "tst_data_records.moc"
