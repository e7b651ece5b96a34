/*
 * Builds the supplier registry screen over the FORNECEDOR dataset. The fields sit in three boxes:
 * company data, address and contacts. It also has a delete confirmation, a search and a record
 * navigator, while the rest of the behaviour comes from RegisterScreen.
 */
#include "catalogue/ui/tfcadfornecedor.h"

#include "catalogue/ui/digits_field.h"
#include "forms/text_field.h"

namespace catalogue {

using forms::FieldOption;

TFCadFornecedor::TFCadFornecedor(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> suppliers,
                                 QWidget* parent)
    : RegisterScreen(services, std::move(suppliers), QStringLiteral("FCadFornecedor"), parent)
{
    setObjectName(QStringLiteral("FCadFornecedor"));
    setTitle(QStringLiteral("CADASTRO DE FORNECEDOR"));
    setDeleteQuestion(QStringLiteral("Confirma a exclusão?"));

    // Pairs a dataset column with its label. Names are plain Latin-1 and labels are UTF-8 because
    // of their accents, so the loops below convert each one differently.
    struct Column {
        const char* name;
        const char* label;
    };
    const Column address[] = {{"ENDERECO", "Endereço"}, {"NUMERO", "Nº"}, {"CEP", "CEP"},      {"COMPL", "Compl"},
                              {"BAIRRO", "Bairro"},     {"UF", "UF"},     {"CIDADE", "Cidade"}};
    const Column contacts[] = {
        {"TEL", "Telefone"}, {"FAX", "Fax"}, {"SITE", "Site"}, {"EMAIL", "Email"}, {"CONTATO", "Contato"}};

    addFieldBox(QStringLiteral("Dados da Empresa"));
    addTextField(QStringLiteral("NMFANT"), QStringLiteral("Nome Fantasia"), FieldOption::Required);
    addTextField(QStringLiteral("RZSOC"), QStringLiteral("Razão Social"));
    // Only the CNPJ uses DigitsField with the cnpjFormat mask. It is also the only field here
    // handed the message service; every other field is a plain text field.
    addField<DigitsField>(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), cnpjFormat(), services.messages,
                          forms::FieldOptions());
    addTextField(QStringLiteral("IE"), QStringLiteral("Inscr Estad"));
    addFieldBox(QStringLiteral("Endereço"));
    // The address and contact fields are added in array order, so reordering an array reorders the
    // form.
    for (const Column& c : address)
        addTextField(QString::fromLatin1(c.name), QString::fromUtf8(c.label));
    addFieldBox(QStringLiteral("Contatos"));
    for (const Column& c : contacts)
        addTextField(QString::fromLatin1(c.name), QString::fromUtf8(c.label));

    setSearch({QStringLiteral("FORNECEDOR"), QStringLiteral("CadFornecedor"), QStringLiteral("LOCALIZAR FORNECEDOR")});
    // Added after every field box, so the first/prior/next/last controls come after all the data
    // fields.
    addRecordNavigator();
}

} // namespace catalogue
