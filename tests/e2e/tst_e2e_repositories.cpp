/*
 * End-to-end test of the client's repositories against a real service process started once for the
 * whole run. QtTest calls the private slots in declaration order, and each slot relies on state
 * left by earlier ones: the token from accounts, the user id from bundle, the task in m_report
 * from tasks and completion. The shared HttpClient asks for m_token on each request, so setting or
 * clearing that member signs the session in or out. sameJson and v2Losses compare raw service JSON
 * with what the records write back, counting two spellings of one instant as equal.
 */
#include "core/api_client.h"
#include "core/http_client.h"
#include "core/storage.h"
#include "data/models/json_fields.h"
#include "data/repositories/announcement_repository.h"
#include "data/repositories/app_version_repository.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/reward_repository.h"
#include "data/repositories/tip_repository.h"
#include "data/repositories/todo_cache_repository.h"
#include "data/repositories/todo_repository.h"
#include "data/repositories/v2_repository.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "test_service.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::errorAs;

namespace {

// Two JSON values alike, dates compared as instants (a record writes its dates in its own form).
bool sameJson(const QJsonValue& a, const QJsonValue& b)
{
    // Only differing strings reach the date check; they match only if both parse as dates naming
    // the same instant, so unrelated strings still differ.
    if (a.isString() && b.isString() && a != b) {
        const auto first = json::parseIsoDate(a.toString());
        const auto second = json::parseIsoDate(b.toString());
        return first && second && *first == *second;
    }
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        // keys() returns a sorted list, so this checks for the same member names whatever their
        // order.
        if (x.keys() != y.keys())
            return false;
        for (auto member = x.begin(); member != x.end(); ++member) {
            if (!sameJson(member.value(), y.value(member.key())))
                return false;
        }
        return true;
    }
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameJson(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    // Numbers, booleans, null, equal strings and mismatched types all fall through to plain
    // equality.
    return a == b;
}

// Every member of a v2 task answer found again in the record read from it.
QStringList v2Losses(const QJsonObject& raw, const Todo& todo)
{
    QJsonArray steps;
    // Subtasks are rebuilt in the v2 field names; a missing id becomes null, so a raw null
    // compares equal.
    for (const Subtask& step : todo.subtasks().value_or(QList<Subtask>()))
        steps.append(QJsonObject{{u"id"_s, step.id() ? QJsonValue(*step.id()) : QJsonValue()},
            {u"content"_s, step.content().value_or(QString())}, {u"isComplete"_s, step.isComplete()}});
    const auto date = [](const std::optional<QDateTime>& value) {
        // Dates are written in UTC with milliseconds; sameJson still accepts any other spelling of
        // the same instant.
        return value ? QJsonValue(value->toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
    };
    const auto optional = [](const auto& value) { return value ? QJsonValue(*value) : QJsonValue(); };
    const QJsonObject mapped{
        {u"id"_s, optional(todo.id())},
        {u"name"_s, optional(todo.name())},
        {u"content"_s, optional(todo.content())},
        {u"color"_s, todo.color() ? QJsonValue(colorToV2(todo.color())) : QJsonValue()},
        {u"level"_s, optional(todo.level())},
        {u"status"_s, optional(todo.status())},
        {u"sortIndex"_s, optional(todo.index())},
        {u"createdAt"_s, date(todo.createTime())},
        {u"startedAt"_s, date(todo.startTime())},
        {u"completedAt"_s, date(todo.completeTime())},
        {u"isDaily"_s, todo.isDaily()},
        {u"subtasks"_s, steps},
    };
    QStringList losses;
    // Only members of the raw answer are checked: a member the record adds that the service never
    // sent is not reported.
    for (auto member = raw.begin(); member != raw.end(); ++member) {
        if (!mapped.contains(member.key()) || !sameJson(member.value(), mapped.value(member.key())))
            losses.append(member.key());
    }
    return losses;
}

} // namespace

// One account's session against the real service, in order: each step builds on the ones before.
class TestE2eRepositories : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void accounts();
    void bundle();
    void tasks();
    void completion();
    void focusOrderAndDeletion();
    void rewards();
    void tipsAndProfile();
    void announcementAndVersion();
    void signOut();

private:
    QJsonObject rawBundle();
    qint64 bundleBalance();

