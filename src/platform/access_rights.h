#pragma once

#include <QString>

namespace platform {

class MessageService;

// The four rights a user group has on each screen (columns ACESSO,
// INSERCAO, ALTERACAO and EXCLUSAO of the access rules).
enum class RightKind { Access = 1, Insert = 2, Change = 3, Delete = 4 };

// Whether the current user may do something on a screen (the shared
// "ChecaPermissao"); screenName is the screen's module name ("FCadUnidMed").
class Rights {
public:
    virtual ~Rights() = default;
    virtual bool allowed(RightKind kind, const QString& screenName) = 0;
};

// Every right granted: in force until the access rules are read at login.
class AllowAllRights final : public Rights {
public:
    bool allowed(RightKind, const QString&) override { return true; }
};

// The access-denied message, the same on every screen.
QString accessDeniedText();

// Asks for a right; when it is refused shows the access-denied message
// (caption "Balcora", warning icon) and returns false.
bool checkRight(Rights& rights, platform::MessageService& messages, RightKind kind, const QString& screenName);

// The same check where an operation runs: a refused right throws
// platform::OperationError with the access-denied message.
void requireRight(Rights& rights, RightKind kind, const QString& screenName);

} // namespace platform
