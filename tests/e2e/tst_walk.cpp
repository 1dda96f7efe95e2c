/*
 * Drives the whole application end to end, the way a user would. It starts a test service,
 * registers an account through the data layer, boots the app against that service, and then
 * clicks, types, swipes and drags through its window. QtTest runs the private slots in their
 * declared order, and each stage works on the tasks, pages and sections the earlier ones left
 * behind. Items are found by walking the scene's item tree and keeping only those a user could
 * see, scrolling the task list where rows are not yet created. Waits read properties of the
 * controllers that screens expose, and `shot` can save a numbered picture after each stage.
 */
#include "app/app_bootstrap.h"
#include "core/api_client.h"
#include "core/http_client.h"
#include "data/repositories/auth_repository.h"
#include "support/await.h"
#include "test_service.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <functional>

// Links the statically built QML modules into this executable so the app's QML types can load.
Q_IMPORT_QML_PLUGIN(Tandrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_FocusPlugin)

using namespace Qt::StringLiterals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::TestService;

namespace {

// Timeout in milliseconds for waits on the service or the interface; waits that depend on the AI's
// answer use 30000 instead.
constexpr int kServiceMs = 10000;

// Registered directly against the service in initTestCase, then typed into the sign-in form.
const QString kUser = u"walker"_s;
const QString kPassword = u"walk-pass-1"_s;
// The three tasks added in quickAddShowsEmojis. Later stages give each its own path: the report is
// broken down and completed, the desk task is postponed and focused on, and the call is deleted,
// restored and then finished in focus.
const QString kReport = u"写周报"_s;
const QString kDesk = u"整理书桌"_s;
const QString kCall = u"给妈妈打电话"_s;

// A QML item's own type name ("TodoRow" for "TodoRow_QMLTYPE_12").
bool isType(const QObject* object, QLatin1StringView type)
{
    const QLatin1StringView name(object->metaObject()->className());
    return name == type || name.startsWith(type + "_QML"_L1);
}

// A delegate a list view keeps in its pool for reuse stays "visible" but is not the view's item at its index.
bool liveInView(const QQuickItem* delegate)
{
    // A view's delegates are parented to its contentItem, so the grandparent is the view itself.
    // An item that is not directly in a view's content, or that has no index, counts as live; only
    // pooled delegates are filtered out.
    const QQuickItem* content = delegate->parentItem();
    QQuickItem* view = content != nullptr ? content->parentItem() : nullptr;
    if (view == nullptr || !view->inherits("QQuickItemView")
        || view->property("contentItem").value<QQuickItem*>() != content)
        return true;
    const QVariant index = delegate->property("index");
    if (!index.isValid())
        return true;
    QQuickItem* live = nullptr;
    // itemAtIndex is called by name because the view is only known as a QQuickItem. It returns the
    // delegate the view currently uses for that index, or null, so a pooled copy compares unequal.
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, live), Q_ARG(int, index.toInt()));
    return live == delegate;
}

// isVisible already folds in the ancestors' visibility, but opacity does not, so each ancestor is
// checked for zero opacity and for being a live delegate.
bool shown(const QQuickItem* item)
{
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.0 || !liveInView(at))
            return false;
    }
    return true;
}

// Depth-first, parent before children, so finders that take the first match prefer items higher up
// and earlier in the tree.
void collect(QQuickItem* item, QList<QQuickItem*>& into)
{
    into.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, into);
}

QList<QQuickItem*> descendants(QQuickItem* root)
{
    QList<QQuickItem*> all;
    // A null root yields an empty list, so the finders return nothing instead of dereferencing
    // null.
    if (root != nullptr)
        collect(root, all);
    return all;
}

QObject* objectProperty(const QObject* object, const char* name)
{
    // Null if the object is null or the property does not hold a QObject, so chains like
    // objectProperty(listController(), ...) do not crash when no controller is shown.
    return object != nullptr ? object->property(name).value<QObject*>() : nullptr;
}

// The non-visual object of a class declared inside a screen (its controller).
QObject* childOfClass(QObject* parent, QLatin1StringView className)
{
    if (parent == nullptr)
        return nullptr;
    // findChildren searches recursively, and the first exact class-name match in its order wins; a
    // subclass with a different generated name is not matched.
    const QList<QObject*> children = parent->findChildren<QObject*>();
    for (QObject* child : children) {
        if (QLatin1StringView(child->metaObject()->className()) == className)
            return child;
    }
    return nullptr;
}

} // namespace