    QTemporaryDir m_dir;
    testing::TestService m_service;
    QUrl m_base;
    std::optional<QString> m_token;
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<PreferenceStore> m_preferences;
    qint64 m_userId = 0;
    // Holds the latest server copy of the task made in tasks; completion replaces it with the
    // reopened task.
    Todo m_report;
    qint64 m_otherId = 0;
    // Created in initTestCase and deleted in cleanupTestCase; later slots use it to check that no
    // parse error or error line was logged.
    testing::LogCapture* m_log = nullptr;
};

void TestE2eRepositories::initTestCase()
{
    QFile announcement(m_dir.filePath(u"announcement.json"_s));
    QVERIFY(announcement.open(QIODevice::WriteOnly));
    // The service serves this file as the announcement that announcementAndVersion expects to read
    // back field for field.
    announcement.write(R"({"id": 3, "title": "欢迎", "content": "第一条公告"})");
    announcement.close();

    // The version given here is what announcementAndVersion later reads from /app/version.txt.
    const std::optional<QString> failure = m_service.start(m_dir.filePath(u"tandrel.db"_s),
        {u"--app-version"_s, u"1.2.3"_s, u"--announcement-file"_s, announcement.fileName(), u"--seed"_s, u"7"_s});
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    m_base = m_service.base();
    // The lambda reads m_token at request time, not now, so the login in accounts takes effect for
    // every later slot.
    m_client = std::make_shared<HttpClient>(taskServiceOptions(m_base, [this] { return m_token; }));
    m_preferences = PreferenceStore::open(m_dir.filePath(u"store"_s));
    QVERIFY(m_preferences);
    m_log = new testing::LogCapture;
}

void TestE2eRepositories::cleanupTestCase()
{
    delete m_log;
    // Closing the client's idle connections first lets the service stop at once.
    m_client.reset();
    m_service.stop();
}

QJsonObject TestE2eRepositories::rawBundle()
{
    RequestOptions options;
    // The service is asked for today's data by local date in yyyyMMdd form.
    options.query.addQueryItem(u"TodayStr"_s, QDate::currentDate().toString(u"yyyyMMdd"_s));
    return await(m_client->send("GET", u"/FocusItem/getmydataV2"_s, std::nullopt, options)).value->data().toObject();
}

qint64 TestE2eRepositories::bundleBalance()
{
    TodoRepository todos(m_client);
    const auto bundle = *await(todos.getMyData(QDate::currentDate().toString(u"yyyyMMdd"_s))).value;
    // -1 when the bundle or its user is missing.
    return bundle && bundle->user() ? bundle->user()->points() : -1;
}

void TestE2eRepositories::accounts()
{
    AuthRepository auth(m_client);
    QVERIFY(!await(auth.registerUser(u"e2e_amy"_s, u"pw-123456"_s)).error);

    // Registering the same name again must fail with an AuthException; either 400 or 409 is
    // accepted.
    const auto twice = errorAs<AuthException>(await(auth.registerUser(u"e2e_amy"_s, u"pw-123456"_s)));
    QVERIFY(twice);
    QVERIFY2(twice->statusCode() == 400 || twice->statusCode() == 409, twice->what());

    const auto wrong = errorAs<AuthException>(await(auth.login(u"e2e_amy"_s, u"wrong-password"_s)));
    QVERIFY(wrong);
    QCOMPARE(wrong->statusCode(), 401);

    const auto token = await(auth.login(u"e2e_amy"_s, u"pw-123456"_s));
    QVERIFY(!token.error);
    QVERIFY(!token.value->isEmpty());
    // Once stored here, this token authenticates every request the shared client sends.
    m_token = *token.value;
}

