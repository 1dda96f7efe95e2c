/*
 * Opens dialogs, sheets and confirmations on the NeoHost found from a context object, and lets
 * coroutines wait for their answers. Each show function opens a route through the host and awaits
 * the completer that the route returns. With no host, the route is null and the awaited result is
 * an empty QVariant at once. neoConfirmLayout decides button variants and focus;
 * neoConfirmProperties passes them to the host's confirm content.
 */
#include "shared/widgets/neo_dialogs.h"

#include "shared/widgets/neo_host.h"
#include "shared/widgets/neo_motion.h"
#include "shared/widgets/neo_points.h"

namespace tandrel {

namespace {

NeoRoute::Options routeOptions(bool barrierDismissible)
{
    // The second option is always false here; the reduced-motion flag is read when the route
    // opens.
    return {barrierDismissible, false, NeoMotion::instance()->reduced()};
}

QCoro::Task<QVariant> awaitRoute(NeoRoute* route)
{
    // Without a host, callers get an empty QVariant at once, the same value a confirm treats as
    // "no".
    if (route == nullptr)
        co_return QVariant();
    // The copy shares the completer's state, so the result stays reachable while this coroutine is
    // suspended.
    const NeoCompleter<QVariant> result = route->result();
    co_return co_await result;
}

} // namespace

NeoConfirmLayout neoConfirmLayout(bool destructive, bool emphasizeCancel)
{
    // Focus goes to Cancel when the action is destructive or Cancel is emphasized. With neither,
    // the layout is Ghost/Primary; with emphasizeCancel alone it is Primary/Secondary; with
    // destructive, Confirm is Danger whichever variant Cancel has.
    NeoConfirmLayout layout{NeoButtonVariant::Ghost, NeoButtonVariant::Primary, destructive || emphasizeCancel};
    if (emphasizeCancel)
        layout.cancelVariant = NeoButtonVariant::Primary;
    if (destructive)
        layout.confirmVariant = NeoButtonVariant::Danger;
    else if (emphasizeCancel)
        layout.confirmVariant = NeoButtonVariant::Secondary;
    return layout;
}

NeoRoute* neoDialogRoute(QObject* context, QQmlComponent* builder, bool barrierDismissible,
                         const QVariantMap& properties)
{
    NeoHost* host = NeoHost::of(context);
    // NeoHost::of may find no host; the null route then stands for "nothing opened".
    return host ? host->openRoute(NeoHost::Frame::Dialog, builder, properties, routeOptions(barrierDismissible))
                : nullptr;
}

QCoro::Task<QVariant> showNeoDialog(QObject* context, QQmlComponent* builder, QVariantMap properties)
{
    // Dialogs opened this way can always be dismissed from the barrier.
    return awaitRoute(neoDialogRoute(context, builder, true, properties));
}

QCoro::Task<QVariant> showNeoSheet(QObject* context, QQmlComponent* builder, QVariantMap properties)
{
    NeoHost* host = NeoHost::of(context);
    return awaitRoute(host ? host->openRoute(NeoHost::Frame::Sheet, builder, properties, routeOptions(true))
                           : nullptr);
}

QVariantMap neoConfirmProperties(const QString& title, const QString& message, const QString& confirmLabel,
                                 const NeoConfirmOptions& options)
{
    const NeoConfirmLayout layout = neoConfirmLayout(options.destructive, options.emphasizeCancel);
    // Variants go in as plain ints so QML can compare them with NeoButtonVariant values.
    return {{QStringLiteral("title"), title},
            {QStringLiteral("message"), message},
            {QStringLiteral("confirmLabel"), confirmLabel},
            {QStringLiteral("cancelLabel"), options.cancelLabel},
            {QStringLiteral("cancelVariant"), static_cast<int>(layout.cancelVariant)},
            {QStringLiteral("confirmVariant"), static_cast<int>(layout.confirmVariant)},
            {QStringLiteral("focusCancel"), layout.focusCancel}};
}

NeoRoute* neoConfirmRoute(QObject* context, const QString& title, const QString& message,
                          const QString& confirmLabel, const NeoConfirmOptions& options)
{
    NeoHost* host = NeoHost::of(context);
    // The confirm dialog's content component comes from the host itself, not from the caller.
    return host ? neoDialogRoute(context, host->confirmContent(), true,
                                 neoConfirmProperties(title, message, confirmLabel, options))
                : nullptr;
}

QCoro::Task<bool> showNeoConfirm(QObject* context, QString title, QString message, QString confirmLabel,
                                 NeoConfirmOptions options)
{
    const QVariant answer = co_await awaitRoute(neoConfirmRoute(context, title, message, confirmLabel, options));
    // Only an actual bool true confirms; dismissal, an empty result or a value of any other type
    // all give false.
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

bool neoAnnounce(QObject* context, const QString& text)
{
    NeoHost* host = NeoHost::of(context);
    if (!host)
        return false;
    host->announce(text);
    return true;
}

void showPointAnimation(QObject* context, qint64 previous, qint64 current)
{
    // The host is looked up only when the change earned displayable points; otherwise nothing is
    // shown.
    const int points = earnedDisplayPoints(previous, current);
    NeoHost* host = points > 0 ? NeoHost::of(context) : nullptr;
    if (host)
        host->showPoints(points);
}

} // namespace tandrel
