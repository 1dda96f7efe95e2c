#pragma once

#include <QString>

#include <optional>

namespace tandrel {

// The registration field an error belongs to.
enum class RegisterField { username, password, confirm };

struct RegisterError {
    RegisterField field;
    QString message;

    friend bool operator==(const RegisterError&, const RegisterError&) = default;
};

// Null when the form may be sent; otherwise the first problem, in field order. The user name counts as
// empty when it is only blanks; the password is taken exactly as typed.
std::optional<RegisterError> validateRegister(const QString& username, const QString& password,
    const QString& confirmation);

} // namespace tandrel