// The real application against the real service, driven through its window as a user would: each stage builds
// on the ones before, and with TANDREL_WALK_DIR set every stage leaves a numbered picture there.
class TestWalk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Stages share the window and the service's data, so running one alone or out of order leaves
    // it without the tasks it expects.
    void signIn();
    void quickAddShowsEmojis();
    void aiBreaksTaskDown();
    void tickingStepAwardsPoints();
    void completingMovesTaskToDone();
    void swipePostpones();
    void deleteThenUndo();
    void dragReorders();
    void calendarListsCompletedTask();

    // These use kCall and kDesk in the states the list stages left them in: kCall restored, kDesk
    // postponed.
    void focusBreaksDownAndClaimsReward();
    void focusResumesPersistedSession();

private:
    // The scene's content item, the default root for every finder below.
    QQuickItem* root() const { return m_app->window()->contentItem(); }
    QList<QQuickItem*> shownOfType(QLatin1StringView type, QQuickItem* under = nullptr) const;
    QQuickItem* shownWithText(const QString& text, QQuickItem* under = nullptr) const;
    QQuickItem* shownNamed(const QString& name) const;
    QQuickItem* row(const QString& title) const;
    QQuickItem* reveal(const std::function<QQuickItem*()>& find);
    QQuickItem* revealRow(const QString& title);
    QQuickItem* revealText(const QString& text);
    QObject* listController() const;
    QObject* detailController() const;
    QQuickItem* focusPage() const;

    void click(QQuickItem* item);
    void clickText(const QString& text);
    void swipe(QQuickItem* item, qreal dx);
    void drag(QQuickItem* handle, qreal dy);
    void type(const QString& text);
    void settle();
    void shot(const QString& stage);
    void addTask(const QString& title);
    void awaitPageInPlace(QQuickItem* onPage);
    void backToList();
    qint64 seconds(const QString& clock) const;

    // Holds the service's database and the app profile, both removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    TestService m_service;
    QUrl m_base;
    std::unique_ptr<AppBootstrap> m_app;
    // Folder for pictures; empty means `shot` does nothing.
    QString m_shots;
    // Incremented before each picture, so numbering starts at 01; the mid-animation grab in
    // tickingStepAwardsPoints shares it.
    int m_shot = 0;
    qint64 m_reportId = -1;
};

void TestWalk::initTestCase()
{
    // start gives an error message on failure and nothing on success, which is why the message is
    // only printed when present.
    const std::optional<QString> failure = m_service.start(m_dir.filePath(u"tandrel.db"_s));
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    m_base = m_service.base();

    // The account comes from the service itself; the walk signs in to it through the form.
    {
        // The token callback supplies none, since this client is only used to register the
        // account.
        auto client = std::make_shared<HttpClient>(taskServiceOptions(m_base, [] { return std::optional<QString>(); }));
        AuthRepository auth(client);
        // A failure here fails initTestCase, and QtTest then skips every stage.
        QVERIFY(!await(auth.registerUser(kUser, kPassword)).error);
    }

    m_shots = qEnvironmentVariable("TANDREL_WALK_DIR");
    if (!m_shots.isEmpty())
        QVERIFY(QDir().mkpath(m_shots));

    // Runs before AppBootstrap::start so the application is prepared before the window is built.
    prepareApplication(*qGuiApp, QStringLiteral(TANDREL_VERSION));
    const AppConfig config{m_base.toString(), m_base.resolved(QUrl(u"/app/version.txt"_s)).toString(),
                           m_base.toString()};
    m_app = AppBootstrap::start(config, m_dir.filePath(u"profile"_s));
    QVERIFY(m_app);
    // Mouse events need a window that is exposed, and key events need it active.
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    m_app->window()->requestActivate();
}

void TestWalk::cleanupTestCase()
{
    // The window closes first, then pending edits are awaited while the service is still running,
    // and only then is the service stopped.
    if (m_app) {
        m_app->window()->close();
        m_app->awaitPendingEdits();
        m_app.reset();
    }
    m_service.stop();
}

// Searches `under` or the whole scene; the result is in tree order, which decides what .first()
// and .last() pick below.
QList<QQuickItem*> TestWalk::shownOfType(QLatin1StringView type, QQuickItem* under) const
{
    QList<QQuickItem*> found;
    for (QQuickItem* item : descendants(under != nullptr ? under : root())) {
        if (isType(item, type) && shown(item))
            found.append(item);
    }
    return found;
}

