#pragma once

#include <QLoggingCategory>
#include <QStringList>

namespace tandrel::testing {

// Collects the debug lines of the application's `tandrel.*` categories while it lives, whatever the
// logging rules of the environment say, and passes every other message on.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every captured line, oldest first.
    const QStringList& lines() const { return m_lines; }
    // The captured lines that start with `prefix`.
    QStringList linesStartingWith(const QString& prefix) const;
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void filter(QLoggingCategory* category);

    QStringList m_lines;
    QtMessageHandler m_previousHandler = nullptr;
    QLoggingCategory::CategoryFilter m_previousFilter = nullptr;
};

} // namespace tandrel::testing
