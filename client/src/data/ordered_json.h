#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace tandrel {

// A JSON value that keeps the order in which object members were added. The records and request bodies
// are written with it because QJsonObject sorts its keys, and the wire and cache forms have a fixed order.
class OrderedJson {
public:
    using Array = QList<OrderedJson>;
    using Object = QList<std::pair<QString, OrderedJson>>;

    OrderedJson() = default;
    OrderedJson(std::nullptr_t) { }
    OrderedJson(bool value) : m_value(value) { }
    OrderedJson(int value) : m_value(qint64{value}) { }
    OrderedJson(qint64 value) : m_value(value) { }
    OrderedJson(double value) : m_value(value) { }
    OrderedJson(const QString& value) : m_value(value) { }
    OrderedJson(const char*) = delete;
    OrderedJson(Array value) : m_value(std::move(value)) { }

    // Null when the optional is empty.
    template <class T>
    OrderedJson(const std::optional<T>& value)
    {
        if (value)
            *this = OrderedJson(*value);
    }

    static OrderedJson object() { return OrderedJson(Object{}); }
    static OrderedJson array() { return OrderedJson(Array{}); }

    // Appends a member; the value must be an object.
    OrderedJson& insert(const QString& key, OrderedJson value);
    // Appends an element; the value must be an array.
    OrderedJson& append(OrderedJson value);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isObject() const { return std::holds_alternative<Object>(m_value); }
    bool isArray() const { return std::holds_alternative<Array>(m_value); }
    const Object& members() const { return std::get<Object>(m_value); }
    const Array& elements() const { return std::get<Array>(m_value); }

    // Compact UTF-8 JSON text, members in insertion order.
    QByteArray serialize() const;
    // The same value as a Qt JSON value (whose objects no longer keep the order).
    QJsonValue toJsonValue() const;

    friend bool operator==(const OrderedJson&, const OrderedJson&) = default;

private:
    explicit OrderedJson(Object value) : m_value(std::move(value)) { }
    void serializeTo(QByteArray& out) const;

    std::variant<std::monostate, bool, qint64, double, QString, Array, Object> m_value;
};

} // namespace tandrel
