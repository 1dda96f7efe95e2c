#pragma once

#include <QLatin1StringView>
#include <QQuickItem>
#include <QString>

namespace tandrel::testing {

// Visible items of a QML type, walking the visual tree (delegates have no QObject parent to find them by).
inline int countOf(QQuickItem* item, const char* typeName)
{
    int count = 0;
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1StringView(typeName)))
            ++count;
        count += countOf(child, typeName);
    }
    return count;
}

} // namespace tandrel::testing
