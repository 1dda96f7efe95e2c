#include "app/app_bootstrap.h"

#include "app/theme/app_theme.h"
#include "core/core_providers.h"
#include "core/detach.h"
#include "core/services/sound_service.h"
#include "core/state/screen_container.h"
#include "core/windows_font.h"
#include "features/todos/application/todos_notifier.h"

#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QTimer>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcStartup, "tandrel.main")

namespace {

const QUrl mainScreen(QStringLiteral("qrc:/qt/qml/Tandrel/App/qml/Main.qml"));
constexpr int kSoundDelayMs = 1000;

} // namespace

namespace tandrel {

void prepareApplication(QGuiApplication& app, const QString& version)
{
    QGuiApplication::setApplicationName(QStringLiteral("Tandrel"));
    QGuiApplication::setApplicationVersion(version);
    buildAppTheme(QString::fromLatin1(customFontFamily));

    // Time zones come from the operating system's database through QTimeZone; nothing to load here.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The toolkit's own texts of its standard controls, in Chinese.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

std::unique_ptr<AppBootstrap> AppBootstrap::start(const AppConfig& config, const QString& dataFolder)
{
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The main screen's types load on the engine's loader thread while the stores open here; loading the
    // screen afterwards finds them ready.
    const QQmlComponent preload(engine.get(), mainScreen, QQmlComponent::Asynchronous);

    const std::optional<QString> fontFamily = loadWindowsFont();

    std::shared_ptr<PreferenceStore> store = PreferenceStore::open(dataFolder);
    if (!store) {
        qCCritical(lcStartup) << "The local preference store cannot be opened in" << dataFolder;
        return nullptr;
    }
    // The credential store answers asynchronously; the token is read once here so that holders can build
    // synchronously from it.
    std::shared_ptr<TokenStore> tokens = QCoro::waitFor(openTokenStore(store, std::make_shared<KeychainSecretBackend>()));

    std::unique_ptr<AppBootstrap> started(new AppBootstrap(
        std::move(engine), std::move(store), std::move(tokens), config, fontFamily.value_or(QString())));
    if (!started->load())
        return nullptr;
    return started;
}

AppBootstrap::AppBootstrap(std::unique_ptr<QQmlApplicationEngine> engine, std::shared_ptr<PreferenceStore> store,
                           std::shared_ptr<TokenStore> tokens, const AppConfig& config, const QString& fontFamily)
    : m_container({sharedPreferencesProvider.overrideWithValue(std::move(store)),
                   tokenStoreProvider.overrideWithValue(std::move(tokens)), appConfigProvider.overrideWithValue(config)}),
      m_appState(m_container, fontFamily),
      m_root(m_container, AppLifecycle::Hooks{
                              .flushPendingEdits = [this] { m_lastFlush = m_container.notifier(todosProvider)->flushPendingEdits(); },
                              .refreshData = [this] { m_container.notifier(todosProvider)->fetchAllTodos(); },
                          }),
      m_engine(std::move(engine))
{
}

AppBootstrap::~AppBootstrap()
{
    // Dialogs and sheets still open go with the screens and answer as dismissed; whoever awaited them resumes
    // from the event loop, so they finish here while the state they read is still there.
    m_engine.reset();
    QCoreApplication::sendPostedEvents();
}

bool AppBootstrap::load()
{
    m_engine->setProperty(screenContainerProperty, QVariant::fromValue<QObject*>(&m_container));
    m_engine->load(mainScreen);
    if (m_engine->rootObjects().isEmpty()) {
        qCCritical(lcStartup) << "The main screen did not load";
        return false;
    }
    m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    m_root.attach(m_window);
    // The sound effects load a moment after the first frame, once the cached tasks are on screen: making the
    // players starts the audio framework, which holds the window's thread for a while. Plays wait for it; a
    // failure only costs the sounds.
    QObject::connect(
        m_window, &QQuickWindow::frameSwapped, m_window,
        [this] {
            QTimer::singleShot(kSoundDelayMs, m_window, [this] { detach(m_container.read(soundServiceProvider)->init()); });
        },
        Qt::SingleShotConnection);
    return true;
}

void AppBootstrap::awaitPendingEdits()
{
    if (!m_lastFlush || m_lastFlush->isReady())
        return;
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    m_lastFlush->then([&loop] { loop.quit(); }, [&loop](const std::exception&) { loop.quit(); });
    loop.exec();
}

} // namespace tandrel
