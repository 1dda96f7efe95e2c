#include "app/theme/app_theme.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>

namespace tandrel {

void buildAppTheme(const QString& fontFamily)
{
    QQuickStyle::setStyle(QString::fromLatin1(appStyleName));
    QFont font = QGuiApplication::font();
    QStringList families;
    if (!fontFamily.isEmpty())
        families.append(fontFamily);
    families.append({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Segoe UI")});
    // The platform's own default stays last, so that text still renders where none of these exist.
    families.append(font.families().isEmpty() ? font.family() : font.families().constFirst());
    font.setFamilies(families);
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
}

} // namespace tandrel
