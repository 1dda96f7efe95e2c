/*
 * Carries out NeoUi's QML calls by passing them to the route, host, snack, points and announcement
 * helpers, and turns their C++ results into JavaScript callbacks. A call that opens a route
 * returns it and hooks its finished signal to the callback. When no route opens, it calls the
 * callback at once with the dismissed answer (undefined, or false for confirm) and returns null.
 */
#include "shared/widgets/neo_ui.h"

#include "shared/widgets/neo_dialogs.h"
#include "shared/widgets/neo_host.h"
#include "shared/widgets/neo_motion.h"
#include "shared/widgets/neo_points.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)

namespace tandrel {

void NeoUi::callBack(const QJSValue& callback, const QJSValueList& arguments)
{
    // A non-callable value, such as the default empty QJSValue, is skipped, so every onDone is
    // optional.
    if (!callback.isCallable())
        return;
    const QJSValue outcome = callback.call(arguments);
    // A callback that throws is only logged; the error reaches neither the route nor the caller.
    if (outcome.isError())
        qCWarning(lcWidgets) << "A dialog callback failed:" << outcome.toString();
}

NeoRoute* NeoUi::withCallback(NeoRoute* route, const QJSValue& onDone)
{
    // A route's value becomes a script value through this engine. An invalid value (a dismissal)
    // or a missing engine gives undefined.
    QJSEngine* engine = qjsEngine(this);
    if (!route) {
        callBack(onDone, {QJSValue(QJSValue::UndefinedValue)});
        return nullptr;
    }
    // The connection's context is this singleton, so the callback stops being called if it is
    // destroyed first.
    connect(route, &NeoRoute::finished, this, [this, onDone, engine](const QVariant& value) {
        callBack(onDone, {value.isValid() && engine ? engine->toScriptValue(value)
                                                    : QJSValue(QJSValue::UndefinedValue)});
    });
    return route;
}

NeoRoute* NeoUi::confirm(QObject* context, const QString& title, const QString& message,
                         const QString& confirmLabel, const QVariantMap& options, const QJSValue& onDone)
{
    NeoConfirmOptions confirmOptions;
    // Without a cancelLabel entry the default label of NeoConfirmOptions stays.
    confirmOptions.cancelLabel = options.value(QStringLiteral("cancelLabel"), confirmOptions.cancelLabel).toString();
    confirmOptions.destructive = options.value(QStringLiteral("destructive")).toBool();
    confirmOptions.emphasizeCancel = options.value(QStringLiteral("emphasizeCancel")).toBool();
    NeoRoute* route = neoConfirmRoute(context, title, message, confirmLabel, confirmOptions);
    if (!route) {
        callBack(onDone, {QJSValue(false)});
        return nullptr;
    }
    connect(route, &NeoRoute::finished, this, [this, onDone](const QVariant& value) {
        // Only a boolean true counts as confirmed; a dismissal without a value, or any other type,
        // answers false.
        callBack(onDone, {QJSValue(value.typeId() == QMetaType::Bool && value.toBool())});
    });
    return route;
}

NeoRoute* NeoUi::dialog(QObject* context, QQmlComponent* builder, const QVariantMap& properties,
                        const QJSValue& onDone)
{
    return withCallback(neoDialogRoute(context, builder, true, properties), onDone);
}

NeoRoute* NeoUi::sheet(QObject* context, QQmlComponent* builder, const QVariantMap& properties,
                       const QJSValue& onDone)
{
    NeoHost* host = NeoHost::of(context);
    // The reduced-motion setting is read when the sheet opens; a context with no host opens
    // nothing.
    NeoRoute* route = host ? host->openRoute(NeoHost::Frame::Sheet, builder, properties,
                                             {true, false, NeoMotion::instance()->reduced()})
                           : nullptr;
    return withCallback(route, onDone);
}

NeoSnackController* NeoUi::snack(QObject* context, const QString& title, const QString& message,
                                 const QVariantMap& options)
{
    return showNeoSnackOn(context, title, message, options.value(QStringLiteral("isError")).toBool(),
                          options.value(QStringLiteral("isSuccess")).toBool());
}

void NeoUi::undo(QObject* context, const QString& message, const QJSValue& commit, const QJSValue& restore)
{
    // Both steps hold a QPointer, so a commit or restore that comes after NeoUi is gone is skipped
    // instead of touching a dead object.
    QPointer<NeoUi> self(this);
    auto commitStep = [self, commit]() -> QCoro::Task<> {
        if (self)
            self->callBack(commit, {});
        co_return;
    };
    auto restoreStep = [self, restore] {
        if (self)
            self->callBack(restore, {});
    };
    // The task is not awaited here; its result is dropped.
    std::ignore = runWithUndo(commitStep, message, neoSnackHostOf(context), restoreStep);
}

void NeoUi::points(QObject* context, double previous, double current)
{
    // The doubles from QML are truncated toward zero to whole hundredths.
    showPointAnimation(context, static_cast<qint64>(previous), static_cast<qint64>(current));
}

int NeoUi::earnedDisplayPoints(double previous, double current)
{
    return tandrel::earnedDisplayPoints(static_cast<qint64>(previous), static_cast<qint64>(current));
}

bool NeoUi::announce(QObject* context, const QString& text)
{
    return neoAnnounce(context, text);
}

void NeoUi::setSnackLift(QObject* context, qreal lift)
{
    if (NeoHost* host = NeoHost::of(context))
        host->setSnackLift(context, lift);
}

void NeoUi::close(QObject* item, const QVariant& value)
{
    if (NeoRoute* route = NeoRoute::enclosing(item))
        route->close(value);
}

bool NeoUi::dismiss(QObject* item)
{
    NeoRoute* route = NeoRoute::enclosing(item);
    // A missing route counts as a refusal.
    return route && route->maybeDismiss();
}

QQuickItem* NeoUi::stackOf(QObject* item)
{
    auto* node = qobject_cast<QQuickItem*>(item);
    // Only ancestors are tested, never the item itself. The first visual parent whose class
    // inherits QQuickStackView is returned; a non-item gives null at once.
    for (; node && node->parentItem(); node = node->parentItem()) {
        if (node->parentItem()->inherits("QQuickStackView"))
            return node->parentItem();
    }
    return nullptr;
}

} // namespace tandrel
