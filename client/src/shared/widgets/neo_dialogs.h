#pragma once

#include "shared/widgets/neo_button_style.h"
#include "shared/widgets/neo_route.h"

#include <QCoro/QCoroTask>
#include <QQmlComponent>
#include <QVariantMap>

namespace tandrel {

// How screens open dialogs and sheets from C++. Every function takes a context: any item of the calling screen,
// or an object owned by one (a screen's controller declared in its QML file). Without a window or an overlay
// host the dialog is not shown and the call answers as if it had been dismissed. QML screens use NeoUi.

struct NeoConfirmOptions {
    QString cancelLabel = QStringLiteral("取消");
    // The confirm button is red and focus starts on cancel.
    bool destructive = false;
    // Cancel is the filled primary button, confirm the white one, and focus starts on cancel.
    bool emphasizeCancel = false;
};

// The two buttons of a confirmation dialog.
struct NeoConfirmLayout {
    NeoButtonVariant::Variant cancelVariant;
    NeoButtonVariant::Variant confirmVariant;
    // Keyboard focus starts on cancel (else on confirm, so Enter confirms at once).
    bool focusCancel;

    bool operator==(const NeoConfirmLayout&) const = default;
};

NeoConfirmLayout neoConfirmLayout(bool destructive, bool emphasizeCancel);
// The properties of the confirmation dialog's content.
QVariantMap neoConfirmProperties(const QString& title, const QString& message, const QString& confirmLabel,
                                 const NeoConfirmOptions& options);
// The confirmation dialog itself; null when the context is not on screen.
NeoRoute* neoConfirmRoute(QObject* context, const QString& title, const QString& message,
                          const QString& confirmLabel, const NeoConfirmOptions& options);

// Opens a dialog route holding `builder` built with `properties`; null when it cannot be shown. A content closes
// its route with NeoUi.close(item, value) (or NeoRoute::enclosing(item)->close(value)).
NeoRoute* neoDialogRoute(QObject* context, QQmlComponent* builder, bool barrierDismissible,
                         const QVariantMap& properties = {});
// Shows a dismissible dialog; yields what it was closed with, an invalid QVariant when dismissed.
QCoro::Task<QVariant> showNeoDialog(QObject* context, QQmlComponent* builder, QVariantMap properties = {});
// Shows a bottom sheet (usually a NeoSheet); yields what it was closed with.
QCoro::Task<QVariant> showNeoSheet(QObject* context, QQmlComponent* builder, QVariantMap properties = {});
// Asks a yes-or-no question; true only when the confirm button was pressed.
QCoro::Task<bool> showNeoConfirm(QObject* context, QString title, QString message, QString confirmLabel,
                                 NeoConfirmOptions options = {});

// Sends `text` to assistive technology through the window that shows `context`; false when there is none.
bool neoAnnounce(QObject* context, const QString& text);

// Presents an award: the floating "+n 积分" badge for a balance change (hundredths); nothing for a change that
// earns no whole point or when the context is not on screen. A new award replaces the one on screen.
void showPointAnimation(QObject* context, qint64 previous, qint64 current);

} // namespace tandrel