QQuickItem* TestWalk::shownWithText(const QString& text, QQuickItem* under) const
{
    for (QQuickItem* item : descendants(under != nullptr ? under : root())) {
        // Requires an exact text match on an enabled item, so a disabled control with the same
        // label is skipped.
        if (item->property("text").toString() == text && shown(item) && item->isEnabled())
            return item;
    }
    return nullptr;
}

QQuickItem* TestWalk::shownNamed(const QString& name) const
{
    for (QQuickItem* item : descendants(root())) {
        if (item->objectName() == name && shown(item))
            return item;
    }
    return nullptr;
}

QQuickItem* TestWalk::row(const QString& title) const
{
    for (QQuickItem* item : descendants(root())) {
        // Matches rows by objectName and their `title` property, not by displayed text.
        if (item->objectName() == "todoRow"_L1 && item->property("title").toString() == title && shown(item))
            return item;
    }
    return nullptr;
}

// Scrolls the task list until `find` gives an item, and then brings that item into the upper part of the list
// (a list view only creates the rows in sight, and a click must land inside the list).
QQuickItem* TestWalk::reveal(const std::function<QQuickItem*()>& find)
{
    // With no task list on screen there is nothing to scroll, so `find` runs once as is.
    QQuickItem* list = shownOfType("TodoListBody"_L1).value(0);
    if (list == nullptr)
        return find();
    // Reads through lambdas so each value is fresh after the view has moved.
    const auto contentY = [list] { return list->property("contentY").toReal(); };
    const auto top = [list] { return list->property("originY").toReal(); };
    const auto bottom = [list, top] {
        // The furthest contentY: e.g. originY 0, contentHeight 1000 and height 400 give 600. It
        // never goes below originY for a list shorter than its view.
        return top() + std::max(0.0, list->property("contentHeight").toReal() - list->height());
    };
    QQuickItem* found = nullptr;
    // Advances half a viewport per pass, so consecutive views overlap: with height 400 it tries 0,
    // 200, 400 and 600, and gives up once a pass at the bottom finds nothing.
    for (qreal y = top(); found == nullptr; y += list->height() / 2) {
        list->setProperty("contentY", std::min(y, bottom()));
        // Lets the view create delegates for the newly exposed area before `find` looks.
        QCoreApplication::processEvents();
        found = find();
        if (found == nullptr && y >= bottom())
            return nullptr;
    }
    const qreal at = found->mapToItem(list, QPointF()).y();
    // Puts the item a quarter of the height below the top: at 350 with contentY 200 and height 400
    // gives 200 + 350 - 100 = 450, clamped into 0..600.
    list->setProperty("contentY", std::clamp(contentY() + at - list->height() / 4, top(), bottom()));
    QCoreApplication::processEvents();
    // Searches again because moving the list can recycle the item found before.
    return find();
}

QQuickItem* TestWalk::revealRow(const QString& title)
{
    return reveal([this, title] { return row(title); });
}

QQuickItem* TestWalk::revealText(const QString& text)
{
    return reveal([this, text] { return shownWithText(text); });
}

QObject* TestWalk::listController() const
{
    const QList<QQuickItem*> tabs = shownOfType("HomeTodoTab"_L1);
    return tabs.isEmpty() ? nullptr : objectProperty(tabs.first(), "controller");
}

QObject* TestWalk::detailController() const
{
    const QList<QQuickItem*> panes = shownOfType("TodoDetailPane"_L1);
    // Takes the last pane in tree order when more than one is shown.
    return panes.isEmpty() ? nullptr : objectProperty(panes.last(), "controller");
}

QQuickItem* TestWalk::focusPage() const
{
    const QList<QQuickItem*> pages = shownOfType("FocusPage"_L1);
    return pages.isEmpty() ? nullptr : pages.last();
}

