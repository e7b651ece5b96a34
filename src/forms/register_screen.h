#pragma once

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "forms/field.h"
#include "forms/field_box.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "forms/search_screens.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace data {
class DbError;
enum class WriteOperation;
} // namespace data

namespace forms {

class FocusHints;
class RecordNavigator;
class TextField;
struct LookupSource;

// A screen that keeps one table: a field panel over the current row of the
// screen's own dataset, a read-only grid of the rows, and the buttons
// "Inserir", "Alterar", "Excluir", "Salvar", "Cancelar" and "Localizar".
//
// Browsing: the panel is disabled, "Salvar" and "Cancelar" too; "Alterar",
// "Excluir" and "Localizar" need rows. Editing: the panel is enabled, the
// grid disabled, only "Salvar" and "Cancelar" work. Inserting, changing and
// deleting ask for the rights of the screen's module name; "Salvar" checks
// the required fields in the order they were added, then what the registry
// validates, stamps a new row (DTCAD/HRCAD/USUARIO), posts and reports. Esc
// and closing ask before dropping unsaved changes; Enter moves to the next
// control. The dataset is opened when the screen is shown and disposed of
// with the screen.
//
// A registry declares itself in its constructor:
//     setTitle(...); addTextField(column, label, options)...; setGrid({...});
//     setSearch({table, callerTag, title}); // when the table has a search screen
//     addFieldBox(title, columns) before its fields // fields grouped in titled boxes
//     setFieldHint(column, text)                   // a field's hint at the foot
//     addRecordNavigator()                         // "|<" "<" ">" ">|"
// and overrides the hooks below for its own rules.
class RegisterScreen : public ScreenShell {
    Q_OBJECT
public:
    enum class Button { Insert, Change, Delete, Save, Cancel, Search };
    enum class GridPlacement {
        CollapsedBelow, // under a bar "Grade" below the fields, collapsed at opening
        AboveFields,    // always shown, above the fields
    };

    ~RegisterScreen() override;

    data::Dataset& dataset() const { return *m_dataset; }
    // The field bound to a column, its control; null when the screen has none.
    Field* fieldOf(const QString& column) const;
    QWidget* editorOf(const QString& column) const;
    QPushButton* button(Button which) const;
    QTableView* grid() const { return m_grid; }

protected:
    // screenName: the module name rights are asked for ("FCadUnidMed").
    RegisterScreen(const ScreenServices& services, std::unique_ptr<data::Dataset> dataset, QString screenName,
                   QWidget* parent);

    const ScreenServices& services() const { return m_services; }
    const QString& screenName() const { return m_screenName; }

    TextField& addTextField(const QString& column, const QString& label, FieldOptions options = {});
    // Any field kind: constructed as Kind(dataset, column, label, arguments..., panel).
    template <typename Kind, typename... Arguments>
    Kind& addField(const QString& column, const QString& label, Arguments&&... arguments)
    {
        auto field =
            std::make_unique<Kind>(*m_dataset, column, label, std::forward<Arguments>(arguments)..., fieldPanel());
        Kind& added = *field;
        placeField(std::move(field));
        return added;
    }
    Field& addLookupField(const QString& column, const QString& label, LookupSource source, FieldOptions options = {});
    Field& addImageField(const QString& column, const QString& label, FieldOptions options = {});
    // A control of the panel not bound to a column (it follows the panel's state).
    void addPanelRow(const QString& label, QWidget* control);
    void setPanelTitle(const QString& title);
    // A titled box of fields in `columns` columns: the fields and rows added
    // from now on go into it. A row of the grid where no box starts (beside a
    // box spanning several) takes the height left over, so the boxes beside a
    // tall one keep their own height.
    FieldBox& addFieldBox(const QString& title, int columns = 1, BoxPlace place = {});
    // A control right of a column's field control, on its line (a button
    // for the field, say), in a box or in the one-column panel. Another
    // field's control of the panel moved there leaves its own row.
    void addBeside(const QString& column, QWidget* control);
    // The text the line at the foot of the screen (stbDica) shows while the
    // column's field has the focus.
    void setFieldHint(const QString& column, const QString& hint);
    // The buttons "|<", "<", ">" and ">|" at the right end of the row: they
    // walk the rows while the screen browses one, and are disabled while a
    // row is edited (its changes are saved or cancelled first).
    void addRecordNavigator();
    // Whether the fields show the current row while browsing (they do by
    // default) or stay empty until a row is inserted or changed.
    void setRowShownWhileBrowsing(bool shown) { m_rowShownWhileBrowsing = shown; }

