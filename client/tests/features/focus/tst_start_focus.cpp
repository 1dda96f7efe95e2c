#include "core/app_messages.h"
#include "features/focus/application/start_focus.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_haptics.h"
#include "shared/widgets/neo_loading.h"

#include "logic_harness.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Routes are keyed as method and path, the form the fake service records and matches.
const QString kDecompose = u"POST /api/v2/ai/decompose"_s;
const QString kPatch = u"PATCH /api/v2/tasks/1"_s;
const QString kGet = u"GET /api/v2/tasks/1"_s;
const QString kSetFocus = u"POST /FocusItem/setfocus"_s;

// The calling screen: records what startFocus shows on it, and plays the user at the loading dialog.
class FakeHost : public StartFocusHost {
public:
    // What the fake user does while the loading dialog is up: wait for the AI, give up and start
    // manually, or leave the screen.
    enum class AtLoading { waitForTheAi, pressManualStart, closeTheScreen };

    // startFocus consults this to decide whether to show anything; closeTheScreen turns it false
    // during the wait.
    bool isShown() const override { return shown; }

    // Records the dialog's labels and the offered fallback, then runs the real loading wait, in
    // which a cancel makes the result the fallback steps instead of the AI's.
    QCoro::Task<QList<Subtask>> showLoading(QString message, QString cancelLabel, QList<Subtask> fallback,
        QCoro::Task<QList<Subtask>> work) override
    {
        loading = QStringList {message, cancelLabel};
        offeredFallback = fallback;
        NeoLoadingWait wait(message, cancelLabel, {});
        // A zero-delay single shot fires only once control returns to the event loop, after the
        // wait has begun awaiting the work.
        if (atLoading == AtLoading::pressManualStart)
            QTimer::singleShot(0, &wait, &NeoLoadingWait::cancel);
        // The screen is marked closed before the wait ends, so startFocus sees it gone when the
        // work finishes.
        if (atLoading == AtLoading::closeTheScreen)
            shown = false;
        // Named before it is awaited: GCC 12 destroys a temporary of a co_await expression twice.
        std::function<QList<Subtask>()> giveUp = [fallback] { return fallback; };
        auto waiting = runNeoLoading<QList<Subtask>>(&wait, std::move(giveUp), std::move(work));
        co_return co_await std::move(waiting);
    }

    // Each error is kept as a title and text pair, compared as one entry per shown error.
    void showError(const QString& title, const QString& text) override { errors.append({title, text}); }

    AtLoading atLoading = AtLoading::waitForTheAi;
    bool shown = true;
    std::optional<QStringList> loading;
    QList<Subtask> offeredFallback;
    QList<QStringList> errors;
};

// The logic harness with a haptics holder that records its pulses.
struct Rig {
    // The config points the service URL at the fake service, and the random generator is seeded
    // with 7 so runs repeat. The haptics holder is always enabled and appends each pulse kind to
    // haptics.
    Rig()
    {
        AppConfig config = AppConfig::fromBuild();
        config.serviceUrl = h.service.url().toString();
        h.container = std::make_unique<state::Container>(std::vector<state::Override> {
            sharedPreferencesProvider.overrideWithValue(h.preferences),
            clockProvider.overrideWithValue([this] { return h.now; }),
            randomProvider.overrideWithValue(std::make_shared<QRandomGenerator>(7)),
            appConfigProvider.overrideWithValue(config),
            neoHapticsProvider.overrideWithValue(std::make_shared<NeoHaptics>([] { return true; },
                &std::chrono::steady_clock::now, [this](NeoHapticKind kind) { haptics.append(kind); })),
        });
        // Every test answers the focus mark alike, so it never decides an outcome.
        h.service.on(kSetFocus, FakeReply::empty(200));
    }

    StartFocusOutcome start(const Todo& todo, bool replace = false)
    {
        h.notifier(todosProvider)->replaceAll({todo});
        return run(startFocus(*h.container, host, todo, replace));
    }

    // The focus mark goes out unawaited; the service has answered once the task has its start time.
    void waitForTheFocusMark()
    {
        QTRY_COMPARE(h.service.countOf(kSetFocus), 1);
        QTRY_VERIFY(h.read(focusTodoProvider) && h.read(focusTodoProvider)->startTime());
    }

