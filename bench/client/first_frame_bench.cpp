// Start to first frame: the application signed in with 1,000 tasks in its cache, against a bare Qt Quick
// window, each started as a fresh process several times in turn in the same run. The time runs from
// starting the process to its "first frame" line. Target: the application at most 3 times the bare window.
// The cached tasks are put on screen after the home screen's first frame; the time to the application's
// "tasks shown" line is reported next to it.
// Usage: tandrel-bench-first-frame <tandrel program> <bare window program>

#include "core/secret_store.h"
#include "core/storage.h"
#include "data/models/my_data_response.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTasks = 1000;
constexpr int kRuns = 7;

MyDataResponse cachedBundle()
{
    QList<Todo> todos;
    for (int i = 0; i < kTasks; ++i) {
        QList<Subtask> steps;
        for (int s = 0; s < 3; ++s)
            steps.append(Subtask({.id = i * 10 + s, .content = u"第%1步"_s.arg(s + 1), .isComplete = s == 0}));
        todos.append(Todo({.name = u"📝 任务 %1"_s.arg(i), .id = i + 1, .content = u""_s, .level = i % 6,
            .subtasks = steps, .createTime = QDateTime::currentDateTimeUtc(), .owner = 1, .status = i % 3 == 0 ? 1 : 0,
            .index = kTasks - i, .color = u"4294933099"_s}));
    }
    return MyDataResponse({.items = todos, .time = QDateTime::currentDateTimeUtc()});
}

// Milliseconds from starting the program to each of the given lines; nullopt when it does not say them all.
std::optional<std::vector<double>> timeToLines(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, const QList<QByteArray>& lines)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    std::vector<double> elapsed;
    while (elapsed.size() < static_cast<size_t>(lines.size()) && process.waitForReadyRead(30000)) {
        while (process.canReadLine() && elapsed.size() < static_cast<size_t>(lines.size())) {
            if (process.readLine().trimmed() == lines[static_cast<qsizetype>(elapsed.size())])
                elapsed.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    if (!process.waitForFinished(10000))
        process.kill();
    if (elapsed.size() < static_cast<size_t>(lines.size()))
        return std::nullopt;
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: tandrel-bench-first-frame <tandrel program> <bare window program>\n");
        return 2;
    }

    QTemporaryDir data;
    {
        const std::shared_ptr<PreferenceStore> store = PreferenceStore::open(data.path());
        store->setString(QString::fromLatin1(kTokenKey), u"bench-token"_s);
        store->setString(u"todo_data"_s, QString::fromUtf8(cachedBundle().toJson().serialize()));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TANDREL_DATA_DIR"_s, data.path());
    if (!environment.contains(u"QT_QPA_PLATFORM"_s))
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Nothing listens there: the refresh fails at once and changes nothing on screen.
    const QStringList appArguments{u"--first-frame"_s, u"--service-url"_s, u"http://127.0.0.1:9"_s};

    std::vector<double> appTimes;
    std::vector<double> tasksTimes;
    std::vector<double> bareTimes;
    for (int run = 0; run < kRuns; ++run) {
        const auto bare = timeToLines(arguments[2], {}, environment, {"first frame"});
        const auto full = timeToLines(arguments[1], appArguments, environment, {"first frame", "tasks shown"});
        if (!bare || !full) {
            std::fprintf(stderr, "a program did not show its first frame\n");
            return 2;
        }
        bareTimes.push_back(bare->front());
        appTimes.push_back(full->front());
        tasksTimes.push_back(full->back());
    }
    const double appMs = median(appTimes);
    const double tasksMs = median(tasksTimes);
    const double bareMs = median(bareTimes);
    const double ratio = appMs / bareMs;
    std::printf("start to first frame, median of %d: application with %d cached tasks %.1f ms, bare window %.1f ms\n",
        kRuns, kTasks, appMs, bareMs);
    std::printf("cached tasks on screen at %.1f ms (%.2f times the bare window)\n", tasksMs, tasksMs / bareMs);
    std::printf("ratio %.2f (target <= 3)\n%s\n", ratio, ratio <= 3.0 ? "target met" : "target missed");
    return ratio <= 3.0 ? 0 : 1;
}
