/*
 * Checks the registration fields in form order and returns the first problem, tagged with the
 * field it belongs to.
 */
#include "features/auth/application/register_rules.h"

namespace tandrel {

std::optional<RegisterError> validateRegister(const QString& username, const QString& password,
    const QString& confirmation)
{
    if (username.trimmed().isEmpty())
        return RegisterError{RegisterField::username, QStringLiteral("请填写用户名")};
    if (password.isEmpty())
        return RegisterError{RegisterField::password, QStringLiteral("请填写密码")};
    // The comparison is exact, so a trailing blank in only one box counts as a mismatch.
    if (password != confirmation)
        return RegisterError{RegisterField::confirm, QStringLiteral("两次输入的密码不一致")};
    return std::nullopt;
}

} // namespace tandrel
