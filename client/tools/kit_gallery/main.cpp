// The kit gallery: shows one scene of the interface kit (a set of components, a dialog, a snack, ...) in a
// window, optionally writes a picture of it and quits. `tandrel-kit-gallery --help` lists the options.
#include "app/theme/app_theme.h"
#include "core/windows_font.h"
#include "shared/widgets/neo_motion.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)

int main(int argc, char* argv[])
{
    // The application must exist before the parser processes its arguments.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tandrel-kit-gallery"));
    // Every QLocale made afterwards defaults to Chinese (China), whatever the system locale is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QCommandLineParser options;
    options.addHelpOption();
    // Without --scene the "overview" scene is shown; without --delay the picture waits 1500 ms.
    const QCommandLineOption scene(QStringLiteral("scene"), QStringLiteral("Scene to show (see Gallery.qml)."),
                                   QStringLiteral("name"), QStringLiteral("overview"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Write a PNG of the window."),
                                        QStringLiteral("file"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Milliseconds before the picture."),
                                   QStringLiteral("ms"), QStringLiteral("1500"));
    const QCommandLineOption reduceMotion(QStringLiteral("reduce-motion"), QStringLiteral("Reduce motion."));
    options.addOptions({scene, screenshot, delay, reduceMotion});
    // Prints help or an error and exits on --help or an unknown option.
    options.process(app);

    // An empty font name is passed when loadWindowsFont yields nothing.
    tandrel::buildAppTheme(tandrel::loadWindowsFont().value_or(QString()));
    // Set before the engine loads, so the first scene already uses the chosen durations.
    tandrel::NeoMotion::instance()->setReduced(options.isSet(reduceMotion));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Hands "scene" to the root object as it is created, before its bindings first run.
    engine.setInitialProperties({{QStringLiteral("scene"), options.value(scene)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tandrel/KitGallery/Gallery.qml")));
    // A QML load failure leaves no root objects; the program then exits with status 1.
    if (engine.rootObjects().isEmpty())
        return 1;

    if (options.isSet(screenshot)) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        const QString path = options.value(screenshot);
        // A non-numeric --delay makes toInt return 0, so the picture is taken at once. The exit
        // status is 0 only when the PNG was written.
        QTimer::singleShot(options.value(delay).toInt(), window, [window, path] {
            QCoreApplication::exit(window->grabWindow().save(path) ? 0 : 1);
        });
    }
    return QGuiApplication::exec();
}
