#pragma once

#include <QString>

// The user groups (USUARIOS.TPUSER) and user states (USUARIOS.STATUS) as
// stored and compared.
namespace users {

inline const QString Administrator = QStringLiteral("Administrador");
inline const QString User = QStringLiteral("Usuário");
// The group of the maintenance account; never stored.
inline const QString Programmer = QStringLiteral("Programador");

inline const QString Active = QStringLiteral("Ativo");
inline const QString Inactive = QStringLiteral("Inativo");

// USUARIOS.LOGIN holds 15 characters; passwords are stored as hashes.
constexpr int LoginMaxLength = 15;
constexpr int PasswordMaxLength = 64;

// Administrators and the maintenance account hold every right.
inline bool holdsEveryRight(const QString& group) { return group == Administrator || group == Programmer; }

// What no right names and only the administrative groups may do (the
// shop's company record, the terminal numbers and their binding): anyone
// else gets platform::OperationError with the access-denied message.
void requireAdministrativeGroup(const QString& group);

} // namespace users
