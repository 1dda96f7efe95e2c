#pragma once

#include "shared/widgets/neo_route.h"
#include "shared/widgets/neo_snacks.h"

#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

namespace tandrel {

// The QML door to dialogs, sheets, snack messages, undo, the points animation and announcements. Every call
// takes `context`: an item of the calling screen (usually its root). Callbacks receive the result once; a call
// whose context is not on screen shows nothing and answers as dismissed.
//
//   NeoUi.confirm(root, "删除任务？", "删除后可以在 5 秒内撤销", "删除", { destructive: true },
//                 ok => { if (ok) controller.remove() })
//   NeoUi.dialog(root, announcementDialog, { announcement: item }, value => ...)
//   NeoUi.snack(root, "完成失败", "请检查网络后重试", { isError: true })
//   NeoUi.close(root, value)    // from inside a dialog's or sheet's content
class NeoUi : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Options: cancelLabel (default "取消"), destructive, emphasizeCancel. `onDone(bool)`.
    Q_INVOKABLE tandrel::NeoRoute* confirm(QObject* context, const QString& title, const QString& message,
                                           const QString& confirmLabel, const QVariantMap& options = {},
                                           const QJSValue& onDone = QJSValue());
    // A dismissible dialog built from `builder` with `properties`. `onDone(value)`, undefined when dismissed.
    Q_INVOKABLE tandrel::NeoRoute* dialog(QObject* context, QQmlComponent* builder,
                                          const QVariantMap& properties = {}, const QJSValue& onDone = QJSValue());
    // A bottom sheet (usually a NeoSheet) built from `builder` with `properties`. `onDone(value)`.
    Q_INVOKABLE tandrel::NeoRoute* sheet(QObject* context, QQmlComponent* builder,
                                         const QVariantMap& properties = {}, const QJSValue& onDone = QJSValue());
    // Options: isError, isSuccess. Null when the context is not on screen.
    Q_INVOKABLE tandrel::NeoSnackController* snack(QObject* context, const QString& title, const QString& message,
                                                   const QVariantMap& options = {});
    // The undo protocol: `commit()` runs unless the user presses "撤销", in which case `restore()` runs.
    Q_INVOKABLE void undo(QObject* context, const QString& message, const QJSValue& commit,
                          const QJSValue& restore);
    // The floating "+n 积分" for a balance change given in hundredths.
    Q_INVOKABLE void points(QObject* context, double previous, double current);
    Q_INVOKABLE static int earnedDisplayPoints(double previous, double current);
    // Reads `text` out to assistive technology; false when the context is not on screen.
    Q_INVOKABLE bool announce(QObject* context, const QString& text);
    // Keeps snack messages of the context's window `lift` above the bottom edge (0 when the chrome leaves).
    Q_INVOKABLE void setSnackLift(QObject* context, qreal lift);
    // Closes the dialog or sheet that holds `item` with `value`.
    Q_INVOKABLE void close(QObject* item, const QVariant& value = QVariant());
    // Asks the dialog or sheet that holds `item` to close without a value; false when it refuses.
    Q_INVOKABLE bool dismiss(QObject* item);
    // The StackView that shows `item` on one of its pages, or null.
    Q_INVOKABLE static QQuickItem* stackOf(QObject* item);

private:
    void callBack(const QJSValue& callback, const QJSValueList& arguments);
    NeoRoute* withCallback(NeoRoute* route, const QJSValue& onDone);
};

} // namespace tandrel
