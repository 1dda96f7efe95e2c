// Qt Quick Test runner for the kit's components, with the application's theme and the kit's modules.
#include "app/theme/app_theme.h"
#include "shared/widgets/neo_images.h"
#include "test_bridge.h"

#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

// Links the statically built Widgets and Theme QML modules into the runner, so their QML imports
// resolve without plugin files on disk.
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    // Runs before any QML engine exists: it builds the theme with an empty font name and registers
    // TestBridge as a singleton under Tandrel.WidgetsTest 1.0; each engine calling the factory
    // owns the bridge it gets.
    void applicationAvailable()
    {
        tandrel::buildAppTheme(QString());
        qmlRegisterSingletonType<tandrel::TestBridge>("Tandrel.WidgetsTest", 1, 0, "TestBridge",
                                                      [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                          return new tandrel::TestBridge();
                                                      });
    }

    // Runs for each test engine, adding the qrc path where the modules' QML lives and installing
    // the kit's image provider.
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        tandrel::NeoImageProvider::installOn(engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_widgets_qml, Setup)

#include "tst_widgets_qml.moc"