void TestWalk::click(QQuickItem* item)
{
    QVERIFY(item);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // A click outside the window would reach nothing, so it is rejected before sending.
    QVERIFY2(QRect(QPoint(), m_app->window()->size()).contains(centre), "the item is outside the window");
    QTest::mouseClick(m_app->window(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TestWalk::clickText(const QString& text)
{
    // The label may appear only after a service reply. The item is looked up again because the
    // retry loop does not keep it.
    QTRY_VERIFY2_WITH_TIMEOUT(shownWithText(text) != nullptr, qPrintable(text), kServiceMs);
    click(shownWithText(text));
}

// A horizontal drag in small steps, as a finger would: the drag handlers need to see it pass their threshold.
void TestWalk::swipe(QQuickItem* item, qreal dx)
{
    const QPoint start = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(m_app->window(), Qt::LeftButton, Qt::NoModifier, start);
    // Twelve moves 16 ms apart: with dx = -280, each step moves about 23 px further.
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        QTest::mouseMove(m_app->window(), start + QPoint(qRound(dx * step / steps), 0), 16);
    }
    QTest::mouseRelease(m_app->window(), Qt::LeftButton, Qt::NoModifier,
                        start + QPoint(qRound(dx), 0), 16);
}

// Vertical counterpart of `swipe`, used on a reorder handle.
void TestWalk::drag(QQuickItem* handle, qreal dy)
{
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mousePress(m_app->window(), Qt::LeftButton, Qt::NoModifier, start);
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(m_app->window(), start + QPoint(0, qRound(dy * step / steps)), 16);
    QTest::mouseRelease(m_app->window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, qRound(dy)), 16);
}

// One key per character, each carrying its text, the way a keyboard (or an input method's commit) types it.
void TestWalk::type(const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, m_app->window(), Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Lets running transitions end before a picture or the next gesture (the longest animation is under 1 s).
void TestWalk::settle()
{
    // Fixed 450 ms pause.
    QTest::qWait(450);
}

void TestWalk::shot(const QString& stage)
{
    if (m_shots.isEmpty())
        return;
    settle();
    // Names look like "03-home.png": the counter is zero-padded to two digits and the stage name
    // follows.
    const QString path = QDir(m_shots).filePath(u"%1-%2.png"_s.arg(++m_shot, 2, 10, QLatin1Char('0')).arg(stage));
    QVERIFY2(m_app->window()->grabWindow().save(path), qPrintable(path));
}

void TestWalk::addTask(const QString& title)
{
    // The field may exist before it accepts input, so both its presence and its enabled state are
    // awaited.
    QTRY_VERIFY_WITH_TIMEOUT(!shownOfType("QuickAdd"_L1).isEmpty(), kServiceMs);
    QQuickItem* field = shownOfType("QuickAdd"_L1).first();
    QTRY_VERIFY_WITH_TIMEOUT(field->isEnabled(), kServiceMs);
    click(field);
    type(title);
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(row(title) != nullptr, kServiceMs);
    // Waiting for the field to empty means the next call does not type onto the previous title.
    QTRY_VERIFY_WITH_TIMEOUT(field->property("text").toString().isEmpty(), kServiceMs);
}

// The page stack takes no input while a page slides in or out.
void TestWalk::awaitPageInPlace(QQuickItem* onPage)
{
    QQuickItem* pages = onPage;
    // Climbs to the enclosing StackView, whose `busy` is true while a transition runs.
    while (pages != nullptr && !pages->inherits("QQuickStackView"))
        pages = pages->parentItem();
    QVERIFY(pages);
    QTRY_VERIFY_WITH_TIMEOUT(!pages->property("busy").toBool(), kServiceMs);
}

void TestWalk::backToList()
{
    // Uses the last back button in tree order.
    const QList<QQuickItem*> backs = shownOfType("NeoBackButton"_L1);
    QVERIFY(!backs.isEmpty());
    awaitPageInPlace(backs.last());
    click(backs.last());
}

// "mm:ss" or "h:mm:ss" as seconds.
qint64 TestWalk::seconds(const QString& clock) const
{
    // Each part shifts the total by sixty: "1:02:03" gives (1·60+2)·60+3 = 3723, and "05:07" gives
    // 307; a part that is not a number counts as 0.
    qint64 total = 0;
    for (const QString& part : clock.split(u':'))
        total = total * 60 + part.toLongLong();
    return total;
}

void TestWalk::signIn()
{
    // The form's fields are found by objectName; the login button is clicked by its label.
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(u"username"_s) != nullptr, kServiceMs);
    shot(u"sign-in"_s);
    click(shownNamed(u"username"_s));
    type(kUser);
    click(shownNamed(u"password"_s));
    type(kPassword);
    shot(u"sign-in-filled"_s);
    clickText(u"登录"_s);

    // The home tab's controller appearing and its skeleton going away show the list has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(listController() != nullptr, kServiceMs);
    QTRY_VERIFY_WITH_TIMEOUT(!listController()->property("showSkeleton").toBool(), kServiceMs);
    shot(u"home"_s);
}

void TestWalk::quickAddShowsEmojis()
{
    const QStringList titles{kReport, kDesk, kCall};
    for (const QString& title : titles)
        addTask(title);
    shot(u"three-added"_s);

    // The emojis come from the service a moment after each task.
    for (const QString& title : titles) {
        QTRY_VERIFY2_WITH_TIMEOUT(row(title) && !row(title)->property("emoji").toString().isEmpty(),
                                  qPrintable(title), kServiceMs);
        // Each new task lands in section 0; swipePostpones expects section 1 after postponing.
        QCOMPARE(row(title)->property("section").toInt(), 0);
    }
    shot(u"emojis-arrived"_s);
}

void TestWalk::aiBreaksTaskDown()
{
    QQuickItem* report = revealRow(kReport);
    QVERIFY(report);
    // The id ties the detail pane that opens to this row, since another pane could be shown.
    m_reportId = report->property("todoId").toLongLong();
    click(report);
    QTRY_VERIFY_WITH_TIMEOUT(detailController() && detailController()->property("todoId").toLongLong() == m_reportId,
                             kServiceMs);
    QObject* detail = detailController();
    QCOMPARE(detail->property("totalSteps").toInt(), 0);
    shot(u"detail-without-steps"_s);

    // The spy is set up before the click so no early chunk of the stream is missed.
    QSignalSpy streamed(detail, SIGNAL(streamTextChanged()));
    clickText(u"只拆步骤"_s);
    // Accepts either state, because a fast answer can finish before the first check. The streaming
    // picture is only taken if processing was caught.
    QTRY_VERIFY_WITH_TIMEOUT(detail->property("aiProcessing").toBool() || detail->property("totalSteps").toInt() > 0,
                             kServiceMs);
    if (detail->property("aiProcessing").toBool()) {
        QTRY_VERIFY_WITH_TIMEOUT(!detail->property("streamText").toString().isEmpty(), kServiceMs);
        shot(u"steps-streaming"_s);
    }
    QTRY_VERIFY_WITH_TIMEOUT(detail->property("totalSteps").toInt() > 0, 30000);
    QVERIFY(!detail->property("aiProcessing").toBool());
    // The answer came piece by piece, not in one block.
    QVERIFY2(streamed.count() >= 2, qPrintable(QString::number(streamed.count())));
    const int steps = detail->property("totalSteps").toInt();
    // Every step reported by the controller must appear as a shown SubtaskRow.
    QTRY_COMPARE_WITH_TIMEOUT(shownOfType("SubtaskRow"_L1).size(), steps, kServiceMs);
    QCOMPARE(detail->property("doneSteps").toInt(), 0);
    shot(u"steps-arrived"_s);
}

void TestWalk::tickingStepAwardsPoints()
{
    QObject* detail = detailController();
    QVERIFY(detail);
    const double before = detail->property("points").toDouble();
    // The first step's tick is the first icon button inside its row.
    QQuickItem* first = shownOfType("SubtaskRow"_L1).first();
    const QList<QQuickItem*> ticks = shownOfType("NeoIconButton"_L1, first);
    QVERIFY(!ticks.isEmpty());
    click(ticks.first());

    QTRY_VERIFY_WITH_TIMEOUT(!shownOfType("PointAnimationWidget"_L1).isEmpty(), kServiceMs);
    const QObject* animation = objectProperty(shownOfType("PointAnimationWidget"_L1).first(), "animation");
    QVERIFY(animation);
    QVERIFY(animation->property("points").toInt() > 0);
    if (!m_shots.isEmpty()) {
        // Caught mid-flight: the badge rises and fades within a second.
        QTest::qWait(250);
        QVERIFY(m_app->window()->grabWindow().save(
            QDir(m_shots).filePath(u"%1-points-animation.png"_s.arg(++m_shot, 2, 10, QLatin1Char('0')))));
    }
    // The step counts as done straight away, while the points total is awaited from the service.
    QCOMPARE(detail->property("doneSteps").toInt(), 1);
    QVERIFY(first->property("isComplete").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(detail->property("points").toDouble() > before, kServiceMs);
    // The badge is awaited until gone so it does not cover later clicks or pictures.
    QTRY_VERIFY_WITH_TIMEOUT(shownOfType("PointAnimationWidget"_L1).isEmpty(), kServiceMs);
    shot(u"step-ticked"_s);
}

void TestWalk::completingMovesTaskToDone()
{
    QObject* list = listController();
    QVERIFY(list);
    QObject* done = objectProperty(list, "doneModel");
    const int doneBefore = done->property("count").toInt();
    const QList<QQuickItem*> buttons = shownOfType("TodoBottomBar"_L1);
    QVERIFY(!buttons.isEmpty());
    clickText(u"完成任务"_s);
    // Four of the steps are still open: completing asks first.
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(u"confirmButton"_s) != nullptr, kServiceMs);
    shot(u"complete-confirm"_s);
    click(shownNamed(u"confirmButton"_s));
    // A completed task leaves the active list, then appears in doneModel.
    QTRY_VERIFY_WITH_TIMEOUT(row(kReport) == nullptr, kServiceMs);
    // The dialog's barrier takes every press until it has faded out.
    QTRY_VERIFY_WITH_TIMEOUT(shownOfType("NeoBarrier"_L1).isEmpty(), kServiceMs);
    QTRY_COMPARE_WITH_TIMEOUT(done->property("count").toInt(), doneBefore + 1, kServiceMs);
    shot(u"task-completed"_s);
}

void TestWalk::swipePostpones()
{
    QObject* later = objectProperty(listController(), "laterModel");
    const int laterBefore = later->property("count").toInt();
    QQuickItem* desk = revealRow(kDesk);
    QVERIFY(desk);
    // Swiping left by 70% of the row's width postpones the task.
    swipe(desk, -desk->width() * 0.7);
    QTRY_VERIFY_WITH_TIMEOUT(later->property("count").toInt() == laterBefore + 1, kServiceMs);
    // Reveals and opens the later section only when it is closed.
    if (!listController()->property("laterOpen").toBool()) {
        // The section's header is added once the list has taken the postponed task in.
        QTRY_VERIFY_WITH_TIMEOUT(revealText(u"以后做"_s) != nullptr, kServiceMs);
        click(revealText(u"以后做"_s));
    }
    QTRY_VERIFY_WITH_TIMEOUT(listController()->property("laterOpen").toBool(), kServiceMs);
    // revealRow scrolls again on every retry, because the row moves into another section.
    QTRY_VERIFY_WITH_TIMEOUT(revealRow(kDesk) && row(kDesk)->property("section").toInt() == 1, kServiceMs);
    shot(u"postponed"_s);
}

void TestWalk::deleteThenUndo()
{
    QObject* now = objectProperty(listController(), "nowModel");
    const int nowBefore = now->property("count").toInt();
    QQuickItem* call = revealRow(kCall);
    QVERIFY(call);
    // A right-click at a third of the row's width opens the task menu.
    const QPoint at = call->mapToScene(QPointF(call->width() / 3, call->height() / 2)).toPoint();
    QTest::mouseClick(m_app->window(), Qt::RightButton, Qt::NoModifier, at);
    QTRY_VERIFY_WITH_TIMEOUT(shownWithText(u"删除"_s) != nullptr, kServiceMs);
    shot(u"task-menu"_s);
    clickText(u"删除"_s);
    QTRY_VERIFY_WITH_TIMEOUT(row(kCall) == nullptr, kServiceMs);
    // The row and the count drop at once, before any undo.
    QCOMPARE(now->property("count").toInt(), nowBefore - 1);
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(u"snackAction"_s) != nullptr, kServiceMs);
    shot(u"deleted-with-undo"_s);

    // The snackbar's action restores the task, and the count returns to its earlier value.
    click(shownNamed(u"snackAction"_s));
    QTRY_VERIFY_WITH_TIMEOUT(row(kCall) != nullptr, kServiceMs);
    QCOMPARE(now->property("count").toInt(), nowBefore);
    shot(u"undone"_s);
}

