/*
 * Routes Qt messages through the one active LogCapture, reached via a file-level pointer. Messages
 * from categories named "tandrel.*" are stored; all others go to the handler that was installed
 * before. The category filter runs the previous filter first and then forces debug output on for
 * those categories, so environment logging rules cannot hide them.
 */
#include "log_capture.h"

namespace tandrel::testing {

namespace {

LogCapture* g_active = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

bool isOurs(const char* category)
{
    // Exactly the eight bytes "tandrel." must match, so "tandrel" alone or "tandrelx" does not
    // count.
    return category != nullptr && qstrncmp(category, "tandrel.", 8) == 0;
}

} // namespace

LogCapture::LogCapture()
{
    // handle and filter are static and reach the capture through g_active, so only one may exist
    // at a time.
    Q_ASSERT(g_active == nullptr);
    g_active = this;
    m_previousHandler = qInstallMessageHandler(&LogCapture::handle);
    m_previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
    // filter is a plain function pointer with no instance, so the previous filter is also kept
    // where it can reach it.
    g_previousFilter = m_previousFilter;
}

LogCapture::~LogCapture()
{
    // Undone in reverse order of installation.
    QLoggingCategory::installFilter(m_previousFilter);
    qInstallMessageHandler(m_previousHandler);
    g_active = nullptr;
}

QStringList LogCapture::linesStartingWith(const QString& prefix) const
{
    QStringList matching;
    for (const QString& line : m_lines) {
        if (line.startsWith(prefix))
            matching.append(line);
    }
    return matching;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_active != nullptr && isOurs(context.category)) {
        g_active->m_lines.append(message);
        return;
    }
    if (g_active != nullptr && g_active->m_previousHandler != nullptr)
        g_active->m_previousHandler(type, context, message);
}

void LogCapture::filter(QLoggingCategory* category)
{
    if (g_previousFilter != nullptr)
        g_previousFilter(category);
    if (isOurs(category->categoryName()))
        category->setEnabled(QtDebugMsg, true);
}

} // namespace tandrel::testing
