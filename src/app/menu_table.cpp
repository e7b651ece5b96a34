/*
 * Holds the main window's fixed command table: each menu entry or toolbar-only command with its
 * menu path, shortcut, admission check, module, action and target screen, plus the toolbar buttons
 * that point at those commands by id. The helpers screen, special and report build a MenuCommand,
 * and hiddenEntry and afterLine wrap a finished one to set a single flag. buildCommands and
 * buildToolbar run once, on the first call to menuCommands or toolbarButtons, whose function-local
 * statics keep the lists for the rest of the run. findMenuCommand searches the command list by id,
 * which is how a toolbar button's command string is turned into its command.
 */
#include "app/menu_table.h"

namespace app {

namespace {

using C = cash::AdmissionRule;

// Parses text such as "Ctrl+Alt+R" as a Qt key sequence; the text is read as Latin-1.
QKeySequence keys(const char* text) { return QKeySequence(QString::fromLatin1(text)); }

// An entry that opens a screen after its checks; the module of a right is the
// screen's class name without its leading "T".
MenuCommand screen(const char* id, QStringList path, QKeySequence shortcut, cash::AdmissionRule check,
                   const char* screenClass)
{
    // Fields not set here keep the struct's defaults: action OpenScreen, not hidden, no line
    // above, and an empty caller tag and title.
    MenuCommand command;
    command.id = QString::fromLatin1(id);
    command.path = std::move(path);
    command.shortcut = shortcut;
    command.check = check;
    command.screen = QString::fromLatin1(screenClass);
    // Every check other than None and AdministrativeGroup gets a module. For example, check Right
    // with "TFCadFornecedor" gives module "FCadFornecedor", while "TFCAU" under
    // AdministrativeGroup and "TFCadEmpresa" under None keep an empty module.
    if (check != C::None && check != C::AdministrativeGroup)
        command.module = command.screen.mid(1);
    return command;
}

// An entry with its own way of opening its screen.
MenuCommand special(const char* id, QStringList path, QKeySequence shortcut, MenuAction action,
                    const char* screenClass = "", const char* module = "", const char* callerTag = "")
{
    // Goes through screen with check None so that no module is derived, then sets the module from
    // the argument instead. mnuVenda therefore has check None but module "FVendas". With all the
    // defaults, as for mnuTrocarUsuario, the screen class, module and caller tag stay empty.
    MenuCommand command = screen(id, std::move(path), shortcut, C::None, screenClass);
    // Replaces the OpenScreen default that screen left in place.
    command.action = action;
    command.module = QString::fromLatin1(module);
    // Examples from the table: "Etiquetas" for the price-label search and "Princ" for
    // tbSincronizar.
    command.callerTag = QString::fromLatin1(callerTag);
    return command;
}

// A search screen opened in report mode.
MenuCommand report(const char* id, QStringList path, cash::AdmissionRule check, const char* screenClass,
                   const char* tag, QString title)
{
    // Report entries never get a shortcut. The module still comes from screen: check Right with
    // "TFLocCliente" gives "FLocCliente", while check None, as for the hidden mnuRelatPedCompras,
    // gives none.
    MenuCommand command = screen(id, std::move(path), {}, check, screenClass);
    // Examples: "RelatCliente" for the customer report; mnuBancoDados and mnuAtualizacoes pass
    // "FPrinc" with an empty title.
    command.callerTag = QString::fromLatin1(tag);
    command.title = std::move(title);
    return command;
}

// Takes the command by value and returns the changed copy, so it can wrap any builder call inside
// the initialiser list. A hidden entry stays in the table, and findMenuCommand still finds it.
MenuCommand hiddenEntry(MenuCommand command)
{
    command.hidden = true;
    return command;
}

// Uses the same by-value pattern as hiddenEntry. The flag asks for a line above this entry, so it
// goes on the first entry of each group.
MenuCommand afterLine(MenuCommand command)
{
    command.separatorBefore = true;
    return command;
}

// Titles of the top-level menus. Each non-empty command path starts with one of them, and
// topLevelMenus returns them in this order. They contain non-ASCII letters, which is why they are
// QStringLiteral rather than Latin-1 text.
const QString Cadastros = QStringLiteral("Cadastros");
const QString Movimentos = QStringLiteral("Movimentos");
const QString Relatorios = QStringLiteral("Relatórios");
const QString Manutencao = QStringLiteral("Manutenção");
const QString Configuracoes = QStringLiteral("Configurações");
const QString Ajuda = QStringLiteral("Ajuda");

// Path elements between the first and the last name a submenu: {Cadastros, "Produto", "Grupo de
// Produtos"} places the entry under Cadastros, then Produto. Ids must stay unique, because
// findMenuCommand returns only the first match.
QList<MenuCommand> buildCommands()
{
    // The shared submenu title for the six Relatórios product entries; the Cadastros submenu uses
    // the separate title "Produto".
    const QString produtos = QStringLiteral("Produtos");
    // Only mnuControleAcesso uses AdministrativeGroup, and only mnuCancVenda uses
    // RightThenOpenShift. ShiftThenRight sits on the receivable, payable and cheque registers, and
    // OpenShiftThenRight on most Movimentos entries.
    QList<MenuCommand> commands{
        screen("mnuEstabelecimento", {Cadastros, QStringLiteral("Estabelecimento")}, keys("Ctrl+E"), C::None,
               "TFCadEmpresa"),
        afterLine(screen("mnuCadUsuarios",
                         {Cadastros, QStringLiteral("Usuario"), QStringLiteral("Cadastro de Usuarios")}, {}, C::Right,
                         "TFCadUser")),
        screen("mnuControleAcesso",
               {Cadastros, QStringLiteral("Usuario"), QStringLiteral("Controle de Acesso de Usuários")}, {},
               C::AdministrativeGroup, "TFCAU"),
        afterLine(screen("mnuFornecedor", {Cadastros, QStringLiteral("Fornecedor")}, keys("Ctrl+F"), C::Right,
                         "TFCadFornecedor")),
        screen("mnuGrupo", {Cadastros, QStringLiteral("Produto"), QStringLiteral("Grupo de Produtos")}, keys("Ctrl+G"),
               C::Right, "TFCadGrupo"),
        screen("mnuFabricante", {Cadastros, QStringLiteral("Produto"), QStringLiteral("Fabricante/Marca")},
               keys("Ctrl+M"), C::Right, "TFCadFabricante"),
        screen("mnuUnidade", {Cadastros, QStringLiteral("Produto"), QStringLiteral("Unidade de Venda")}, keys("Ctrl+N"),
               C::Right, "TFCadUnidMed"),
        screen("mnuProduto", {Cadastros, QStringLiteral("Produto"), QStringLiteral("Cadastro de Produto")},
               keys("Ctrl+P"), C::Right, "TFCadProduto"),
        screen("mnuPedCompra", {Cadastros, QStringLiteral("Pedido de Compra")}, {}, C::Right, "TFCadPedCompras"),
        screen("mnuConsignacao", {Cadastros, QStringLiteral("Consignação de Produto")}, {}, C::Right, "TFConsig"),
        screen("mnuCliente", {Cadastros, QStringLiteral("Cliente")}, keys("Ctrl+C"), C::Right, "TFCadCliente"),
        afterLine(screen("mnuMaquinas", {Cadastros, QStringLiteral("Máquinas")}, {}, C::None, "TFCadNrMAQ")),
        screen("mnuCaixa", {Cadastros, QStringLiteral("Caixa")}, {}, C::Right, "TFCadCaixas"),
        afterLine(screen("mnuCadCAR", {Cadastros, QStringLiteral("Contas"), QStringLiteral("À Receber")},
                         keys("Ctrl+Alt+R"), C::ShiftThenRight, "TFCadCAR")),
        screen("mnuCadCAP", {Cadastros, QStringLiteral("Contas"), QStringLiteral("À Pagar")}, keys("Ctrl+Alt+P"),
               C::ShiftThenRight, "TFCadCAP"),
        screen("mnuContasBancarias", {Cadastros, QStringLiteral("Contas Bancárias")}, keys("Ctrl+B"), C::Right,
               "TFCadCB"),
        screen("mnuCartoes", {Cadastros, QStringLiteral("Cartões")}, {}, C::Right, "TFCadOpCartao"),
        screen("mnuCadCheques", {Cadastros, QStringLiteral("Cheques Recebidos")}, {}, C::ShiftThenRight, "TFCadCHQCLI"),
        afterLine(special("mnuTrocarUsuario", {Cadastros, QStringLiteral("Trocar Usuário")}, keys("Ctrl+T"),
                          MenuAction::SwitchUser)),

        // The shift opening runs its own checks.
        special("mnuAberturaCaixa", {Movimentos, QStringLiteral("Caixa"), QStringLiteral("Abertura do Caixa")},
                keys("Ctrl+Alt+A"), MenuAction::ShiftOpening, "TFAbertCaixa", "FAbertCaixa"),
        screen("mnuLancCaixa", {Movimentos, QStringLiteral("Caixa"), QStringLiteral("Lançamentos do Caixa")},
               keys("Ctrl+Alt+C"), C::OpenShiftThenRight, "TFCadLancCaixa"),
        screen("mnuFechCaixa", {Movimentos, QStringLiteral("Caixa"), QStringLiteral("Fechamento do Caixa")},
               keys("Ctrl+Alt+F"), C::OpenShiftThenRight, "TFFechCaixa"),
        afterLine(screen("mnuLancCB", {Movimentos, QStringLiteral("Lcto. em Conta Bancária")}, keys("Alt+B"),
                         C::OpenShiftThenRight, "TFCadLancCB")),
        afterLine(screen("mnuPreVenda", {Movimentos, QStringLiteral("Pré Venda")}, {}, C::Right, "TFCadPreVenda")),
        special("mnuVenda", {Movimentos, QStringLiteral("Venda")}, keys("Ctrl+V"), MenuAction::Sale, "TFVendas",
                "FVendas"),
        afterLine(screen("mnuBxCAR", {Movimentos, QStringLiteral("Fechamento de Contas"), QStringLiteral("a Receber")},
                         keys("Alt+R"), C::OpenShiftThenRight, "TFBxCAR")),
        screen("mnuBxCAP", {Movimentos, QStringLiteral("Fechamento de Contas"), QStringLiteral("a Pagar")},
               keys("Alt+P"), C::OpenShiftThenRight, "TFBxCAP"),
        screen("mnuBxCheque", {Movimentos, QStringLiteral("Cheque"), QStringLiteral("Dar baixa em cheque recebido")},
               {}, C::OpenShiftThenRight, "TFBxCHQCLI"),
        screen("mnuBxPedCompra",
               {Movimentos, QStringLiteral("Pedidos"), QStringLiteral("Dar baixa em pedido de compra")}, {},
               C::OpenShiftThenRight, "TFBxPedCompras"),
        screen("mnuImportaNFe",
               {Movimentos, QStringLiteral("Pedidos"), QStringLiteral("Importar NF-e de compra (XML)")}, {},
               C::OpenShiftThenRight, "TFImportaNFe"),
        afterLine(
            screen("mnuAjusteEstoque", {Movimentos, QStringLiteral("Ajuste de estoque")}, {}, C::Right, "TFAjusEstq")),
        screen("mnuBxConsignacao",
               {Movimentos, QStringLiteral("Consignação"), QStringLiteral("Finalizar Consignação Interna")}, {},
               C::OpenShiftThenRight, "TFBxConsigInterna"),
        screen("mnuTroca", {Movimentos, QStringLiteral("Troca de Mercadorias")}, {}, C::OpenShiftThenRight, "TFTroca"),
        screen("mnuReajustePrecos", {Movimentos, QStringLiteral("Reajuste de Preços de Produtos")}, {}, C::Right,
               "TFAlteraVlProd"),
        afterLine(screen("mnuCancVenda", {Movimentos, QStringLiteral("Cancelamento de Vendas")}, {},
                         C::RightThenOpenShift, "TFCancVenda")),

        report("mnuRelatFornecedores", {Relatorios, QStringLiteral("Relatório de Fornecedores")}, C::Right,
               "TFLocFornecedor", "RelatFornecedor", QStringLiteral("RELATÓRIO DE FORNECEDORES")),
        report("mnuRelatGrupos", {Relatorios, produtos, QStringLiteral("Relatório de Grupos")}, C::Right, "TFLocGrupo",
               "RelatGrupo", QStringLiteral("RELATÓRIO DE GRUPO DE PRODUTOS")),
        report("mnuRelatFabricantes", {Relatorios, produtos, QStringLiteral("Relatório de Fabricante/Marca")}, C::Right,
               "TFLocFabricante", "RelatFabricante", QStringLiteral("RELATÓRIO DE FABRICANTE/MARCA")),
        report("mnuRelatProdutos", {Relatorios, produtos, QStringLiteral("Relatório de Produtos")}, C::Right,
               "TFLocProduto", "RelatProduto", QStringLiteral("RELATÓRIO DE PRODUTO")),
        screen("mnuRelatProdVendidos", {Relatorios, produtos, QStringLiteral("Relatório de Produtos Vendidos")}, {},
               C::Right, "TFRelatProdVend"),
        special("mnuEtiquetas", {Relatorios, produtos, QStringLiteral("Imprimir Etiquetas de Preços")}, {},
                MenuAction::PriceLabels, "TFLocProduto", "FLocProduto", "Etiquetas"),
        screen("mnuRelatComplementares", {Relatorios, produtos, QStringLiteral("Relatórios complementares")}, {},
               C::Right, "TFRelatProdOutros"),
        afterLine(report("mnuRelatClientes", {Relatorios, QStringLiteral("Relatório de Clientes")}, C::Right,
                         "TFLocCliente", "RelatCliente", QStringLiteral("RELATÓRIO DE CLIENTE"))),
        report("mnuRelatCAR", {Relatorios, QStringLiteral("Contas"), QStringLiteral("Relatório de Contas a Receber")},
               C::Right, "TFLocCar", "RelatCAR", QStringLiteral("RELATÓRIO DE CONTAS A RECEBER")),
        report("mnuRelatCAP", {Relatorios, QStringLiteral("Contas"), QStringLiteral("Relatório de Contas a Pagar")},
               C::Right, "TFLocCap", "RelatCAP", QStringLiteral(" RELATÓRIO DE CONTAS A PAGAR")),
        report("mnuRelatCheques", {Relatorios, QStringLiteral("Cheques Recebidos")}, C::Right, "TFLocCHQCLI",
               "RelatCHQCLI", QStringLiteral("RELATÓRIO DE CHEQUE RECEBIDO")),
        afterLine(screen("mnuRelatAfCaixa", {Relatorios, QStringLiteral("Abertura/Fechamento do Caixa")}, {}, C::Right,
                         "TFLocAfCaixa")),
        screen("mnuGrafAfCaixa", {Relatorios, QStringLiteral("Gráfico Fechamento do Caixa")}, {}, C::Right,
               "TFGrafAFCaixa"),
        screen("mnuGrafEstoque", {Relatorios, QStringLiteral("Gráfico Controle de Estoque (Vendas)")}, {}, C::None,
               "TFGrafCEst"),
        afterLine(report("mnuRelatLancCaixa", {Relatorios, QStringLiteral("Relatório de Lançamentos do Caixa")},
                         C::Right, "TFLocLancCaixa", "RelatLancCaixa",
                         QStringLiteral("RELATÓRIO DE LANÇAMENTOS DO CAIXA"))),
        report("mnuRelatVendas", {Relatorios, QStringLiteral("Relatório de Vendas")}, C::Right, "TFLocVendas",
               "RelatVendas", QStringLiteral("RELATÓRIO DE VENDAS")),
        report("mnuRelatLancCB", {Relatorios, QStringLiteral("Relatório de Lançamentos Bancários")}, C::Right,
               "TFLocLancCB", "RelatLancCB", QStringLiteral("RELATÓRIO DE LANÇAMENTO BANCÁRIO")),
        hiddenEntry(report("mnuRelatPedCompras", {Relatorios, QStringLiteral("Relatório de Pedidos de Compras")},
                           C::None, "TFLocPedCompras", "RelatPedCompras",
                           QStringLiteral("RELATÓRIO DE PEDIDO DE COMPRA"))),
        report("mnuRelatConsignacao", {Relatorios, QStringLiteral("Consignação de Produtos")}, C::Right, "TFLocConsig",
               "RelatConsig", QStringLiteral("RELATÓRIO DE CONSIGNAÇÃO")),
        afterLine(screen("mnuRelatLucro", {Relatorios, QStringLiteral("Relatório de Lucro Em Vendas (BETA)")}, {},
                         C::None, "TFRelatLucro")),
        screen("mnuReimpCupom", {Relatorios, QStringLiteral("2ª Via de Cupom Não Fiscal")}, {}, C::None,
               "TFReimpCupom"),
        screen("mnuRelatHistPrecos", {Relatorios, QStringLiteral("Relatório de Reajuste de Preços de Produtos")}, {},
               C::None, "TFLocHistProd"),

        screen("mnuBackup", {Manutencao, QStringLiteral("Cópia de Segurança da Base de Dados")}, {}, C::Right,
               "TFBackup"),
        screen("mnuRestore", {Manutencao, QStringLiteral("Restaurar Cópia de Segurança da Base de Dados")}, {},
               C::Right, "TFRestore"),
        afterLine(
            screen("mnuManutBaseLocal",
                   {Manutencao, QStringLiteral("Base Local"), QStringLiteral("Realizar manutenção na base local")}, {},
                   C::None, "TFManutBaseLocal")),

        screen("mnuJanelas", {Configuracoes, QStringLiteral("Janelas")}, {}, C::Right, "TFCentralizar"),
        screen("mnuDefCaixa", {Configuracoes, QStringLiteral("Definição de Caixa")}, {}, C::Right, "TFDefCaixas"),
        screen("mnuVincularMaquina", {Configuracoes, QStringLiteral("Vincular Máquina")}, {}, C::None, "TFVincNrMAQ"),
        afterLine(report("mnuBancoDados", {Configuracoes, QStringLiteral("Banco de Dados")}, C::Right, "TFIPServidor",
                         "FPrinc", {})),
        hiddenEntry(screen("mnuBaseLocal", {Configuracoes, QStringLiteral("Local")}, {}, C::None, "TFBaseLocal")),
        screen("mnuBalanca", {Configuracoes, QStringLiteral("Balança")}, {}, C::Right, "TFConfigBal"),
        screen("mnuImpressoraCupom", {Configuracoes, QStringLiteral("Impressora de Cupom")}, {}, C::Right,
               "TFConfigImpCupom"),
        screen("mnuBalancaSerial", {Configuracoes, QStringLiteral("Balança Serial")}, {}, C::Right,
               "TFConfigBalSerial"),
        screen("mnuVisorCliente", {Configuracoes, QStringLiteral("Visor do Cliente")}, {}, C::Right, "TFConfigVisor"),

        screen("mnuIndiceAjuda", {Ajuda, QStringLiteral("Índice da Ajuda")}, QKeySequence(Qt::Key_F1), C::None,
               "TFIndiceAjuda"),
        screen("mnuSobre", {Ajuda, QStringLiteral("Sobre o Sistema")}, {}, C::None, "TFSobre"),
        afterLine(report("mnuAtualizacoes", {Ajuda, QStringLiteral("Verificar atualizações")}, C::None, "TFNovaVersao",
                         "FPrinc", {})),

        // Toolbar only.
        screen("tbLembrete", {}, {}, C::Right, "TFLembrete"),
        special("tbSincronizar", {}, {}, MenuAction::Resynchronise, "TFServDesc", "", "Princ"),
    };
    // The only lasting copy of this list is the static that menuCommands initialises from it.
    return commands;
}

// Fills the ToolbarButton fields in declaration order, with the gap flag starting false; only
// afterGap sets it. offlineDisabled defaults to true, so only buttons that pass false stay usable
// while the menus are hidden.
ToolbarButton button(const char* command, QString hint, MenuIcon icon, bool followsMenuEntry,
                     bool offlineDisabled = true)
{
    return {QString::fromLatin1(command), std::move(hint), icon, followsMenuEntry, offlineDisabled, false};
}

// Uses the same pattern as afterLine, here for a gap on the toolbar before the button.
ToolbarButton afterGap(ToolbarButton button)
{
    button.separatorBefore = true;
    return button;
}

// Buttons in toolbar order. Each command string matches an id in buildCommands, so renaming an id
// means changing both lists. Five buttons pass offlineDisabled false: mnuVenda, mnuCancVenda,
// mnuTroca, mnuAtualizacoes and tbSincronizar.
QList<ToolbarButton> buildToolbar()
{
    return {
        button("mnuCadUsuarios", QStringLiteral("Cadastro de Usuário"), MenuIcon::User, true),
        button("mnuFornecedor", QStringLiteral("Cadastro de Fornecedor"), MenuIcon::Supplier, true),
        button("mnuProduto", QStringLiteral("Cadastro de Produto"), MenuIcon::Product, true),
        button("mnuPedCompra", QStringLiteral("Cadastro de Pedido de Compra"), MenuIcon::PurchaseOrder, true),
        button("mnuBxPedCompra", QStringLiteral("Dar Baixa em Pedido de Compra"), MenuIcon::OrderReceipt, true),
        button("mnuCliente", QStringLiteral("Cadastro de Cliente"), MenuIcon::Customer, true),
        button("mnuCadCAR", QStringLiteral("Cadastro de Conta a Receber"), MenuIcon::Receivable, true),
        button("mnuBxCAR", QStringLiteral("Fechar conta a receber"), MenuIcon::ReceivableSettlement, true),
        button("mnuCadCAP", QStringLiteral("Cadastro de Conta a Pagar"), MenuIcon::Payable, true),
        button("mnuBxCAP", QStringLiteral("Fechar conta a pagar"), MenuIcon::PayableSettlement, true),
        button("mnuCartoes", QStringLiteral("Cadastro de Cartão"), MenuIcon::Card, true),
        button("mnuAberturaCaixa", QStringLiteral("Abrir Caixa"), MenuIcon::ShiftOpening, true),
        afterGap(button("mnuPreVenda", QStringLiteral("Pré-venda"), MenuIcon::PreSale, false)),
        button("mnuVenda", QStringLiteral("Venda"), MenuIcon::Sale, true, false),
        button("mnuCancVenda", QStringLiteral("Cancelar Venda"), MenuIcon::SaleCancellation, false, false),
        button("mnuTroca", QStringLiteral("Troca de Mercadoria"), MenuIcon::Exchange, false, false),
        afterGap(button("mnuLancCaixa", QStringLiteral("Lançamentos do Caixa"), MenuIcon::CashEntry, true)),
        button("mnuLancCB", QStringLiteral("Lançamentos em Conta Bancária"), MenuIcon::BankEntry, true),
        button("mnuFechCaixa", QStringLiteral("Fechar Caixa"), MenuIcon::ShiftClosing, true),
        afterGap(button("mnuGrafAfCaixa", QStringLiteral("Gráfico do Fechamento do Caixa"), MenuIcon::Chart, false)),
        button("tbLembrete", QStringLiteral("Lembrete"), MenuIcon::Reminder, false),
        afterGap(button("mnuTrocarUsuario", QStringLiteral("Trocar Usuário"), MenuIcon::SwitchUser, false)),
        button("mnuAtualizacoes", QStringLiteral("Verificar atualizações"), MenuIcon::Update, false, false),
        // Stays usable while the menus are hidden: it is the way back after a dismissed resynchronisation.
        button("tbSincronizar", QStringLiteral("Sincronizar Banco de Dados"), MenuIcon::Synchronise, false, false),
    };
}

} // namespace

// The function-local static copies the six titles on the first call and returns that same list on
// every later call.
const QStringList& topLevelMenus()
{
    static const QStringList menus{Cadastros, Movimentos, Relatorios, Manutencao, Configuracoes, Ajuda};
    return menus;
}

// buildCommands runs only on the first call. C++ initialises this static exactly once, even when
// first calls happen at the same time, and every reference returned points at the same list.
const QList<MenuCommand>& menuCommands()
{
    static const QList<MenuCommand> commands = buildCommands();
    return commands;
}

// Follows the same once-only pattern as menuCommands, for the toolbar.
const QList<ToolbarButton>& toolbarButtons()
{
    static const QList<ToolbarButton> buttons = buildToolbar();
    return buttons;
}

// Searches the whole table in order. The returned pointer addresses an element of the static list,
// so it stays valid until exit and must not be freed. An unknown or empty id gives nullptr, which
// callers have to check for.
const MenuCommand* findMenuCommand(const QString& id)
{
    for (const MenuCommand& command : menuCommands()) {
        // QString equality is case-sensitive, so "MnuVenda" finds nothing.
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

} // namespace app
