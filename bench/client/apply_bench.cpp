// Loading a large account bundle: the cached JSON text of 5,000 tasks with 5 steps each is parsed into
// records and applied to the holders (TodosNotifier::fetchLocal), against a bare QJsonDocument parse of
// the same bytes measured in the same run. Targets: at most 25 ms, and at most 3 times the bare parse.

#include "core/core_providers.h"
#include "core/state/container.h"
#include "core/storage.h"
#include "data/models/my_data_response.h"
#include "data/repositories/todo_cache_repository.h"
#include "features/todos/application/todos_notifier.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTasks = 5000;
constexpr int kStepsPerTask = 5;

QByteArray makeBundleText()
{
    QJsonArray items;
    for (int i = 1; i <= kTasks; ++i) {
        QJsonArray steps;
        for (int s = 1; s <= kStepsPerTask; ++s) {
            steps.append(QJsonObject{{u"id"_s, i * 10 + s}, {u"content"_s, u"第%1步：把这件事拆小一点"_s.arg(s)},
                {u"isComplete"_s, s <= 2}, {u"subtasks"_s, QJsonArray()}});
        }
        items.append(QJsonObject{{u"name"_s, u"📚 任务 %1 读完第三章"_s.arg(i)}, {u"id"_s, i},
            {u"content"_s, u"记下要点"_s}, {u"level"_s, i % 6}, {u"subtasks"_s, steps},
            {u"createTime"_s, u"2026-03-01T08:30:00.000Z"_s}, {u"completeTime"_s, QJsonValue()},
            {u"owner"_s, 1}, {u"status"_s, i % 2}, {u"index"_s, i}, {u"color"_s, u"4294933099"_s},
            {u"startTime"_s, QJsonValue()}, {u"isDaily"_s, false}});
    }
    const QJsonObject user{{u"id"_s, 1}, {u"name"_s, u"bench"_s}, {u"description"_s, QJsonValue()},
        {u"createTime"_s, u"2026-01-01T00:00:00.000Z"_s}, {u"focusItemId"_s, 42},
        {u"lastFocusTime"_s, u"2026-03-01T08:30:00.000Z"_s}, {u"points"_s, 123456},
        {u"tips"_s, QJsonArray{QJsonObject{{u"content"_s, u"先做五分钟"_s}, {u"confirmation"_s, u"好"_s}}}}};
    const QJsonObject bundle{{u"user"_s, user}, {u"items"_s, items}, {u"rewardItems"_s, QJsonArray()},
        {u"rewardPools"_s, QJsonArray{QJsonObject{{u"id"_s, 1}, {u"rewards"_s, QJsonArray{u"奶茶"_s}}, {u"owner"_s, 1}}}},
        {u"time"_s, u"2026-03-09T00:00:00.000Z"_s}};
    return QJsonDocument(bundle).toJson(QJsonDocument::Compact);
}

const QByteArray& bundleText()
{
    static const QByteArray text = makeBundleText();
    return text;
}

void BM_BareJsonParse(benchmark::State& state)
{
    const QByteArray& text = bundleText();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// Records through a QJsonDocument, the general path, against the reader that goes straight from the text.
void BM_ParseRecordsViaDocument(benchmark::State& state)
{
    const QByteArray& text = bundleText();
    for (auto _ : state) {
        MyDataResponse bundle = MyDataResponse::fromJson(QJsonDocument::fromJson(text).object());
        benchmark::DoNotOptimize(bundle);
    }
}

void BM_ParseRecordsFromText(benchmark::State& state)
{
    const QByteArray& text = bundleText();
    for (auto _ : state) {
        std::optional<MyDataResponse> bundle = MyDataResponse::fromJsonText(text);
        benchmark::DoNotOptimize(bundle);
    }
}

// The bundle in the local store, as the cache keeps it.
std::shared_ptr<PreferenceStore> storeWithBundle(const QTemporaryDir& folder)
{
    std::shared_ptr<PreferenceStore> store(PreferenceStore::open(folder.path()));
    store->setString(u"todo_data"_s, QString::fromUtf8(bundleText()));
    return store;
}

// Reading the cache alone (store text, JSON, records), so that the cost of applying can be told apart.
void BM_CacheLoad(benchmark::State& state)
{
    QTemporaryDir folder;
    state::Container container({sharedPreferencesProvider.overrideWithValue(storeWithBundle(folder))});
    auto cache = container.read(todoCacheRepositoryProvider);
    for (auto _ : state) {
        std::optional<MyDataResponse> bundle = cache->load();
        benchmark::DoNotOptimize(bundle);
    }
}

void BM_ParseAndApply(benchmark::State& state)
{
    QTemporaryDir folder;
    state::Container container({sharedPreferencesProvider.overrideWithValue(storeWithBundle(folder))});
    auto todos = container.notifier(todosProvider);
    for (auto _ : state) {
        // Nothing in the cache path waits, so the coroutine has finished when the call returns.
        todos->fetchLocal();
        benchmark::DoNotOptimize(todos->state());
    }
    if (todos->state().todos.size() != kTasks)
        state.SkipWithError("the bundle was not applied");
}

BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRecordsViaDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRecordsFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndApply)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratio and the verdict against the targets.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median of repetitions when there are some, otherwise the single run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !m_median.count(run.run_name.function_name))) {
                m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
            if (median)
                m_median.insert(run.run_name.function_name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool verdict() const
    {
        const auto bare = m_ms.find("BM_BareJsonParse");
        const auto apply = m_ms.find("BM_ParseAndApply");
        if (bare == m_ms.end() || apply == m_ms.end())
            return false;
        const double ratio = apply->second / bare->second;
        const bool ok = apply->second <= 25.0 && ratio <= 3.0;
        std::printf("\nbundle: %d tasks x %d steps, %lld bytes\n", kTasks, kStepsPerTask,
            static_cast<long long>(bundleText().size()));
        std::printf("parse and apply: %.2f ms (target <= 25 ms); bare parse: %.2f ms; ratio %.2f (target <= 3)\n",
            apply->second, bare->second, ratio);
        std::printf("cpu time: parse and apply %.2f ms, bare parse %.2f ms, ratio %.2f\n",
            m_cpuMs.at("BM_ParseAndApply"), m_cpuMs.at("BM_BareJsonParse"),
            m_cpuMs.at("BM_ParseAndApply") / m_cpuMs.at("BM_BareJsonParse"));
        std::printf("%s\n", ok ? "targets met" : "targets missed");
        return ok;
    }

private:
    std::map<std::string, double> m_ms; // real time
    std::map<std::string, double> m_cpuMs;
    std::set<std::string> m_median;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.verdict() ? 0 : 1;
}
