/*
 * Reads an Announcement from a JSON object, requiring an integer id.
 */
#include "data/models/announcement.h"

#include "data/models/json_fields.h"

#include <QJsonValue>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace tandrel {

Announcement Announcement::fromJson(const QJsonObject& json)
{
    const QVariant id = json.value("id"_L1).toVariant();
    // A missing id, a text id such as "7", or a fraction such as 2.5 fails this check and throws.
    if (id.typeId() != QMetaType::LongLong)
        throw JsonFormatError("id: expected an integer");
    return Announcement({
        .id = id.toLongLong(),
        .title = json::textOrEmpty(json, "title"_L1),
        .content = json::textOrEmpty(json, "content"_L1),
    });
}

} // namespace tandrel
