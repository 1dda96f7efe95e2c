#include "core/windows_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFont, "tandrel.font")

namespace tandrel {

std::optional<QString> loadWindowsFont(const QString& assetPath)
{
    QFile file(assetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcFont).noquote() << "Failed to load " + assetPath + ": " + file.errorString();
        return std::nullopt;
    }
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCDebug(lcFont).noquote() << "Failed to load " + assetPath + ": " + QStringLiteral("not a usable font file");
        return std::nullopt;
    }
    // The font keeps its own family name inside the file; the substitution makes our fixed name reach it.
    QFont::insertSubstitution(QString::fromLatin1(customFontFamily), families.first());
    return QString::fromLatin1(customFontFamily);
}

} // namespace tandrel
