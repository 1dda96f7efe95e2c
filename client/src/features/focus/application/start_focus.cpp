#include "features/focus/application/start_focus.h"

#include "core/services/ai_service.h"
#include "data/repositories/v2_repository.h"
#include "features/focus/application/focus_logging.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_haptics.h"
#include "shared/widgets/neo_loading.h"
#include "shared/widgets/neo_snacks.h"

#include <QPointer>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

class NeoStartFocusHost final : public StartFocusHost {
public:
    explicit NeoStartFocusHost(QObject* context) : m_context(context) {}

    bool isShown() const override { return !m_context.isNull(); }

    QCoro::Task<QList<Subtask>> showLoading(QString message, QString cancelLabel, QList<Subtask> fallback,
        QCoro::Task<QList<Subtask>> work) override
    {
        return showNeoLoading<QList<Subtask>>(m_context.data(), std::move(message),
            [fallback = std::move(fallback)] { return fallback; }, std::move(work), std::move(cancelLabel));
    }

    void showError(const QString& title, const QString& text) override
    {
        showNeoSnackOn(m_context.data(), title, text, true);
    }

private:
    QPointer<QObject> m_context;
};

// The AI's steps for the task; the fallback when it gives none or fails in any way.
QCoro::Task<QList<Subtask>> decomposeOrFallback(std::shared_ptr<AiService> ai, Todo todo, QList<Subtask> fallback)
{
    QString failure;
    try {
        const QList<Subtask> steps = co_await ai->decompose(std::move(todo));
        if (!steps.isEmpty())
            co_return steps;
        co_return fallback;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"unknown error"_s;
    }
    qCDebug(lcFocus).noquote() << "startFocus decompose failed: " + failure;
    co_return fallback;
}

bool hasUnnumberedStep(const QList<Subtask>& steps)
{
    return std::any_of(steps.begin(), steps.end(), [](const Subtask& step) { return !step.id(); });
}

} // namespace

std::shared_ptr<StartFocusHost> neoStartFocusHost(QObject* context)
{
    return std::make_shared<NeoStartFocusHost>(context);
}

QList<Subtask> fallbackSteps(const Todo& todo)
{
    const QString name = todo.name().value_or(QString());
    return {Subtask({.content = name.trimmed().isEmpty() ? u"开始行动"_s : name})};
}

QCoro::Task<StartFocusOutcome> startFocus(state::Container& container, std::shared_ptr<StartFocusHost> host,
    Todo todo, bool replace)
{
    // Every message is for the calling screen; once it has closed, nobody is there to read it.
    const auto fail = [&host](const QString& title, const QString& text) {
        if (host->isShown())
            host->showError(title, text);
        return StartFocusOutcome {};
    };
    if (!todo.id())
        co_return fail(u"无法开始"_s, u"任务尚未保存到服务器"_s);
    const qint64 id = *todo.id();
    const auto repository = container.read(v2RepositoryProvider);

    std::optional<Todo> fromService;
    const QList<Subtask> steps = todo.subtasks().value_or(QList<Subtask>());
    if (steps.isEmpty()) {
        const QList<Subtask> fallback = fallbackSteps(todo);
        // Tasks are named before they are awaited: GCC 12 can destroy a temporary of a co_await expression twice.
        auto decomposing = decomposeOrFallback(container.read(aiServiceProvider), todo, fallback);
        auto loading = host->showLoading(u"AI 正在拆成小步骤…"_s, u"先手动开始"_s, fallback, std::move(decomposing));
        const QList<Subtask> chosen = co_await std::move(loading);
        try {
            auto saving = repository->saveSubtasks(id, chosen);
            fromService = co_await std::move(saving);
        } catch (const V2ApiException& error) {
            co_return fail(u"保存步骤失败"_s, error.message());
        }
        if (!fromService) {
            // The service could not be reached: the ordinary edit path retries, then the steps are read back
            // for the ids the service gave them.
            auto updating = container.notifier(todosProvider)->update(todo.copyWith({.subtasks = chosen}));
            if (!co_await std::move(updating))
                co_return fail(u"保存步骤失败"_s, u"请检查网络后重试"_s);
            fromService = co_await repository->getTask(id);
            if (!fromService)
                co_return fail(u"无法开始"_s, u"读取任务失败，请稍后重试"_s);
        }
    } else if (hasUnnumberedStep(steps)) {
        // Without a read-back the steps cannot be completed one by one; the task in hand still opens.
        fromService = co_await repository->getTask(id);
    }

    if (fromService) {
        todo = *fromService;
        container.notifier(todosProvider)->applyV2Task(todo);
    }
    if (!host->isShown())
        co_return StartFocusOutcome {};
    neoHapticsOf(container)->heavy();
    std::ignore = container.notifier(focusTodoProvider)->setFocus(id);
    co_return StartFocusOutcome {replace ? FocusRoute::replace : FocusRoute::push, todo};
}

} // namespace tandrel
