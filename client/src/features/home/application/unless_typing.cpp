/*
 * Walks from the focused item up through its parents and refuses shortcuts when any of them is an
 * editable text input or edit.
 */
#include "features/home/application/unless_typing.h"

namespace tandrel {

namespace {

bool isEditableText(const QQuickItem* item)
{
    const QMetaObject* type = item->metaObject();
    if (!type->inherits(&QQuickItem::staticMetaObject))
        return false;
    // Climbs the class chain so subclasses of the text types count too; a read-only field still
    // allows shortcuts.
    for (; type != nullptr; type = type->superClass()) {
        const QByteArrayView name(type->className());
        if (name == "QQuickTextInput" || name == "QQuickTextEdit")
            return !item->property("readOnly").toBool();
    }
    return false;
}

} // namespace

bool UnlessTyping::allows(QQuickItem* focusItem)
{
    for (const QQuickItem* item = focusItem; item != nullptr; item = item->parentItem()) {
        if (isEditableText(item))
            return false;
    }
    return true;
}

} // namespace tandrel
