#pragma once

#include <QFont>

namespace reports {

enum class Typeface {
    Sans, // Liberation Sans
    Mono, // Liberation Mono: the fixed-pitch face of the text documents
};

struct FontSpec {
    Typeface face = Typeface::Sans;
    double pointSize = 8;
    bool bold = false;

    FontSpec withSize(double size) const
    {
        FontSpec f = *this;
        f.pointSize = size;
        return f;
    }
    FontSpec asBold() const
    {
        FontSpec f = *this;
        f.bold = true;
        return f;
    }
    bool operator==(const FontSpec&) const = default;
};

QFont toQFont(const FontSpec& fontSpec);

} // namespace reports
