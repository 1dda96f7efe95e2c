// The QML plugin of Tandrel.Widgets: besides the module's types it gives each engine the kit's image provider
// (icons in any colour, markdown tag chips).
#include "shared/widgets/neo_images.h"

#include <QQmlEngineExtensionPlugin>

extern void qml_register_types_Tandrel_Widgets();
Q_GHS_KEEP_REFERENCE(qml_register_types_Tandrel_Widgets)

class Tandrel_WidgetsPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit Tandrel_WidgetsPlugin(QObject* parent = nullptr) : QQmlEngineExtensionPlugin(parent)
    {
        volatile auto registration = &qml_register_types_Tandrel_Widgets;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine* engine, const char*) override { tandrel::NeoImageProvider::installOn(engine); }
};

#include "neo_widgets_plugin.moc"
