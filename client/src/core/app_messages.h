#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QString>

#include <memory>

namespace tandrel {

// An app-wide message, shown once as an error snack. Every show makes a new message, so the same text
// published twice is delivered twice: equality is identity.
class AppMessage {
public:
    AppMessage(QString title, QString message, bool error = true, bool success = false);

    const QString& title() const { return m_data->title; }
    const QString& message() const { return m_data->message; }
    bool isError() const { return m_data->error; }
    bool isSuccess() const { return m_data->success; }

    friend bool operator==(const AppMessage& a, const AppMessage& b) { return a.m_data == b.m_data; }

private:
    struct Data {
        QString title;
        QString message;
        bool error;
        bool success;
    };
    std::shared_ptr<const Data> m_data;
};

class AppMessageNotifier : public state::Notifier<std::optional<AppMessage>> {
public:
    std::optional<AppMessage> build(state::Ref&) override { return std::nullopt; }

    void show(const QString& title, const QString& message) { setState(AppMessage(title, message, true, false)); }
};

extern const state::NotifierProvider<AppMessageNotifier> appMessageProvider;

} // namespace tandrel
