#include "shared/widgets/neo_text.h"

#include <QGuiApplication>

namespace tandrel {

QFont NeoText::number(int pixelSize, int weight)
{
    // Qt 6.4 has no per-font OpenType feature switch; the screen font's digits are of one width already.
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace tandrel
