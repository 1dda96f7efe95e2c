#pragma once

#include <QCoreApplication>
#include <QCoroTask>

#include <utility>

namespace tandrel {

// Runs an operation nobody awaits (a screen's action, a sound); its own guards decide what it still shows.
template <class T>
void detach(QCoro::Task<T>&& task)
{
    QCoro::connect(std::move(task), qApp, [](auto&&...) { });
}

inline void detach(QCoro::Task<void>&& task)
{
    QCoro::connect(std::move(task), qApp, [] { });
}

} // namespace tandrel
