#pragma once

#include "fake_task_service.h"
#include "logic_harness.h"

#include "shared/widgets/neo_snacks.h"

#include <QJsonObject>
#include <QString>
#include <QtTest>

namespace tandrel::testing {

// The service's answers to completing a task and what the completion flow makes of each: whether the task
// ends completed, and the snack's title (empty for none), message and tone. `done` is the completed task
// the service sends back.
inline void addCompletionOutcomeRows(const QJsonObject& done)
{
    using namespace Qt::StringLiterals;
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tone");
    QTest::newRow("completed") << FakeReply::json(200, completion(done, 20)) << true << QString() << QString() << 0;
    QTest::newRow("already completed")
        << FakeReply::json(409, v2Error(u"TASK_ALREADY_COMPLETED"_s, u"这个任务已经完成了"_s)) << false << u"已完成"_s
        << u"这个任务已经完成了"_s << int(NeoSnackTone::Info);
    QTest::newRow("refused") << FakeReply::json(400, v2Error(u"BAD_REQUEST"_s, u"任务不存在"_s)) << false
                             << u"完成失败"_s << u"任务不存在"_s << int(NeoSnackTone::Error);
    QTest::newRow("no connection") << FakeReply::dropped() << false << u"完成失败"_s << u"请检查网络后重试"_s
                                   << int(NeoSnackTone::Error);
}

} // namespace tandrel::testing
