#pragma once

#include "data/dataset_model.h"
#include "forms/field.h"
#include "forms/screen_services.h"
#include "forms/search_screens.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFormLayout;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace data {
class Dataset;
class DbError;
enum class WriteOperation;
} // namespace data

namespace forms {

class TextField;

// A screen that keeps one table: a field panel over the current row of the
// table's shared dataset, an optional read-only grid, and the buttons
// "Inserir", "Alterar", "Excluir", "Salvar", "Cancelar" and "Localizar".
//
// Browsing: the panel is disabled, "Salvar" and "Cancelar" too; "Alterar",
// "Excluir" and "Localizar" need rows. Editing: the panel is enabled, the
// grid disabled, only "Salvar" and "Cancelar" work. Inserting, changing and
// deleting ask for the rights of the screen's module name; "Salvar" checks
// the required fields in the order they were added, stamps a new row
// (DTCAD/HRCAD/USUARIO), posts and reports. Esc and closing ask before
// dropping unsaved changes; Enter moves to the next control.
//
// A registry declares itself in its constructor:
//     setTitle(...); addTextField(column, label, options)...; setGrid({...});
//     setSearch({table, callerTag, title}); // when the table has a search screen
class RegisterScreen : public QDialog {
    Q_OBJECT
public:
    ~RegisterScreen() override;

    data::Dataset& dataset() const { return m_dataset; }
    // The control bound to a column; null when the screen has none.
    QWidget* editorOf(const QString& column) const;

public Q_SLOTS:
    // Esc and closing the window come here.
    void reject() override;

protected:
    // screenName: the module name rights are asked for ("FCadUnidMed").
    RegisterScreen(const ScreenServices& services, data::Dataset& dataset, QString screenName, QWidget* parent);

    void setTitle(const QString& title);
    TextField& addTextField(const QString& column, const QString& label, FieldOptions options = {});
    // A read-only grid of the rows under a bar "Grade", collapsed at opening.
    void setGrid(QList<data::GridColumn> columns);
    void setSearch(SearchRequest request);

    void showEvent(QShowEvent* event) override;

private:
    void insertRow();
    void changeRow();
    void deleteRow();
    void saveRow();
    void cancelEdits();
    void search();

    bool isEditing() const;
    void updateControls();
    void loadFields();
    void focusFirstField();
    void setGridExpanded(bool expanded);
    void setTabOrderOfControls();
    // Runs a dataset operation; a database refusal is shown and gives false.
    bool attempt(const std::function<void()>& operation, std::optional<data::WriteOperation> write);
    void showError(const data::DbError& error, std::optional<data::WriteOperation> write);
    void showDatabaseError(const QString& databaseText);

    ScreenServices m_services;
    data::Dataset& m_dataset;
    QString m_screenName;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::optional<SearchRequest> m_searchRequest;

    QVBoxLayout* m_body;
    QLabel* m_title;
    QWidget* m_fieldPanel;
    QFormLayout* m_fieldLayout;
    QToolButton* m_gridBar = nullptr;
    QTableView* m_grid = nullptr;
    data::DatasetModel* m_model = nullptr;
    QPushButton* m_insertButton;
    QPushButton* m_changeButton;
    QPushButton* m_deleteButton;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
    QPushButton* m_searchButton;
};

} // namespace forms
