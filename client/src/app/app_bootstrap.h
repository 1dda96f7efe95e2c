#pragma once

#include "app/app_state.h"
#include "app/my_app.h"
#include "core/app_config.h"
#include "core/secret_store.h"
#include "core/state/container.h"
#include "core/storage.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>
#include <optional>

namespace tandrel {

// Names, version, theme, locale and the toolkit's Chinese texts of the application object: the part of
// start-up that comes before the command line is read.
void prepareApplication(QGuiApplication& app, const QString& version);

// The running application from the local store to the window: the state container and its start-up
// overrides, the QML door, the lifecycle hooks, the sounds and the main screen. The program and the
// scripted walks start it the same way.
class AppBootstrap {
public:
    // Null (with the reason logged) when the local store cannot be opened or the main screen does not load.
    static std::unique_ptr<AppBootstrap> start(const AppConfig& config, const QString& dataFolder);

    AppBootstrap(const AppBootstrap&) = delete;
    AppBootstrap& operator=(const AppBootstrap&) = delete;
    ~AppBootstrap();

    QQuickWindow* window() const { return m_window; }
    state::Container& container() { return m_container; }

    // Staged edits still travelling when the window closed get a few seconds to reach the service.
    void awaitPendingEdits();

private:
    AppBootstrap(std::unique_ptr<QQmlApplicationEngine> engine, std::shared_ptr<PreferenceStore> store,
                 std::shared_ptr<TokenStore> tokens, const AppConfig& config, const QString& fontFamily);
    bool load();

    state::Container m_container;
    AppState m_appState;
    std::optional<QCoro::Task<void>> m_lastFlush;
    MyApp m_root;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

} // namespace tandrel