void TestE2eRepositories::bundle()
{
    TodoRepository todos(m_client);
    const auto bundle = *await(todos.getMyData(QDate::currentDate().toString(u"yyyyMMdd"_s))).value;
    QVERIFY(bundle);
    QVERIFY(bundle->user());
    QCOMPARE(bundle->user()->name(), u"e2e_amy"_s);
    QVERIFY(bundle->time().isValid());
    m_userId = bundle->user()->id();
    // No parse error may be logged for the bundle, so a record that dropped bad input would fail
    // here.
    QVERIFY(m_log->linesStartingWith(u"Error parsing MyDataResponse"_s).isEmpty());

    // The records give back every member the service sent.
    const QJsonObject raw = rawBundle();
    // Round trip: the raw reply parsed into records and written back must equal the reply, with
    // dates compared as instants.
    const QJsonValue written = MyDataResponse::fromJson(raw).toJson().toJsonValue();
    QVERIFY2(sameJson(written, raw), QJsonDocument(raw).toJson(QJsonDocument::Compact).constData());

    // And the cache keeps them.
    TodoCacheRepository cache(m_preferences, std::make_shared<HomeWidgetService>());
    QVERIFY(!await(cache.save(*bundle)).error);
    // Saving and loading through the preference store must give back the same JSON as the bundle.
    QCOMPARE(cache.load()->toJson(), bundle->toJson());
}

void TestE2eRepositories::tasks()
{
    V2Repository v2(m_client);
    // The color is the decimal text of a 32-bit value and must come back unchanged.
    const QString color = QString::number(0xFFB8B2A7u);
    const QList<Todo> draft{Todo({.name = u"写报告"_s, .content = u"周五前"_s, .level = 2,
        .subtasks = QList<Subtask>{Subtask({.content = u"提纲"_s}), Subtask({.content = u"初稿"_s})}, .status = 0,
        .color = color})};

    const auto created = *await(v2.createTasks(draft)).value;
    QVERIFY(created);
    QCOMPARE(created->items.size(), 1);
    m_report = created->items.first();
    QVERIFY(m_report.id());
    QCOMPARE(m_report.name(), u"写报告"_s);
    QCOMPARE(m_report.content(), u"周五前"_s);
    QCOMPARE(m_report.level(), 2);
    QCOMPARE(m_report.color(), color);
    QCOMPARE(m_report.subtasks()->size(), 2);
    QVERIFY(m_report.subtasks()->at(0).id() && m_report.subtasks()->at(1).id());

    const QJsonObject rawTask = await(m_client->send("GET", u"/api/v2/tasks/%1"_s.arg(*m_report.id()), std::nullopt, {}))
                                    .value->data()
                                    .toObject();
    QCOMPARE(v2Losses(rawTask, todoFromV2(rawTask)), QStringList());
    QCOMPARE(*await(v2.getTask(*m_report.id())).value, m_report);

    const Todo changed = m_report.copyWith({.name = u"写周报"_s, .content = u"周四前"_s, .level = 3, .isDaily = true});
    const auto updated = *await(v2.updateTask(changed)).value;
    QVERIFY(updated);
    QCOMPARE(updated->name(), u"写周报"_s);
    QCOMPARE(updated->content(), u"周四前"_s);
    QCOMPARE(updated->level(), 3);
    QCOMPARE(updated->isDaily(), true);
    // Changing only top-level fields must leave the two subtasks and their ids as they were.
    QCOMPARE(updated->subtasks(), m_report.subtasks());

    QList<Subtask> steps = *updated->subtasks();
    steps.append(Subtask({.content = u"交稿"_s}));
    // The whole list is sent; the first two keep their ids, and only the new third step has none
    // and must get one.
    const auto saved = *await(v2.saveSubtasks(*m_report.id(), steps)).value;
    QVERIFY(saved);
    QCOMPARE(saved->subtasks()->size(), 3);
    QVERIFY(saved->subtasks()->at(2).id());
    QCOMPARE(saved->subtasks()->at(2).content(), u"交稿"_s);
    // Keeping the saved copy gives completion the subtask ids it needs.
    m_report = *saved;
}