    Todo listed() { return *findTodo(h.read(todosProvider).todos, 1); }

    // The focus mark is sent unawaited and lands at varying points in the log, so it is removed to
    // keep the order comparable.
    QStringList requested() const
    {
        QStringList routes = h.service.routes();
        routes.removeAll(kSetFocus);
        return routes;
    }

    LogicHarness h;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    QList<NeoHapticKind> haptics;
};

// Level 2 and status 0 are local fields the service replies do not carry, which lets a test see
// that they survive the save.
Todo task(std::optional<qint64> id, std::optional<QString> name, std::optional<QList<Subtask>> steps = std::nullopt)
{
    return Todo({.name = name, .id = id, .content = u""_s, .level = 2, .subtasks = steps, .status = 0,
        .color = u"4294967295"_s});
}

// With firstId 0 the steps carry no ids; otherwise they are numbered consecutively, so steps(two,
// 21) gives ids 21 and 22.
QList<Subtask> steps(const QStringList& contents, qint64 firstId = 0)
{
    QList<Subtask> out;
    for (const QString& content : contents)
        out.append(Subtask({.id = firstId ? std::optional<qint64>(firstId + out.size()) : std::nullopt, .content = content}));
    return out;
}

// The task as the service holds it, its steps numbered from 11.
QJsonObject stored(const QStringList& contents)
{
    // The id is 11 plus the current list size, so consecutive steps are numbered 11, 12 and so on.
    QJsonArray list;
    for (const QString& content : contents)
        list.append(QJsonObject {{u"id"_s, 11 + list.size()}, {u"content"_s, content}, {u"isComplete"_s, false}});
    return v2Task(1, u"写周报"_s, {{u"subtasks"_s, list}});
}

// The answer is a server-sent event stream: one data event whose JSON carries the text under "t",
// then the [DONE] marker.
FakeReply aiAnswer(const QString& text)
{
    const QByteArray event = QJsonDocument(QJsonObject {{u"t"_s, text}}).toJson(QJsonDocument::Compact);
    return FakeReply::raw(200, "data: " + event + "\n\ndata: [DONE]\n\n");
}

// An absent list reads as empty, and an absent content as an empty string.
QStringList contents(const std::optional<QList<Subtask>>& list)
{
    QStringList out;
    const QList<Subtask> items = list.value_or(QList<Subtask>());
    for (const Subtask& step : items)
        out.append(step.content().value_or(QString()));
    return out;
}

// A step without an id shows as -1, which is how the read-back failure row recognises the task as
// given.
QList<qint64> ids(const std::optional<QList<Subtask>>& list)
{
    QList<qint64> out;
    const QList<Subtask> items = list.value_or(QList<Subtask>());
    for (const Subtask& step : items)
        out.append(step.id().value_or(-1));
    return out;
}

// Reads the content of each step in the request's JSON body, in order.
QStringList sentSteps(const FakeRequest& request)
{
    QStringList out;
    for (const QJsonValue& step : request.json().toObject().value("subtasks"_L1).toArray())
        out.append(step.toObject().value("content"_L1).toString());
    return out;
}

} // namespace

class TestStartFocus : public QObject {
    Q_OBJECT

private slots:
    // An answer with only headings and blank lines, or with nothing, yields no steps, so the task
    // name is saved as the single step; a dropped connection is retried by Qt, which gives 2 AI
    // requests, and then an app message appears.
    void aTaskWithoutStepsOpensWithTheSavedSteps_data()
    {
        QTest::addColumn<FakeReply>("ai");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("appMessage");
        QTest::addColumn<int>("aiRequests");
        QTest::newRow("the AI's steps") << aiAnswer(u"1. 打开文档\n2. 写标题"_s) << QStringList {u"打开文档"_s, u"写标题"_s}
                                        << false << QString() << 1;
        QTest::newRow("replacing the calling screen") << aiAnswer(u"1. 打开文档"_s) << QStringList {u"打开文档"_s}
                                                      << true << QString() << 1;
        QTest::newRow("an answer of headings and blank lines")
            << aiAnswer(u"# 计划：\n\n## 步骤如下：\n\n"_s) << QStringList {u"写周报"_s} << false << QString() << 1;
        QTest::newRow("an empty answer") << aiAnswer(QString()) << QStringList {u"写周报"_s} << false << QString() << 1;
        // Qt sends a request again when a kept-alive connection closes under it.
        QTest::newRow("the AI cannot be reached") << FakeReply::dropped() << QStringList {u"写周报"_s} << false
                                                  << u"出错了"_s << 2;
    }