void TestWalk::dragReorders()
{
    QObject* list = listController();
    clickText(u"整理"_s);
    // Reordering needs organising mode; `settle` lets its transition finish before handles are
    // searched.
    QTRY_VERIFY_WITH_TIMEOUT(list->property("organising").toBool(), kServiceMs);
    settle();

    QList<QQuickItem*> rows;
    // Tree order need not match list order, so rows in section 0 are sorted by listIndex.
    const auto nowRows = [this] {
        QList<QQuickItem*> found;
        for (QQuickItem* item : descendants(root())) {
            if (item->objectName() == "todoRow"_L1 && item->property("section").toInt() == 0 && shown(item))
                found.append(item);
        }
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("listIndex").toInt() < b->property("listIndex").toInt();
        });
        return found;
    };
    rows = nowRows();
    QVERIFY2(rows.size() >= 2, "two tasks to reorder");
    const QString firstTitle = rows.first()->property("title").toString();
    const QString secondTitle = rows.at(1)->property("title").toString();
    QList<QQuickItem*> handles;
    // The handle is the shown descendant whose `name` is "tune".
    for (QQuickItem* item : descendants(rows.first())) {
        if (item->property("name").toString() == "tune"_L1 && shown(item))
            handles.append(item);
    }
    QVERIFY(!handles.isEmpty());
    shot(u"organising"_s);
    // Dragging one row height plus 8 px carries the first row past the second.
    drag(handles.first(), rows.first()->height() + 8);

    // The dragged task now comes after the one that was below it.
    QTRY_VERIFY_WITH_TIMEOUT(row(firstTitle) && row(secondTitle)
                                 && row(firstTitle)->property("listIndex").toInt()
                                        > row(secondTitle)->property("listIndex").toInt(),
                             kServiceMs);
    shot(u"reordered"_s);
    // Leaves organising mode, as the later stages expect.
    clickText(u"完成"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!list->property("organising").toBool(), kServiceMs);
}

