/*
 * Starts the Qt Quick client: parses the command line, prepares the application and starts the
 * bootstrap from the build configuration overridden by the arguments, then runs the event loop.
 * Options add a self test that exits once the main screen is loaded, a timed screenshot, or a
 * first-frame report for the start-up benchmark. When the loop ends, the process waits for pending
 * edits before it returns the loop's exit code.
 */
#include "app/app_bootstrap.h"
#include "core/app_config.h"
#include "core/storage.h"
#include "features/todos/application/todos_notifier.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <memory>

// The QML modules are linked statically and must be imported here so the engine can find them.
Q_IMPORT_QML_PLUGIN(Tandrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_FocusPlugin)

Q_LOGGING_CATEGORY(lcMain, "tandrel.main")

namespace {

// Writes a picture of the window once it has settled, then quits (used by scripts/screenshot).
void scheduleScreenshot(QQuickWindow* window, const QString& path, int delayMs)
{
    // The timer is tied to the window, so it is dropped if the window goes first. The exit code is
    // 0 when the picture was written and 1 otherwise.
    QTimer::singleShot(delayMs, window, [window, path] {
        const bool saved = window->grabWindow().save(path);
        if (!saved)
            qCWarning(lcMain) << "Could not write the screenshot" << path;
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

// Says "first frame" on the standard output once the window has presented its first frame, and "tasks shown"
// once it has presented a frame drawn after the task list received its tasks, then quits (used by the start-up
// benchmark). A frame counts for the tasks when it was started after they arrived.
void reportFirstFrames(QQuickWindow* window, tandrel::state::Container& container)
{
    struct Progress {
        bool firstShown = false;
        bool tasksDrawing = false;
    };
    // Shared so that both connections see the same flags and keep them alive as long as they
    // exist.
    auto progress = std::make_shared<Progress>();
    // afterAnimating comes before a frame is drawn, so a frame marked here was started after the
    // tasks arrived. The container is taken by reference and must outlive the window's signals.
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [progress, &container] {
        if (progress->firstShown && !container.read(tandrel::todosProvider).todos.isEmpty())
            progress->tasksDrawing = true;
    });
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [progress] {
        if (!progress->firstShown) {
            progress->firstShown = true;
            // The first swap of all is reported at once, whatever the task list holds.
            std::fputs("first frame\n", stdout);
        } else if (progress->tasksDrawing) {
            std::fputs("tasks shown\n", stdout);
            QCoreApplication::exit(0);
        }
        // Flushed on every swap so that a script reading the pipe sees each line immediately.
        std::fflush(stdout);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace tandrel;

    QGuiApplication app(argc, argv);

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption selfTest(QStringLiteral("self-test"), QStringLiteral("Load the main screen and exit."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Write a PNG of the window."),
                                        QStringLiteral("file"));
    const QCommandLineOption screenshotDelay(QStringLiteral("screenshot-delay"),
                                             QStringLiteral("Milliseconds to wait before the picture."),
                                             QStringLiteral("ms"), QStringLiteral("1500"));
    const QCommandLineOption serviceUrl(QStringLiteral("service-url"), QStringLiteral("Task service address."),
                                        QStringLiteral("url"));
    const QCommandLineOption versionUrl(QStringLiteral("version-url"), QStringLiteral("Version file address."),
                                        QStringLiteral("url"));
    const QCommandLineOption downloadUrl(QStringLiteral("download-url"), QStringLiteral("Download page address."),
                                         QStringLiteral("url"));
    const QCommandLineOption firstFrame(QStringLiteral("first-frame"),
                                        QStringLiteral("Say \"first frame\" once the window is on screen and \"tasks shown\" once the task list is, then exit."));
    options.addOptions({selfTest, screenshot, screenshotDelay, firstFrame, serviceUrl, versionUrl, downloadUrl});
    // process() handles --help and unknown options itself and exits the application.
    options.process(app);
    prepareApplication(app, QStringLiteral(TANDREL_VERSION));

    // The build's settings first, then whatever the command-line arguments override.
    const AppConfig config = AppConfig::fromBuild().overriddenBy(QCoreApplication::arguments());
    const std::unique_ptr<AppBootstrap> started = AppBootstrap::start(config, PreferenceStore::defaultFolder());
    // A failed start ends the process with code 1 before any event loop runs.
    if (!started)
        return 1;
    QQuickWindow* window = started->window();

    // The self test returns once the window exists, without entering the event loop.
    if (options.isSet(selfTest))
        return 0;
    if (options.isSet(screenshot))
        scheduleScreenshot(window, options.value(screenshot), options.value(screenshotDelay).toInt());
    if (options.isSet(firstFrame))
        reportFirstFrames(window, started->container());
    const int code = QGuiApplication::exec();
    // Edits still in flight are awaited after the event loop has stopped and before the process
    // ends.
    started->awaitPendingEdits();
    return code;
}