void TestE2eRepositories::completion()
{
    V2Repository v2(m_client);
    const qint64 id = *m_report.id();
    const qint64 firstStep = *m_report.subtasks()->first().id();

    // Completing the first of three steps must not complete the task.
    const auto step = await(v2.completeSubtask(id, firstStep));
    QVERIFY2(!step.error, errorAs<V2ApiException>(step) ? errorAs<V2ApiException>(step)->what() : "transport");
    QVERIFY(step.value->task.subtasks()->first().isComplete());
    QVERIFY(!step.value->completedWholeTask());
    // The total reported must be at least this step's delta.
    QVERIFY(step.value->points >= step.value->pointsDelta);

    const auto again = errorAs<V2ApiException>(await(v2.completeSubtask(id, firstStep)));
    QVERIFY(again);
    QVERIFY2(again->alreadyCompleted(), again->what());

    // completeTask finishes the task even with two steps still open, and sets its completion time.
    const auto whole = await(v2.completeTask(id));
    QVERIFY(!whole.error);
    QVERIFY(whole.value->completedWholeTask());
    QVERIFY(whole.value->task.completeTime());
    const auto twice = errorAs<V2ApiException>(await(v2.completeTask(id)));
    QVERIFY(twice && twice->alreadyCompleted());

    TodoRepository todos(m_client);
    const auto completed = *await(todos.getCompleted()).value;
    QVERIFY(completed);
    const auto found = std::find_if(completed->cbegin(), completed->cend(), [&](const Todo& todo) { return todo.id() == id; });
    QVERIFY(found != completed->cend());
    QVERIFY(found->isCompleted());

    // Reopening through a change.
    const auto reopened = *await(v2.updateTask(whole.value->task, true)).value;
    QVERIFY(reopened && !reopened->isCompleted());
    m_report = *reopened;
}

void TestE2eRepositories::focusOrderAndDeletion()
{
    V2Repository v2(m_client);
    TodoRepository todos(m_client);
    const auto other = *await(v2.createTasks({Todo({.name = u"买菜"_s})})).value;
    QVERIFY(other);
    m_otherId = *other->items.first().id();
    const qint64 reportId = *m_report.id();

    QVERIFY(*await(todos.setFocus(reportId)).value);
    QVERIFY(*await(todos.updateIndex({{reportId, 0}, {m_otherId, 1}})).value);
    const auto bundle = *await(todos.getMyData(QDate::currentDate().toString(u"yyyyMMdd"_s))).value;
    QCOMPARE(bundle->user()->focusItemId(), reportId);
    // An empty optional for a task missing from the bundle makes the comparisons below fail
    // instead of reading past the end.
    const auto indexOf = [&](qint64 id) {
        const auto found = std::find_if(bundle->items().cbegin(), bundle->items().cend(),
            [&](const Todo& todo) { return todo.id() == id; });
        return found == bundle->items().cend() ? std::optional<qint64>() : found->index();
    };
    QCOMPARE(indexOf(reportId), 0);
    QCOMPARE(indexOf(m_otherId), 1);

    // Deleting returns true the first time; afterwards getTask finds nothing and a second delete
    // returns false rather than an error.
    QVERIFY(*await(todos.deleteTodo(m_otherId)).value);
    QVERIFY(!await(v2.getTask(m_otherId)).value->has_value());
    QVERIFY(!*await(todos.deleteTodo(m_otherId)).value);
}

