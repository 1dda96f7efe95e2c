// Scrolling the task list with 1,000 tasks: the list tab is shown in a window and scrolled a fixed step
// every frame, top to bottom and back. The time of each frame is measured from the moment the window
// starts it (after animations advanced) to the moment it is presented, so the figure is the work of one
// frame, whatever the pacing of the platform. Target: p95 under 16 ms.

#include "app/theme/app_theme.h"
#include "core/core_providers.h"
#include "core/state/container.h"
#include "core/storage.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_images.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTasks = 1000;
constexpr int kFrames = 600;
constexpr qreal kStep = 36; // pixels per frame: a fast, steady fling

QList<Todo> sampleTasks()
{
    const QStringList names{u"📝 写周报"_s, u"🏃 晨跑三公里"_s, u"整理书桌"_s, u"📚 读完第三章"_s, u"给妈妈打电话"_s};
    QList<Todo> todos;
    for (int i = 0; i < kTasks; ++i) {
        QList<Subtask> steps;
        for (int s = 0; s < 3; ++s)
            steps.append(Subtask({.id = i * 10 + s, .content = u"第%1步"_s.arg(s + 1), .isComplete = s == 0}));
        todos.append(Todo({.name = u"%1 %2"_s.arg(names[i % names.size()]).arg(i), .id = i + 1, .content = u""_s,
            .level = i % 6, .subtasks = steps, .createTime = QDateTime::currentDateTimeUtc(), .status = 0,
            .index = kTasks - i, .color = u"4294933099"_s, .isDaily = i % 7 == 0}));
    }
    return todos;
}

// The flickable that holds the rows: the one with the most to scroll.
QQuickItem* scrollingArea(QQuickItem* root)
{
    QQuickItem* best = nullptr;
    qreal most = 0;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        const qreal extra = item->property("contentHeight").toReal() - item->height();
        if (item->inherits("QQuickFlickable") && extra > most) {
            most = extra;
            best = item;
        }
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(root);
    return best;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic"); // every frame on this thread, so start and end are seen in order
    QGuiApplication app(argc, argv);
    buildAppTheme(QString());

    QTemporaryDir folder;
    state::Container container({sharedPreferencesProvider.overrideWithValue(PreferenceStore::open(folder.path()))});
    container.notifier(todosProvider)->replaceAll(sampleTasks());

    QQuickView view;
    view.engine()->addImportPath(u"qrc:/qt/qml"_s);
    view.engine()->setProperty("tandrelContainer", QVariant::fromValue<QObject*>(&container));
    NeoImageProvider::installOn(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(420, 820);
    view.setSource(QUrl(u"qrc:/qt/qml/Tandrel/Todos/HomeTodoTab.qml"_s));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the task list did not load\n");
        return 2;
    }
    view.show();

    QQuickItem* list = nullptr;
    std::vector<double> frames;
    QElapsedTimer frame;
    bool down = true;
    QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [&] {
        if (!list)
            return;
        const qreal bottom = list->property("contentHeight").toReal() - list->height();
        qreal y = list->property("contentY").toReal() + (down ? kStep : -kStep);
        if (y >= bottom || y <= 0) {
            down = !down;
            y = std::clamp(y, 0.0, bottom);
        }
        list->setProperty("contentY", y);
        frame.start();
    });
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (list && frame.isValid()) {
            frames.push_back(static_cast<double>(frame.nsecsElapsed()) / 1e6);
            frame.invalidate();
            if (frames.size() == kFrames) {
                QGuiApplication::quit();
                return;
            }
        }
        view.update();
    });
    // The first frames build the screen; scrolling starts once it has settled.
    QTimer::singleShot(1500, &view, [&] {
        list = scrollingArea(view.rootObject());
        if (!list) {
            std::fprintf(stderr, "no scrolling list found\n");
            QGuiApplication::exit(2);
            return;
        }
        view.update();
    });
    const int code = QGuiApplication::exec();
    if (code != 0)
        return code;

    const double p50 = percentile(frames, 0.50);
    const double p95 = percentile(frames, 0.95);
    const double worst = *std::max_element(frames.begin(), frames.end());
    std::printf("list scroll: %d tasks, %zu frames, %.0f px per frame, graphics api %d\n", kTasks, frames.size(),
        kStep, static_cast<int>(QQuickWindow::graphicsApi()));
    std::printf("frame time: p50 %.2f ms, p95 %.2f ms (target < 16 ms), worst %.2f ms\n", p50, p95, worst);
    std::printf("%s\n", p95 < 16.0 ? "target met" : "target missed");
    return p95 < 16.0 ? 0 : 1;
}
