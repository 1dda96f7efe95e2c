#pragma once

#include <QString>
#include <QStringList>

namespace tandrel {

// Addresses of the outside world: build settings, overridable at run time by a command-line option
// (--service-url, --version-url, --download-url) or the environment (TANDREL_SERVICE_URL, ...).
struct AppConfig {
    QString serviceUrl;
    QString versionUrl;
    QString downloadUrl;

    // The addresses this program was built with.
    static AppConfig fromBuild();
    // Applies the environment first, then the options, so an option wins.
    AppConfig overriddenBy(const QStringList& arguments) const;
};

} // namespace tandrel
