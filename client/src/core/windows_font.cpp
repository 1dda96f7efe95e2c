#include "core/windows_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>

Q_LOGGING_CATEGORY(lcFont, "tandrel.font")

namespace tandrel {

namespace {

// The font's bytes. One compiled in uncompressed is used where it lies: copying its megabytes touches every page
// of it, while the font database only reads the tables it needs.
std::optional<QByteArray> fontBytes(const QString& assetPath, QString& error)
{
    const QResource resource(assetPath);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    QFile file(assetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

std::optional<QString> loadWindowsFont(const QString& assetPath)
{
    QString error;
    const std::optional<QByteArray> bytes = fontBytes(assetPath, error);
    if (!bytes) {
        qCDebug(lcFont).noquote() << "Failed to load " + assetPath + ": " + error;
        return std::nullopt;
    }
    const int id = QFontDatabase::addApplicationFontFromData(*bytes);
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