    void aTaskWithoutStepsOpensWithTheSavedSteps()
    {
        QFETCH(FakeReply, ai);
        QFETCH(QStringList, sent);
        QFETCH(bool, replace);
        QFETCH(QString, appMessage);
        QFETCH(int, aiRequests);
        Rig rig;
        rig.h.service.on(kDecompose, ai);
        rig.h.service.on(kPatch, FakeReply::json(200, stored(sent)));

        const StartFocusOutcome outcome = rig.start(task(1, u"写周报"_s), replace);

        QCOMPARE(outcome.route, replace ? FocusRoute::replace : FocusRoute::push);
        QCOMPARE(contents(outcome.task->subtasks()), sent);
        QCOMPARE(ids(outcome.task->subtasks()).first(), 11);
        QCOMPARE(rig.host->loading, (QStringList {u"AI 正在拆成小步骤…"_s, u"先手动开始"_s}));
        QCOMPARE(contents(rig.host->offeredFallback), QStringList {u"写周报"_s});
        QCOMPARE(rig.h.service.countOf(kDecompose), aiRequests);
        QCOMPARE(rig.requested().mid(aiRequests), QStringList {kPatch});
        QCOMPARE(sentSteps(rig.h.service.requestsTo(kPatch).first()), sent);
        QCOMPARE(ids(rig.listed().subtasks()), ids(outcome.task->subtasks()));
        QCOMPARE(rig.listed().level(), 2); // the local fields the service does not keep stay
        QVERIFY(rig.host->errors.isEmpty());
        QCOMPARE(rig.haptics, QList<NeoHapticKind> {NeoHapticKind::heavy});
        QCOMPARE(rig.h.read(focusTodoProvider)->id(), 1);
        rig.waitForTheFocusMark();
        const auto shown = rig.h.read(appMessageProvider);
        QCOMPARE(shown ? shown->title() : QString(), appMessage);
    }