    void setGrid(QList<data::GridColumn> columns, GridPlacement placement = GridPlacement::CollapsedBelow);
    // An entry of the grid's pop-up menu; its action runs on the row clicked.
    QAction* addGridAction(const QString& text, const char* objectName, std::function<void()> action);
    void addGridSeparator();
    void setSearch(SearchRequest request);
    // The standard buttons shown, in this order (all but "Localizar" by default).
    void setButtons(const QList<Button>& buttons);
    // A button of the registry's own, placed at the right end of the row.
    QPushButton* addExtraButton(const QString& text, const char* objectName, std::function<void()> action);
    // The question "Excluir" asks ("Confirma exclusão?" by default).
    void setDeleteQuestion(const QString& question) { m_deleteQuestion = question; }
    // Whether that question preselects "Sim" (it preselects "Não" by default).
    void setDeleteConfirmedByDefault(bool yes) { m_deleteConfirmedByDefault = yes; }
    // The message after a saved row ("Cadastro efetuado com sucesso!" by default).
    void setSavedMessage(const QString& text) { m_savedMessage = text; }

    // What "Inserir", "Alterar" and "Excluir" do, for entries that stand for them.
    void insertRow();
    void changeRow();
    void deleteRow();
    bool isEditing() const;
    // Runs an action; a database refusal of a write gets the program's message.
    bool attempt(const std::function<void()>& operation, std::optional<data::WriteOperation> write);

    // Hooks of the registries with rules.
    struct Refusal {
        QString text;             // shown as a warning under "Atenção"
        QWidget* focus = nullptr; // the control that gets the focus
    };
    // Before a new row is started, once the right was granted: false stops
    // "Inserir" (the registry has told the user why).
    virtual bool mayInsert() { return true; }
    // After a new row was started or a row put in edit (defaults, boxes of its own).
    virtual void rowStarted() {}
    // After the required fields, before anything is written.
    virtual std::optional<Refusal> validateRow() { return std::nullopt; }
    // Derived values set into the row before it is written.
    virtual void beforePost() {}
    // Writes the row: by default stamps a new row and posts it. A registry
    // whose writes go through an operation does them here and leaves the
    // dataset browsing on the row written.
    virtual void writeRow();
    // After the row was written, before the success message.
    virtual void afterPost() {}
    // After the success message of a saved row.
    virtual void rowSaved() {}
    // Deletes the current row (already confirmed): by default from the dataset.
    virtual void removeRow();
    // Stands on the row a search screen chose (its key): by default the row
    // is found among those read, reading on, and read again if it is new.
    virtual void showChosenRow(const QVariant& key);
    // Whether a field may be changed in the given state (Insert or Edit).
    virtual bool isFieldEditable(const Field& field, data::Dataset::State state) const { return true; }
    // After the buttons followed the state or the current row.
    virtual void controlsUpdated() {}

    void showEvent(QShowEvent* event) override;
    bool hasUnsavedChanges() const override { return isEditing(); }
    void discardChanges() override;

private:
    QWidget* fieldPanel() const;
    void placeField(std::unique_ptr<Field> field);
    void saveRow();
    void cancelEdits();
    void search();

    void updateControls();
    void followCurrentRow(); // the navigator, then controlsUpdated
    void loadFields();
    void focusFirstField();
    void setGridExpanded(bool expanded);
    void setTabOrderOfControls();
    void showError(const data::DbError& error, std::optional<data::WriteOperation> write);
    void showDatabaseError(const QString& databaseText);

    ScreenServices m_services;
    std::unique_ptr<data::Dataset> m_dataset;
    QString m_screenName;
    std::vector<std::unique_ptr<Field>> m_fields;
    QList<QWidget*> m_panelControls; // in the order they were added
    std::optional<SearchRequest> m_searchRequest;
    QString m_deleteQuestion = QStringLiteral("Confirma exclusão?");
    bool m_deleteConfirmedByDefault = false;
    QString m_savedMessage = QStringLiteral("Cadastro efetuado com sucesso!");
    bool m_rowShownWhileBrowsing = true;

    QGroupBox* m_fieldPanel;
    QFormLayout* m_fieldLayout;
    QGridLayout* m_boxLayout = nullptr; // the boxes
    QList<int> m_boxRowsTaken;          // by column of the boxes' grid
    QList<int> m_boxStartRows;
    std::vector<std::unique_ptr<FieldBox>> m_boxes;
    FocusHints* m_hints = nullptr;
    QLabel* m_hintLine = nullptr;
    RecordNavigator* m_navigator = nullptr;
    QToolButton* m_gridBar = nullptr;
    QTableView* m_grid = nullptr;
    data::DatasetModel* m_model = nullptr;
    QMenu* m_gridMenu = nullptr;
    QList<QPushButton*> m_standardButtons; // by Button
    QList<Button> m_shownButtons;
    QList<QPushButton*> m_extraButtons;
};

} // namespace forms
