/*
 * Works out how long text stays on screen and how fast it is typed from its length, and counts
 * user-perceived characters with Qt's grapheme boundary finder.
 */
#include "shared/widgets/neo_timing.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace tandrel {

int NeoTiming::tipDwell(int length)
{
    // For example, 10 characters give 60 × 10 + 1200 = 1800 ms, which is raised to 2000.
    return std::clamp(60 * length + 1200, 2000, 6000);
}

int NeoTiming::typewriterDelay(int count)
{
    return std::min(700 / std::max(count, 1), 30);
}

int NeoTiming::graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace tandrel