    // The fallback step is the task name, or a fixed text when the name is missing or only
    // whitespace.
    void pressingManualStartSavesTheFallbackAndIgnoresTheLateAnswer_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("step");
        QTest::newRow("named task") << std::optional<QString>(u"写周报"_s) << u"写周报"_s;
        QTest::newRow("task without a name") << std::optional<QString>() << u"开始行动"_s;
        QTest::newRow("blank name") << std::optional<QString>(u"  "_s) << u"开始行动"_s;
    }

    // The AI reply is held so the manual start wins; releasing it afterwards and waiting 100 ms
    // proves the late answer triggers no second PATCH and leaves the saved fallback step in the
    // list.
    void pressingManualStartSavesTheFallbackAndIgnoresTheLateAnswer()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, step);
        Rig rig;
        rig.host->atLoading = FakeHost::AtLoading::pressManualStart;
        rig.h.service.hold(kDecompose);
        rig.h.service.on(kDecompose, aiAnswer(u"1. 打开文档\n2. 写标题"_s));
        rig.h.service.on(kPatch, FakeReply::json(200, stored({step})));

        const StartFocusOutcome outcome = rig.start(task(1, name));
        QCOMPARE(outcome.route, FocusRoute::push);
        QCOMPARE(contents(outcome.task->subtasks()), QStringList {step});
        QCOMPARE(sentSteps(rig.h.service.requestsTo(kPatch).first()), QStringList {step});
        rig.waitForTheFocusMark();

        QTRY_COMPARE(rig.h.service.waiting(kDecompose), 1);
        rig.h.service.release(kDecompose);
        QTest::qWait(100);
        QCOMPARE(rig.h.service.countOf(kPatch), 1);
        QCOMPARE(contents(rig.listed().subtasks()), QStringList {step});
    }

    // The read-back reply matters only in the last row; in the others the GET is never requested.
    void failuresKeepFocusClosed_data()
    {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QList<FakeReply>>("patches");
        QTest::addColumn<FakeReply>("readBack");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("error");
        const Todo unsaved = task(1, u"写周报"_s);
        const FakeReply saved = FakeReply::json(200, stored({u"写周报"_s}));
        const FakeReply readBack = FakeReply::json(200, stored({u"写周报"_s}));
        // Without an id nothing is requested at all, not even the AI.
        QTest::newRow("task without id") << task(std::nullopt, u"写周报"_s) << QList<FakeReply> {} << readBack
                                         << QStringList {} << QStringList {u"无法开始"_s, u"任务尚未保存到服务器"_s};
        QTest::newRow("service refuses the steps")
            << unsaved << QList<FakeReply> {FakeReply::json(422, v2Error(u"TOO_MANY"_s, u"步骤太多了"_s))} << readBack
            << QStringList {kDecompose, kPatch} << QStringList {u"保存步骤失败"_s, u"步骤太多了"_s};
        // Qt sends a request again when a kept-alive connection closes under it, so the save meets two hang-ups
        // before it gives up; the edit path that follows opens a new connection and meets one.
        const FakeReply gone = FakeReply::dropped();
        QTest::newRow("unreachable, the edit path fails too")
            << unsaved << QList<FakeReply> {gone} << readBack << QStringList {kDecompose, kPatch, kPatch, kPatch}
            << QStringList {u"保存步骤失败"_s, u"请检查网络后重试"_s};
        QTest::newRow("unreachable, the edit path is refused")
            << unsaved << QList<FakeReply> {gone, gone, FakeReply::json(422, v2Error(u"BAD"_s, u"不行"_s))} << readBack
            << QStringList {kDecompose, kPatch, kPatch, kPatch} << QStringList {u"保存步骤失败"_s, u"请检查网络后重试"_s};
        // The third PATCH succeeds, but the GET that should return the saved steps fails with 500,
        // so focus stays closed.
        QTest::newRow("saved by the edit path, not read back")
            << unsaved << QList<FakeReply> {gone, gone, saved} << FakeReply::empty(500)
            << QStringList {kDecompose, kPatch, kPatch, kPatch, kGet}
            << QStringList {u"无法开始"_s, u"读取任务失败，请稍后重试"_s};
    }

    void failuresKeepFocusClosed()
    {
        QFETCH(Todo, todo);
        QFETCH(QList<FakeReply>, patches);
        QFETCH(FakeReply, readBack);
        QFETCH(QStringList, routes);
        QFETCH(QStringList, error);
        Rig rig;
        rig.h.service.on(kDecompose, aiAnswer(u"1. 写周报"_s));
        for (const FakeReply& reply : patches)
            rig.h.service.on(kPatch, reply);
        rig.h.service.on(kGet, readBack);

        const StartFocusOutcome outcome = rig.start(todo);

        QCOMPARE(outcome.route, FocusRoute::none);
        QVERIFY(!outcome.task);
        QCOMPARE(rig.host->errors, QList<QStringList> {error});
        QCOMPARE(rig.requested(), routes);
        QVERIFY(rig.haptics.isEmpty());
        QVERIFY(!rig.h.read(focusTodoProvider));
        QTest::qWait(20);
        QCOMPARE(rig.h.service.countOf(kSetFocus), 0);
    }

    // The edit path's reply carries a task without steps, so the opened ids 11 and 12 come from
    // the GET read-back, while the last PATCH carries the AI's two steps.
    void savedByTheEditPathOpensWithTheTaskReadBack()
    {
        Rig rig;
        rig.h.service.on(kDecompose, aiAnswer(u"1. 打开文档\n2. 写标题"_s));
        rig.h.service.on(kPatch, FakeReply::dropped());
        rig.h.service.on(kPatch, FakeReply::dropped());
        rig.h.service.on(kPatch, FakeReply::json(200, v2Task(1, u"写周报"_s)));
        rig.h.service.on(kGet, FakeReply::json(200, stored({u"打开文档"_s, u"写标题"_s})));

        const StartFocusOutcome outcome = rig.start(task(1, u"写周报"_s));

        QCOMPARE(outcome.route, FocusRoute::push);
        QCOMPARE(ids(outcome.task->subtasks()), (QList<qint64> {11, 12}));
        QCOMPARE(rig.requested(), (QStringList {kDecompose, kPatch, kPatch, kPatch, kGet}));
        const QList<FakeRequest> patches = rig.h.service.requestsTo(kPatch);
        QCOMPARE(sentSteps(patches.last()), (QStringList {u"打开文档"_s, u"写标题"_s}));
        QCOMPARE(ids(rig.listed().subtasks()), (QList<qint64> {11, 12}));
        rig.waitForTheFocusMark();
    }

    // A task that already has steps skips the AI. It is read back only when a step lacks an id,
    // and the first row's failing GET shows that no request is made when all are numbered.
    void aTaskWithStepsIsReadBackOnlyWhenAStepLacksItsId_data()
    {
        QTest::addColumn<QList<Subtask>>("given");
        QTest::addColumn<FakeReply>("readBack");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QList<qint64>>("opened");
        const QStringList two {u"打开文档"_s, u"写标题"_s};
        QTest::newRow("all numbered: no request") << steps(two, 21) << FakeReply::empty(500) << QStringList {}
                                                  << QList<qint64> {21, 22};
        QTest::newRow("unnumbered, read back") << steps(two) << FakeReply::json(200, stored(two))
                                               << QStringList {kGet} << QList<qint64> {11, 12};
        QTest::newRow("unnumbered, read-back fails: the task as given")
            << steps(two) << FakeReply::empty(500) << QStringList {kGet} << QList<qint64> {-1, -1};
    }

    // No loading dialog appears, since no AI request is needed.
    void aTaskWithStepsIsReadBackOnlyWhenAStepLacksItsId()
    {
        QFETCH(QList<Subtask>, given);
        QFETCH(FakeReply, readBack);
        QFETCH(QStringList, routes);
        QFETCH(QList<qint64>, opened);
        Rig rig;
        rig.h.service.on(kGet, readBack);

        const StartFocusOutcome outcome = rig.start(task(1, u"写周报"_s, given));

        QCOMPARE(outcome.route, FocusRoute::push);
        QCOMPARE(ids(outcome.task->subtasks()), opened);
        QCOMPARE(ids(rig.listed().subtasks()), opened);
        QCOMPARE(rig.requested(), routes);
        QVERIFY(!rig.host->loading);
        QVERIFY(rig.host->errors.isEmpty());
        QCOMPARE(rig.haptics, QList<NeoHapticKind> {NeoHapticKind::heavy});
        rig.waitForTheFocusMark();
    }

    // The save is sent whether it succeeds or is refused; either way the closed screen gets no
    // error.
    void aScreenClosedDuringTheWaitStillSavesButShowsNothing_data()
    {
        QTest::addColumn<FakeReply>("patch");
        QTest::newRow("saved") << FakeReply::json(200, stored({u"打开文档"_s}));
        QTest::newRow("refused") << FakeReply::json(422, v2Error(u"TOO_MANY"_s, u"步骤太多了"_s));
    }

    // Even when the save succeeds, a closed screen gets no route, no haptic and no focus mark;
    // waiting 20 ms gives an unawaited mark time to show up.
    void aScreenClosedDuringTheWaitStillSavesButShowsNothing()
    {
        QFETCH(FakeReply, patch);
        Rig rig;
        rig.host->atLoading = FakeHost::AtLoading::closeTheScreen;
        rig.h.service.on(kDecompose, aiAnswer(u"1. 打开文档"_s));
        rig.h.service.on(kPatch, patch);

        const StartFocusOutcome outcome = rig.start(task(1, u"写周报"_s));

        QCOMPARE(outcome.route, FocusRoute::none);
        QCOMPARE(rig.requested(), (QStringList {kDecompose, kPatch}));
        QVERIFY(rig.host->errors.isEmpty());
        QVERIFY(rig.haptics.isEmpty());
        QTest::qWait(20);
        QCOMPARE(rig.h.service.countOf(kSetFocus), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartFocus)
#include "tst_start_focus.moc"
