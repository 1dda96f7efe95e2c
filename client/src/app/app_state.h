#pragma once

#include "core/state/container.h"

#include <QObject>
#include <QQmlEngine>

namespace tandrel {

// The one door from QML to the state holders: typed properties over the container's holders.
// Created by start-up (C++ ownership) and handed to the QML engine as a singleton.
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Family of the screen font, or empty when it could not be loaded.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // True when animations are to be skipped, shortened or replaced by a short fade.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    // Selected tab of the home screen.
    Q_PROPERTY(int homeTabIndex READ homeTabIndex WRITE setHomeTabIndex NOTIFY homeTabIndexChanged)

public:
    AppState(state::Container& container, QString fontFamily, QObject* parent = nullptr);
    ~AppState() override;

    static AppState* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    static AppState* instance();

    state::Container& container() const { return m_container; }

    QString fontFamily() const { return m_fontFamily; }
    bool reduceMotion() const { return m_reduceMotion; }
    int homeTabIndex() const;
    void setHomeTabIndex(int index);

signals:
    void reduceMotionChanged();
    void homeTabIndexChanged();

private:
    state::Container& m_container;
    QString m_fontFamily;
    bool m_reduceMotion = false;
    state::Subscription m_homeTabIndex;
    state::Subscription m_settings;
};

} // namespace tandrel
