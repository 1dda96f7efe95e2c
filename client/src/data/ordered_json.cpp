/*
 * Builds JSON values whose object members keep insertion order, and turns them into compact text
 * or Qt JSON values. insert and append change the value in place and return it, so calls can be
 * chained. serializeTo walks the tree recursively into one growing buffer and writes no
 * whitespace. toJsonValue loses the key order, and a repeated key keeps only its last value, since
 * QJsonObject sorts its keys and replaces duplicates.
 */
#include "data/ordered_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

namespace tandrel {

namespace {

void appendEscaped(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char byte : text.toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (code < 0x20) {
                out += "\\u00";
                out += QByteArray::number(code, 16).rightJustified(2, '0');
            } else {
                out += byte;
            }
        }
    }
    out += '"';
}

} // namespace

OrderedJson& OrderedJson::insert(const QString& key, OrderedJson value)
{
    // std::get throws std::bad_variant_access unless the value is an object. Duplicate keys are
    // not checked, so inserting "a" twice writes it twice.
    std::get<Object>(m_value).append({key, std::move(value)});
    return *this;
}

OrderedJson& OrderedJson::append(OrderedJson value)
{
    // As with insert, this must only be called on an array value.
    std::get<Array>(m_value).append(std::move(value));
    return *this;
}

QByteArray OrderedJson::serialize() const
{
    QByteArray out;
    // Nested values append into this single buffer rather than building and concatenating their
    // own.
    serializeTo(out);
    return out;
}

void OrderedJson::serializeTo(QByteArray& out) const
{
    if (std::holds_alternative<std::monostate>(m_value)) {
        out += "null";
    } else if (const auto* flag = std::get_if<bool>(&m_value)) {
        out += *flag ? "true" : "false";
    } else if (const auto* integer = std::get_if<qint64>(&m_value)) {
        out += QByteArray::number(*integer);
    } else if (const auto* real = std::get_if<double>(&m_value)) {
        // FloatingPointShortest writes the fewest digits that read back to the same double; for
        // example, 0.1 gives "0.1".
        out += QByteArray::number(*real, 'g', QLocale::FloatingPointShortest);
    } else if (const auto* text = std::get_if<QString>(&m_value)) {
        appendEscaped(out, *text);
    } else if (const auto* array = std::get_if<Array>(&m_value)) {
        out += '[';
        // A comma goes before every element except the first, so an empty array gives [] and there
        // is no trailing comma.
        for (qsizetype i = 0; i < array->size(); ++i) {
            if (i > 0)
                out += ',';
            array->at(i).serializeTo(out);
        }
        out += ']';
    } else {
        // All remaining values are taken as objects; std::get throws if the value is anything
        // else.
        const auto& object = std::get<Object>(m_value);
        out += '{';
        for (qsizetype i = 0; i < object.size(); ++i) {
            if (i > 0)
                out += ',';
            // Keys are escaped exactly like string values.
            appendEscaped(out, object.at(i).first);
            out += ':';
            object.at(i).second.serializeTo(out);
        }
        out += '}';
    }
}

QJsonValue OrderedJson::toJsonValue() const
{
    if (const auto* flag = std::get_if<bool>(&m_value))
        return *flag;
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return *integer;
    if (const auto* real = std::get_if<double>(&m_value))
        return *real;
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    if (const auto* array = std::get_if<Array>(&m_value)) {
        QJsonArray result;
        for (const auto& element : *array)
            result.append(element.toJsonValue());
        return result;
    }
    if (const auto* object = std::get_if<Object>(&m_value)) {
        QJsonObject result;
        for (const auto& [key, value] : *object)
            result.insert(key, value.toJsonValue());
        return result;
    }
    // Reached for the empty (null) value.
    return QJsonValue::Null;
}

} // namespace tandrel
