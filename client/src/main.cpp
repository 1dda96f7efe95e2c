#include "app/app_state.h"
#include "app/my_app.h"
#include "app/theme/app_theme.h"
#include "core/app_config.h"
#include "core/core_providers.h"
#include "core/secret_store.h"
#include "core/services/sound_service.h"
#include "core/state/container.h"
#include "core/state/screen_container.h"
#include "core/storage.h"
#include "core/windows_font.h"
#include "features/todos/application/todos_notifier.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QCoroTask>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Tandrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_FocusPlugin)

Q_LOGGING_CATEGORY(lcMain, "tandrel.main")

namespace {

// The toolkit's own texts of its standard controls, in Chinese.
void installToolkitTranslations(QGuiApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

// Writes a picture of the window once it has settled, then quits (used by scripts/screenshot).
void scheduleScreenshot(QQuickWindow* window, const QString& path, int delayMs)
{
    QTimer::singleShot(delayMs, window, [window, path] {
        const bool saved = window->grabWindow().save(path);
        if (!saved)
            qCWarning(lcMain) << "Could not write the screenshot" << path;
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

// Says "first frame" on the standard output once the window has presented its first frame, then quits
// (used by the start-up benchmark).
void reportFirstFrame(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::fputs("first frame\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}

// Staged edits still travelling when the window closed get a few seconds to reach the service.
void awaitPendingEdits(std::optional<QCoro::Task<void>>& flush)
{
    if (!flush || flush->isReady())
        return;
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    flush->then([&loop] { loop.quit(); }, [&loop](const std::exception&) { loop.quit(); });
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace tandrel;

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tandrel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));
    buildAppTheme(QString::fromLatin1(customFontFamily));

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
                                        QStringLiteral("Say \"first frame\" once the window is on screen, then exit."));
    options.addOptions({selfTest, screenshot, screenshotDelay, firstFrame, serviceUrl, versionUrl, downloadUrl});
    options.process(app);

    // Time zones come from the operating system's database through QTimeZone; nothing to load here.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installToolkitTranslations(app);

    const std::optional<QString> fontFamily = loadWindowsFont();

    std::shared_ptr<PreferenceStore> store = PreferenceStore::open(PreferenceStore::defaultFolder());
    if (!store) {
        qCCritical(lcMain) << "The local preference store cannot be opened in" << PreferenceStore::defaultFolder();
        return 1;
    }

    // The credential store answers asynchronously; the token is read once here so that holders can build
    // synchronously from it.
    std::shared_ptr<TokenStore> tokens = QCoro::waitFor(openTokenStore(store, std::make_shared<KeychainSecretBackend>()));

    const AppConfig config = AppConfig::fromBuild().overriddenBy(QCoreApplication::arguments());
    state::Container container({sharedPreferencesProvider.overrideWithValue(store),
                                tokenStoreProvider.overrideWithValue(tokens), appConfigProvider.overrideWithValue(config)});

    AppState appState(container, fontFamily.value_or(QString()));
    std::optional<QCoro::Task<void>> lastFlush;
    AppLifecycle::Hooks hooks{
        .flushPendingEdits = [&] { lastFlush = container.notifier(todosProvider)->flushPendingEdits(); },
        .refreshData = [&] { container.notifier(todosProvider)->fetchAllTodos(); },
    };
    MyApp root(container, std::move(hooks));
    // Loads the sound effects in the background; plays wait for it and a failure only costs the sounds.
    container.read(soundServiceProvider)->init();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setProperty(screenContainerProperty, QVariant::fromValue<QObject*>(&container));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tandrel/App/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        qCCritical(lcMain) << "The main screen did not load";
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    root.attach(window);

    if (options.isSet(selfTest))
        return 0;
    if (options.isSet(screenshot))
        scheduleScreenshot(window, options.value(screenshot), options.value(screenshotDelay).toInt());
    if (options.isSet(firstFrame))
        reportFirstFrame(window);
    const int code = QGuiApplication::exec();
    awaitPendingEdits(lastFlush);
    return code;
}
