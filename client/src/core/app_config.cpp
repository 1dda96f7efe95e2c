/*
 * Builds AppConfig from compile-time macros, then overrides a copy at run time: the three
 * environment variables first, then the three command-line options.
 */
#include "core/app_config.h"

#include <QCommandLineParser>

namespace tandrel {

AppConfig AppConfig::fromBuild()
{
    return AppConfig{QStringLiteral(TANDREL_SERVICE_URL), QStringLiteral(TANDREL_VERSION_URL),
                     QStringLiteral(TANDREL_DOWNLOAD_URL)};
}

AppConfig AppConfig::overriddenBy(const QStringList& arguments) const
{
    AppConfig config = *this;
    const auto fromEnvironment = [](const char* name, QString& target) {
        const QString value = qEnvironmentVariable(name);
        // An empty variable counts as unset, so TANDREL_SERVICE_URL= keeps the build value.
        if (!value.isEmpty())
            target = value;
    };
    fromEnvironment("TANDREL_SERVICE_URL", config.serviceUrl);
    fromEnvironment("TANDREL_VERSION_URL", config.versionUrl);
    fromEnvironment("TANDREL_DOWNLOAD_URL", config.downloadUrl);

    QCommandLineParser parser;
    // Each option takes one value, so both --service-url=x and --service-url x are accepted.
    const QCommandLineOption service(QStringLiteral("service-url"), QString(), QStringLiteral("url"));
    const QCommandLineOption version(QStringLiteral("version-url"), QString(), QStringLiteral("url"));
    const QCommandLineOption download(QStringLiteral("download-url"), QString(), QStringLiteral("url"));
    // parse treats the first entry as the program name, so `arguments` must start with it, as
    // QCoreApplication::arguments() does.
    parser.addOptions({service, version, download});
    // Other options belong to the program; unknown ones are not this parser's business.
    parser.parse(arguments);
    // Given more than once, value() returns the last occurrence.
    if (parser.isSet(service))
        config.serviceUrl = parser.value(service);
    if (parser.isSet(version))
        config.versionUrl = parser.value(version);
    if (parser.isSet(download))
        config.downloadUrl = parser.value(download);
    return config;
}

} // namespace tandrel
