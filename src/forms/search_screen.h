#pragma once

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/search_query.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableView;

namespace forms {

class FrozenColumns;
struct ScreenRequest;

// Asks where to save a file; an empty path cancels.
using SavePathQuestion = std::function<QString(QWidget* parent, const QString& suggestedName)>;

// What a search screen searches and shows, declared by each screen.
struct SearchScreenLayout {
    QList<data::SearchColumn> columns; // "Localizar por:", by position
    int preselectedColumn = -1;        // none by default
    // Opens in the value of the preselected column; Enter there searches.
    bool quickSearch = false;
    // "Opção de Filtro:" in the order listed; the first is preselected.
    // None: the choice is not shown (the screen matches by its own rule).
    QList<std::pair<data::MatchOption, QString>> options;
    bool orderChoice = false; // "Ordenar por:" over the same list; otherwise by the first column
    QString countSuffix = QStringLiteral(" registro(s) localizado(s).");
    // When set, "Todos" shows this followed by the count instead.
    QString allCountPrefix;
    QList<data::GridColumn> grid;
    QString reportTag;         // the caller tag whose "Imprimir" prints
    QStringList reportChoices; // "Relatório:" beside "Imprimir"; empty: no choice
    bool exportable = false;   // "Exportar" (to an .xlsx file)
    bool fixedColumns = false; // "Colunas Fixas:"
    bool navigator = false;    // first / prior / next / last buttons
    QString exportName;        // suggested file name, without ".xlsx"
    QString searchCaption = QStringLiteral("Localizar");
    // "Selecionar" and "Imprimir" without a row ("Exportar" always says it without the "!!").
    QString noRowText = QStringLiteral("Nenhum registro selecionado!");
    // "Localizar" with no column chosen.
    QString noColumnText = QStringLiteral("Selecione um campo de pesquisa!");
    // A condition every search and "Todos" keep (fixed text, no values).
    QString standingCondition;
    // A date column other searches can be narrowed by: a "Período" check box
    // beside the value, with the dates.
    QString periodColumn;
    // Positions searched without the filter option (it keeps its entry) and
    // without the period.
    QList<int> plainColumns;
    // "Somar": the count and the sum of this column over the rows found,
    // shown as sumCaption + "count/sum".
    QString sumColumn;
    QString sumCaption;
    QString sumHint;
    bool opensEmpty = false; // no rows until a search (else every row, read as the grid scrolls)
};

// A where condition (one bound value) added to a statement's select, before
// the order given, and to its count and source: a screen's own narrowing.
void narrowStatement(data::SearchStatement& s, const QString& condition, const QVariant& value, const QString& order);

// A "LOCALIZAR …" screen over its own dataset of one table: a column choice,
// a filter option or a date range, an order, "Localizar" and "Todos" with the
// count in the status bar, and, as its opener sets, "Selecionar" (the chosen
// key goes back to the opener named by the caller tag) or "Imprimir" (the
// screen's report over the rows shown). Typed values are always bound; the
// column and the order come from the screen's own list.
class SearchScreen : public ScreenShell {
    Q_OBJECT
public:
    ~SearchScreen() override;

    // Who opened the screen (edQuemChamou), its title and which of
    // "Selecionar" and "Imprimir" it shows.
    void setCaller(const QString& callerTag, const QString& title, bool selectShown, bool printShown);
    // As a menu entry opens it: a report entry ("Relat…") prints the list,
    // any other picks a record from it.
    void setCaller(const ScreenRequest& request);
    const QString& callerTag() const { return m_callerTag; }
    // The key of the row "Selecionar" chose; nothing while none was chosen.
    const std::optional<QVariant>& chosenKey() const { return m_chosen; }

    data::Dataset& dataset() const { return *m_dataset; }
    QTableView* grid() const { return m_grid; }
    // The statement of the rows the grid shows (nothing while it shows none).
    const std::optional<data::SearchStatement>& shownRows() const { return m_shown; }

protected:
    SearchScreen(const ScreenServices& services, std::unique_ptr<data::Dataset> dataset, SearchScreenLayout layout,
                 SavePathQuestion askExportPath, QWidget* parent);

    const ScreenServices& services() const { return m_services; }
    const SearchScreenLayout& layoutOf() const { return m_layout; }
    // "Imprimir" with the report tag and rows shown: prints report `choice`
    // (position in reportChoices, 0 without a choice).
    virtual void printReport(int choice) {}
    // "Imprimir" pressed: refused without a row, else printReport for the report tag.
    virtual void print();
    // Before a search (criteria set) or "Todos" (none) runs: a screen may
    // narrow the statement by conditions of its own, values bound, or return
    // false to stop (having told the user why).
    virtual bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
    {
        return true;
    }
    // A double click on a row: "Selecionar" where the screen shows it.
    virtual void rowDoubleClicked();
    // The first thing wrong with a search's criteria (by default the
    // query's own checks); nothing lets it run.
    virtual std::optional<data::SearchProblem> checkCriteria(const data::SearchCriteria& criteria) const;
    // Shows the rows of a statement of the screen's own, as a search does.
    void showRows(const data::SearchStatement& statement) { runStatement(statement); }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void showAll();
    void sum();
    void select();
    void exportRows();
    void runStatement(const data::SearchStatement& statement, bool all = false);
    void columnChosen(int position);
    bool hasRow();
    data::SearchCriteria criteria() const;
    std::optional<QDate> dateOf(const QLineEdit* edit) const;
    void refuse(const QString& text, bool isError, QWidget* focus);

    ScreenServices m_services;
    std::unique_ptr<data::Dataset> m_dataset;
    SearchScreenLayout m_layout;
    data::SearchQuery m_query;
    SavePathQuestion m_askExportPath;
    QString m_callerTag;
    std::optional<QVariant> m_chosen;
    int m_searches = 0;                           // searches run, so a late count knows whether it is still wanted
    std::optional<data::SearchStatement> m_shown; // what the grid shows, for "Somar"

    QComboBox* m_column;
    QComboBox* m_option;
    QLabel* m_valueLabel;
    QLineEdit* m_value;
    QLabel* m_fromLabel;
    QLineEdit* m_from;
    QLabel* m_toLabel;
    QLineEdit* m_to;
    QCheckBox* m_period = nullptr;
    QComboBox* m_order = nullptr;
    QSpinBox* m_fixed = nullptr;
    QTableView* m_grid;
    data::DatasetModel* m_model;
    std::unique_ptr<FrozenColumns> m_frozen;
    QPushButton* m_search;
    QPushButton* m_all;
    QPushButton* m_select;
    QPushButton* m_print;
    QLabel* m_reportLabel = nullptr;
    QComboBox* m_report = nullptr;
    QPushButton* m_export = nullptr;
    QStatusBar* m_status;
    QLabel* m_countPanel;
    QLabel* m_exportPanel; // also the sum of "Somar"
    QProgressBar* m_progress;
};

} // namespace forms
