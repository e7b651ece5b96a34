#pragma once

#include <QString>

// Helpers shared by the 42-column text documents (receipts, closing report,
// exchange receipt, return note).
namespace core::text {

constexpr int DocumentWidth = 42;

// Prefixes s with width - length(s) spaces when that is positive.
QString rightAlign(const QString& s, int width);
// Prefixes s with floor((width - length(s)) / 2) spaces when that is positive.
QString centre(const QString& s, int width = DocumentWidth);
// n dashes; the full rule is 42.
QString rule(int n = DocumentWidth);
// Fills s with spaces on the right up to width; longer text is unchanged.
QString padRight(const QString& s, int width);

} // namespace core::text
