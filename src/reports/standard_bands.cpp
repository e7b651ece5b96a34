/*
 * Builds the standard A4 page header and footer bands from elements whose values are read from the
 * Scope at layout time, so one band serves every page. Positions are in millimetres. The left text
 * block starts 3 mm right of the logo and stops before the 50 mm right block. The title, an
 * optional filter line and a rule follow below, and the band ends 1.5 mm under the rule.
 */
#include "standard_bands.h"

#include "core/ptbr.h"

namespace reports {

namespace {

constexpr double LogoWidth = 28;
constexpr double LogoHeight = 22;
constexpr double RightBlockWidth = 50;
constexpr double LinePitch = 3.6;

const FontSpec Small{Typeface::Sans, 8};

// Turns a plain function of the company header into a value read from the scope at layout time;
// the non-capturing lambdas below convert to this function pointer.
ValueFn companyText(QString (*pick)(const CompanyHeader&))
{
    return [pick](const Scope& s) { return QVariant(pick(s.company())); };
}

} // namespace

QString companyAddressLine(const CompanyHeader& c)
{
    return c.endereco + QStringLiteral(", ") + c.numero + QStringLiteral(" - ") + c.cidade + QStringLiteral("-") +
           c.uf + QStringLiteral(" CEP: ") + c.cep;
}

QString companyPhoneLine(const CompanyHeader& c)
{
    return QStringLiteral("Tel: ") + c.tel + QStringLiteral(" Fax: ") + c.fax;
}

QString pageOfPages(int page, int count) { return QStringLiteral("Página %1 de %2").arg(page).arg(count); }

Band companyPageHeader(double width, const PageHeaderOptions& options)
{
    Band band;
    band.add(ImageElement{QRectF(0, 0, LogoWidth, LogoHeight), [](const Scope& s) { return s.company().logo; }});

    const double x = LogoWidth + 3;
    const double textWidth = width - x - RightBlockWidth;
    band.add(computed(QRectF(x, 0, textWidth, 5), companyText([](const CompanyHeader& c) { return c.nmfant; }), {},
                      Small.withSize(11).asBold()));
    // Each entry becomes one line, from 5.2 mm down in list order; adding an entry also pushes the
    // title down, since y below is derived from the list's size.
    const QList<QString (*)(const CompanyHeader&)> lines{
        [](const CompanyHeader& c) { return c.rzsoc; },
        [](const CompanyHeader& c) { return QStringLiteral("CNPJ: ") + c.cnpj; },
        [](const CompanyHeader& c) { return QStringLiteral("I.E.:") + c.ie; },
        &companyAddressLine,
        &companyPhoneLine,
    };
    for (int i = 0; i < lines.size(); ++i)
        band.add(computed(QRectF(x, 5.2 + i * LinePitch, textWidth, LinePitch), companyText(lines[i]), {}, Small));

    const QRectF right(width - RightBlockWidth, 0, RightBlockWidth, LinePitch);
    band.add(computed(
        right, [](const Scope& s) { return QVariant(core::ptbr::dateTime(s.printedAt())); }, {}, Small,
        Qt::AlignRight));
    band.add(label(right.translated(0, LinePitch + 0.4), QStringLiteral("Balcora"), Small.withSize(9).asBold(),
                   Qt::AlignRight));
    for (int i = 0; i < options.rightNotes.size(); ++i) {
        // Notes reach 20 mm further left than the right block and start below its two lines, 4.2
        // mm apart.
        const QRectF note(width - RightBlockWidth - 20, 2 * LinePitch + 1.6 + i * 4.2, RightBlockWidth + 20, 4.2);
        band.add(label(note, options.rightNotes[i], Small.withSize(9).asBold(), Qt::AlignRight));
    }

    // With five lines the title starts at 5.2 + 5 × 3.6 + 1.5 = 24.7 mm; without a filter line the
    // rule sits at 31.7 and the band is 33.2 mm high.
    double y = 5.2 + lines.size() * LinePitch + 1.5;
    band.add(computed(
        QRectF(0, y, width, 6), [](const Scope& s) { return QVariant(s.title()); }, {}, Small.withSize(12).asBold(),
        Qt::AlignHCenter));
    y += 6;
    if (!options.filterParameter.isEmpty()) {
        band.add(computed(QRectF(0, y, width, 4.5), parameterValue(options.filterParameter), {},
                          Small.withSize(9).asBold(), Qt::AlignHCenter));
        y += 4.5;
    }
    y += 1;
    band.add(horizontalLine(y, 0, width, 0.4));
    band.height = y + 1.5;
    return band;
}

Band pageNumberFooter(double width)
{
    Band band;
    band.add(horizontalLine(0, 0, width));
    // The total comes from Scope::pageCount, which stays 0 until the whole report has been laid
    // out.
    band.add(computed(
        QRectF(0, 1, width, 4), [](const Scope& s) { return QVariant(pageOfPages(s.pageNumber(), s.pageCount())); }, {},
        Small, Qt::AlignRight));
    band.height = 5;
    return band;
}

} // namespace reports
