// Qt Quick Test runner for the home screen, over a container wired to a fake task service.
#include "app/theme/app_theme.h"
#include "core/state/screen_container.h"

#include "logic_harness.h"

#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tandrel_HomePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_FocusPlugin)

class Setup : public QObject {
    Q_OBJECT

    std::unique_ptr<tandrel::testing::LogicHarness> m_harness;

public slots:
    void applicationAvailable() { tandrel::buildAppTheme(QString()); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_harness = std::make_unique<tandrel::testing::LogicHarness>();
        engine->setProperty(tandrel::screenContainerProperty,
                            QVariant::fromValue<QObject*>(m_harness->container.get()));
    }

    // A sheet still open when a test's window went answered as dismissed, and whoever awaited it resumes from
    // the event loop: let it finish while the state it reads is still there.
    void cleanupTestCase() { QCoreApplication::sendPostedEvents(); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_home_qml, Setup)

#include "tst_home_qml.moc"