void TestE2eRepositories::rewards()
{
    RewardRepository rewards(m_client);
    V2Repository v2(m_client);
    TodoRepository todos(m_client);

    // The balance is read from the bundle before adding, so the reply to addPoints can be checked
    // against before + 500.
    const qint64 before = bundleBalance();
    const auto balance = *await(rewards.addPoints(500)).value;
    QVERIFY(balance);
    QCOMPARE(*balance, before + 500);

    const auto pool = *await(rewards.savePool({u"奶茶"_s, u"奶茶"_s, u"电影"_s})).value;
    QVERIFY(pool);
    // The pool keeps duplicates and order exactly as sent.
    QCOMPARE(pool->rewards(), (QStringList{u"奶茶"_s, u"奶茶"_s, u"电影"_s}));

    QVERIFY(*await(v2.setDrawCost(2)).value);
    QCOMPARE(*await(v2.getDrawCost()).value, 2);

    const auto drawn = await(v2.draw());
    QVERIFY(!drawn.error);
    QVERIFY(pool->rewards().contains(*drawn.value->item.name()));
    QVERIFY(drawn.value->probability > 0 && drawn.value->probability <= 1);
    // The draw reports points as the bundle balance divided by 100; a bundle balance of 1050 would
    // report 10 by integer division.
    QCOMPARE(drawn.value->points, bundleBalance() / 100);

    const auto bundle = *await(todos.getMyData(QDate::currentDate().toString(u"yyyyMMdd"_s))).value;
    QCOMPARE(bundle->rewardItems().size(), 1);
    QCOMPARE(bundle->rewardItems().first().id(), drawn.value->item.id());
    QVERIFY(*await(rewards.deleteItem(*drawn.value->item.id())).value);

    // This check guards the next step: a cost of 999 must exceed the balance in draw units so that
    // the draw fails for lack of points.
    QVERIFY2(bundleBalance() / 100 < 999, "the balance already pays for the dearest draw");
    QVERIFY(*await(v2.setDrawCost(999)).value);
    const auto poor = errorAs<V2ApiException>(await(v2.draw()));
    QVERIFY(poor && poor->insufficientPoints());

    // Cost 1 keeps points out of the way, so emptying the pool isolates the poolEmpty failure.
    QVERIFY(*await(v2.setDrawCost(1)).value);
    QVERIFY(*await(rewards.savePool({})).value);
    const auto empty = errorAs<V2ApiException>(await(v2.draw()));
    QVERIFY(empty && empty->poolEmpty());
}

void TestE2eRepositories::tipsAndProfile()
{
    TipRepository tips(m_client);
    const QList<Tip> wanted{Tip({.content = u"先做五分钟"_s, .confirmation = u"好"_s}), Tip({.content = u"拆小一点"_s})};
    const auto saved = *await(tips.setTips(wanted)).value;
    QVERIFY(saved);
    QCOMPARE(saved->size(), 2);
    // The first tip is compared whole and the second only by content, since only its content was
    // given.
    QCOMPARE(saved->at(0), wanted.at(0));
    QCOMPARE(saved->at(1).content(), wanted.at(1).content());

    AuthRepository auth(m_client);
    // Quotes and a newline in the description check that escaping survives the round trip.
    const auto user = await(auth.updateUserDescription(u"喜欢\"跑步\"\n和读书"_s));
    QVERIFY(!user.error);
    QCOMPARE(user.value->description(), u"喜欢\"跑步\"\n和读书"_s);
    QCOMPARE(user.value->id(), m_userId);
    // The user record also carries the two tips saved just above.
    QCOMPARE(user.value->tips().size(), 2);
}

void TestE2eRepositories::announcementAndVersion()
{
    AnnouncementRepository announcements(m_client, m_preferences, m_userId);
    const auto unread = *await(announcements.fetchUnread()).value;
    QVERIFY(unread);
    QCOMPARE(*unread, Announcement({.id = 3, .title = u"欢迎"_s, .content = u"第一条公告"_s}));
    // After markRead, fetchUnread must find nothing, so the read mark is honored on the next
    // fetch.
    QVERIFY(*await(announcements.markRead(*unread)).value);
    QVERIFY(!await(announcements.fetchUnread()).value->has_value());

    // A plain client with default options and a full URL fetches the version file without the
    // shared client or its token.
    AppVersionRepository versions(std::make_shared<HttpClient>(HttpClientOptions{}),
        QUrl(m_base.toString() + u"/app/version.txt"_s));
    QCOMPARE(*await(versions.fetchLatestVersion()).value, u"1.2.3"_s);
    // Checks the version comparison helper directly, without the service.
    QVERIFY(isNewerVersion(u"1.2.3"_s, u"1.2.2"_s));
}

void TestE2eRepositories::signOut()
{
    // Clearing the token makes the shared client anonymous from this request on.
    m_token.reset();
    TodoRepository todos(m_client);
    // Without a token the bundle comes back as an empty value rather than an error.
    QVERIFY(!await(todos.getMyData(QDate::currentDate().toString(u"yyyyMMdd"_s))).value->has_value());
    // No line starting with Error may have been logged since the capture began in initTestCase.
    QVERIFY(m_log->linesStartingWith(u"Error"_s).isEmpty());
}

// Runs the slots under a core application with no GUI.
QTEST_GUILESS_MAIN(TestE2eRepositories)
#include "tst_e2e_repositories.moc"