void TestWalk::calendarListsCompletedTask()
{
    QObject* list = listController();
    // The done section may already be open; clicking its header again would toggle it.
    if (!list->property("doneExpanded").toBool())
        click(revealText(u"已完成"_s));
    QTRY_VERIFY_WITH_TIMEOUT(list->property("doneExpanded").toBool(), kServiceMs);
    click(revealText(u"全部记录 ›"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!shownOfType("TodoCalendarPage"_L1).isEmpty(), kServiceMs);
    QQuickItem* calendar = shownOfType("TodoCalendarPage"_L1).first();
    // The calendar may show the title as text or hold it in a `title` property, so either counts.
    QTRY_VERIFY_WITH_TIMEOUT(shownWithText(kReport, calendar) != nullptr
                                 || [&] {
                                        for (QQuickItem* item : descendants(calendar)) {
                                            if (item->property("title").toString() == kReport && shown(item))
                                                return true;
                                        }
                                        return false;
                                    }(),
                             kServiceMs);
    shot(u"calendar"_s);
    // The calendar is popped so the focus stages start from the list.
    backToList();
    QTRY_VERIFY_WITH_TIMEOUT(shownOfType("TodoCalendarPage"_L1).isEmpty(), kServiceMs);
}

void TestWalk::focusBreaksDownAndClaimsReward()
{
    QObject* done = objectProperty(listController(), "doneModel");
    QVERIFY(done);
    const int doneBefore = done->property("count").toInt();
    QQuickItem* call = revealRow(kCall);
    QVERIFY(call);
    // The focus button is looked for inside this row only.
    const QList<QQuickItem*> buttons = shownOfType("FocusButton"_L1, call);
    QVERIFY(!buttons.isEmpty());
    click(buttons.first());

    QTRY_VERIFY_WITH_TIMEOUT(focusPage() != nullptr, 30000);
    awaitPageInPlace(focusPage());
    // QPointer because the controller dies with the page, which the end of this stage checks.
    const QPointer<QObject> focus = childOfClass(focusPage(), "tandrel::FocusController"_L1);
    QVERIFY(focus);
    QTRY_VERIFY_WITH_TIMEOUT(focus->property("hasCurrentStep").toBool(), kServiceMs);
    const int total = focus->property("stepTotal").toInt();
    QVERIFY2(total >= 2, "the AI gave steps to strike");
    QCOMPARE(focus->property("stepsDone").toInt(), 0);
    shot(u"focus-started"_s);

    // By button and by keys in turn, each once the strike before it has played out.
    for (int strike = 0; strike < total; ++strike) {
        QTRY_VERIFY_WITH_TIMEOUT(!focus->property("attackLocked").toBool(), kServiceMs);
        if (strike % 2 == 0)
            clickText(u"完成这一步"_s);
        else
            QTest::keyClick(m_app->window(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(focus->property("stepsDone").toInt(), strike + 1, kServiceMs);
        if (strike == 0)
            shot(u"focus-first-strike"_s);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!focus->property("hasCurrentStep").toBool(), kServiceMs);
    // The claim is taken only once the last monster has finished falling.
    QTRY_VERIFY_WITH_TIMEOUT(!focus->property("attackLocked").toBool(), kServiceMs);
    // After the last step, the victory action offers the reward.
    QCOMPARE(focus->property("victoryAction").toString(), u"领取奖励"_s);
    shot(u"focus-victory"_s);

    clickText(u"领取奖励"_s);
    // Once the service has taken the completion, the screen shows the award and closes itself.
    QTRY_VERIFY_WITH_TIMEOUT(focusPage() == nullptr, kServiceMs);
    // Either the controller is gone with its page, or it reports the task completed.
    QVERIFY(focus.isNull() || focus->property("taskCompleted").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(row(kCall) == nullptr, kServiceMs);
    QTRY_COMPARE_WITH_TIMEOUT(done->property("count").toInt(), doneBefore + 1, kServiceMs);
    shot(u"focus-reward-claimed"_s);
}

void TestWalk::focusResumesPersistedSession()
{
    // The postponed task: its focus button works from "later" too.
    QQuickItem* desk = revealRow(kDesk);
    QVERIFY(desk);
    // value(0) gives null when no button is found, which `click` then fails on.
    click(shownOfType("FocusButton"_L1, desk).value(0));
    QTRY_VERIFY_WITH_TIMEOUT(focusPage() != nullptr, 30000);
    awaitPageInPlace(focusPage());
    QObject* focus = childOfClass(focusPage(), "tandrel::FocusController"_L1);
    QVERIFY(focus);
    QTRY_VERIFY_WITH_TIMEOUT(focus->property("hasCurrentStep").toBool(), kServiceMs);

    QList<QQuickItem*> timerButtons;
    for (QQuickItem* item : descendants(focusPage())) {
        // The timer toggle is found by its tooltip.
        if (item->property("tooltip").toString() == u"显示计时"_s && shown(item))
            timerButtons.append(item);
    }
    QVERIFY(!timerButtons.isEmpty());
    click(timerButtons.first());
    QTRY_VERIFY_WITH_TIMEOUT(focus->property("showTimer").toBool(), kServiceMs);
    const QObject* session = objectProperty(focus, "session");
    QVERIFY(session);
    // At least 2 s are recorded so there is elapsed time to compare after resuming.
    QTRY_VERIFY_WITH_TIMEOUT(seconds(session->property("totalText").toString()) >= 2, kServiceMs);
    shot(u"focus-timing"_s);

    // Escape asks, like the back button.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(shownNamed(u"confirmButton"_s) != nullptr, kServiceMs);
    // Read while the confirm dialog is up, just before leaving.
    const qint64 leftAt = seconds(session->property("totalText").toString());
    shot(u"focus-leave-confirm"_s);
    click(shownNamed(u"confirmButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(focusPage() == nullptr, kServiceMs);
    shot(u"focus-left"_s);
    // Stays away for 1.2 s before reopening.
    QTest::qWait(1200);

    click(shownOfType("FocusButton"_L1, revealRow(kDesk)).value(0));
    QTRY_VERIFY_WITH_TIMEOUT(focusPage() != nullptr, 30000);
    awaitPageInPlace(focusPage());
    focus = childOfClass(focusPage(), "tandrel::FocusController"_L1);
    QVERIFY(focus);
    QTRY_VERIFY_WITH_TIMEOUT(objectProperty(focus, "session") != nullptr, kServiceMs);
    session = objectProperty(focus, "session");
    // The reopened page must take up the stored session, so its clock continues from leftAt.
    const qint64 resumedAt = seconds(session->property("totalText").toString());
    // The same session: the time spent away is not counted, the time before it is kept.
    QVERIFY2(resumedAt >= leftAt && resumedAt <= leftAt + 1,
             qPrintable(u"left at %1 s, back at %2 s"_s.arg(leftAt).arg(resumedAt)));
    // The resumed clock must keep running.
    QTRY_VERIFY_WITH_TIMEOUT(seconds(session->property("totalText").toString()) > resumedAt, kServiceMs);
    shot(u"focus-resumed"_s);
}

// Creates the application object that initTestCase reaches through qGuiApp, then runs the stages.
QTEST_MAIN(TestWalk)
#include "tst_walk.moc"
