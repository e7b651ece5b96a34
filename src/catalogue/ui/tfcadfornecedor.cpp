#include "catalogue/ui/tfcadfornecedor.h"

#include "catalogue/ui/digits_field.h"
#include "forms/text_field.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace catalogue {

using forms::FieldOption;

TFCadFornecedor::TFCadFornecedor(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> suppliers,
                                 QWidget* parent)
    : RegisterScreen(services, std::move(suppliers), QStringLiteral("FCadFornecedor"), parent)
{
    setObjectName(QStringLiteral("FCadFornecedor"));
    setTitle(QStringLiteral("CADASTRO DE FORNECEDOR"));
    setDeleteQuestion(QStringLiteral("Confirma a exclusão?"));

    struct Column {
        const char* name;
        const char* label;
    };
    const Column address[] = {{"ENDERECO", "Endereço"}, {"NUMERO", "Nº"}, {"CEP", "CEP"},      {"COMPL", "Compl"},
                              {"BAIRRO", "Bairro"},     {"UF", "UF"},     {"CIDADE", "Cidade"}};
    const Column contacts[] = {
        {"TEL", "Telefone"}, {"FAX", "Fax"}, {"SITE", "Site"}, {"EMAIL", "Email"}, {"CONTATO", "Contato"}};

    QFormLayout* form = nullptr;
    // Moves the fields just added into a titled group of the panel.
    auto group = [&](const QString& title, const QList<QWidget*>& editors) {
        auto* box = new QGroupBox(title);
        auto* layout = new QFormLayout(box);
        layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QWidget* editor : editors) {
            form = qobject_cast<QFormLayout*>(editor->parentWidget()->layout());
            const QFormLayout::TakeRowResult row = form->takeRow(editor);
            QWidget* caption = row.labelItem->widget();
            delete row.labelItem;
            delete row.fieldItem;
            layout->addRow(caption, editor);
        }
        return box;
    };

    QList<QWidget*> companyEditors;
    companyEditors
        << addTextField(QStringLiteral("NMFANT"), QStringLiteral("Nome Fantasia"), FieldOption::Required).editor();
    companyEditors << addTextField(QStringLiteral("RZSOC"), QStringLiteral("Razão Social")).editor();
    companyEditors << addField<DigitsField>(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), cnpjFormat(),
                                            services.messages, forms::FieldOptions())
                          .editor();
    companyEditors << addTextField(QStringLiteral("IE"), QStringLiteral("Inscr Estad")).editor();
    QList<QWidget*> addressEditors;
    for (const Column& c : address)
        addressEditors << addTextField(QString::fromLatin1(c.name), QString::fromUtf8(c.label)).editor();
    QList<QWidget*> contactEditors;
    for (const Column& c : contacts)
        contactEditors << addTextField(QString::fromLatin1(c.name), QString::fromUtf8(c.label)).editor();

    QGroupBox* companyBox = group(QStringLiteral("Dados da Empresa"), companyEditors);
    QGroupBox* addressBox = group(QStringLiteral("Endereço"), addressEditors);
    QGroupBox* contactBox = group(QStringLiteral("Contatos"), contactEditors);
    form->addRow(companyBox);
    form->addRow(addressBox);
    form->addRow(contactBox);

    setSearch({QStringLiteral("FORNECEDOR"), QStringLiteral("CadFornecedor"), QStringLiteral("LOCALIZAR FORNECEDOR")});

    const std::tuple<const char*, const char*, bool (data::Dataset::*)()> moves[] = {
        {"|<", "btPrimeiro", &data::Dataset::first},
        {"<", "btAnterior", &data::Dataset::prior},
        {">", "btProximo", &data::Dataset::next},
        {">|", "btUltimo", &data::Dataset::last},
    };
    for (const auto& [text, objectName, move] : moves) {
        auto step = move;
        QPushButton* b = addExtraButton(QString::fromLatin1(text), objectName, [this, step] { (dataset().*step)(); });
        b->setMinimumWidth(0);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
        m_navigation << b;
    }
}

void TFCadFornecedor::controlsUpdated()
{
    const bool browsing = !isEditing() && dataset().isOpen() && dataset().currentRow() >= 0;
    for (QPushButton* b : m_navigation)
        b->setEnabled(browsing);
}

} // namespace catalogue
