// The consignment registry, its search and its settlement, offscreen over a
// real server database, and the two consignment documents.
#include "pos/recording_fixture.h"

#include "data/data_module.h"
#include "forms/search_screens.h"
#include "forms/testing/screen_probe.h"
#include "platform/access_rights.h"
#include "platform/testing/recording_message_service.h"
#include "purchasing/consignment_registry.h"
#include "purchasing/consignment_settlement.h"
#include "purchasing/ui/consignment_printing.h"
#include "purchasing/ui/tfbxconsiginterna.h"
#include "purchasing/ui/tfconsig.h"
#include "purchasing/ui/tflocconsig.h"
#include "reports/laid_out_document.h"
#include "reports/report_output.h"
#include "reports/report_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using platform::MessageIcon;

namespace {

// Shows the screen and waits until the window system exposes it, aborting the whole run if it
// never is, so later clicks, typing and focus changes reach a visible widget.
void show(QWidget* screen)
{
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen))
        qFatal("screen not shown");
}

// Moves the focus on, as Tab does, so the field is left.
void leave(QWidget* screen, const char* name)
{
    // Focus goes to the named field first so that the Tab press is delivered to it; the screen's
    // leave-field handling, such as a product lookup or a quantity check, then runs as it does
    // when a user tabs out.
    child<QWidget>(screen, name)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

QString label(QWidget* screen, const char* name) { return child<QLabel>(screen, name)->text(); }

// The search screens the registry opens, answering with the key given for each table.
struct Searches final : forms::SearchScreens {
    // keys maps a table name to the key returned for it; asked records every request in order, so
    // a test can check what the caller passed, such as its callerTag.
    QHash<QString, QVariant> keys;
    QList<forms::SearchRequest> asked;
    std::optional<QVariant> open(const forms::SearchRequest& request, QWidget*) override
    {
        asked << request;
        const auto key = keys.constFind(request.table);
        // A table with no entry in keys yields std::nullopt, so the caller sees no choice made.
        return key == keys.constEnd() ? std::nullopt : std::optional<QVariant>(*key);
    }
};

// Shift 41 open, 12 ARROZ in stock, MARIA SILVA at RUA A 10; today is 10/03/2026.
struct ConsignmentDesk : RecordingShop {
    // The module is connected before the rows are changed. The 12 in stock is the limit the item
    // check compares against, R-5 is the reference printed on the ARROZ line, and any CLIENTE
    // search answers customer 1.
    ConsignmentDesk()
    {
        module.connect(serverFile.params());
        server.execute(QStringLiteral("update PRODUTO set QTDESTATU = 12, REFERENCIA = 'R-5' where CODPROD = 5"));
        server.execute(QStringLiteral("update CLIENTE set ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = 'CENTRO', "
                                      "CIDADE = 'LAGES', UF = 'SC', TEL = '4933330000' where CODCLI = 1"));
        searches.keys.insert(QStringLiteral("CLIENTE"), 1);
    }

    // Bundles the recording message service, the allow-all rights, the session and the fixture's
    // searches, so screens record their messages and get search answers without dialogs.
    forms::ScreenServices services() { return {messages, rights, session, &searches}; }
    forms::SearchOutputs outputs()
    {
        forms::SearchOutputs o;
        // Only showReport is set: each laid-out document a print produces is appended to printed
        // instead of being shown, and that list is what the print assertions count.
        o.showReport = [this](const reports::LaidOutDocument& d, QWidget*) { printed << d; };
        return o;
    }
    // Builds the print callback a screen is given, fixed to one document kind; the code and parent
    // are the ones the screen passes when it calls it.
    std::function<void(qint64, QWidget*)> print(purchasing::ConsignmentDocument document)
    {
        return [this, document](qint64 code, QWidget* parent) {
            purchasing::printConsignment(module, code, document, outputs(), parent);
        };
    }

    // findConsignment answers with found, which is empty unless a test sets it, and today comes
    // from the fixture's clock; the screen is shown before it is returned.
    std::unique_ptr<purchasing::TFConsig> registryScreen()
    {
        auto s = std::make_unique<purchasing::TFConsig>(
            purchasing::TFConsig::Needs{.services = services(),
                                        .server = module,
                                        .findConsignment = [this](QWidget*) { return found; },
                                        .print = print(purchasing::ConsignmentDocument::Consigned),
                                        .today = [this] { return now.date(); }},
            registry);
        show(s.get());
        return s;
    }
    // findConsignment always answers the given code, and pressing btLocalizar right after showing
    // loads that consignment, so the screen arrives with it on display.
    std::unique_ptr<purchasing::TFBxConsigInterna> settlementScreen(qint64 code)
    {
        auto s = std::make_unique<purchasing::TFBxConsigInterna>(
            purchasing::TFBxConsigInterna::Needs{.services = services(),
                                                 .server = module,
                                                 .findConsignment = [code](QWidget*) { return code; },
                                                 .print = print(purchasing::ConsignmentDocument::Settled)},
            settlement);
        show(s.get());
        click(s.get(), "btLocalizar");
        return s;
    }
    // 5 ARROZ and 2 FEIJAO consigned to MARIA, the registration finished.
    qint64 consigned()
    {
        // The items go through the registry rather than a screen; create's code is what the caller
        // gets back for loading, settling or printing.
        const qint64 code =
            registry.create({purchasing::internalConsignment(), 1, QDate(2026, 3, 10), QDate(2026, 4, 10)});
        for (const auto& [product, q] : {std::pair{5, "5"}, std::pair{6, "2"}}) {
            purchasing::ConsignmentItemInput in{code, product, qty(q), std::nullopt};
            registry.addItem(in);
        }
        registry.finishRegistration(code);
        return code;
    }
    QList<platform::testing::ShownMessage> said()
    {
        const auto list = messages.shown();
        messages.clear();
        return list;
    }
    // Text of the newest message, or an empty string when none was shown.
    QString lastText() { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }

    // A server-role module; the screens, the search dataset and printing read through it, while
    // registry and settlement work on server directly.
    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    platform::AllowAllRights rights;
    Searches searches;
    std::optional<qint64> found;
    QList<reports::LaidOutDocument> printed;
    // registry and settlement share the server, the session, the rights and the fixture clock now;
    // settlement also gets the fixture's cash, and a settled sale shows up in CAIXA.
    purchasing::ConsignmentRegistry registry{server, session, rights, [this] { return now; }};
    purchasing::ConsignmentSettlement settlement{server, session, rights, cash, [this] { return now; }};
};

} // namespace

class TstConsignmentScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new consignment: its type before its customer, saved, an item
    // refused beyond the stock and then confirmed, the registration finished.
    void registersAConsignmentWithItsItems()
    {
        ConsignmentDesk d;
        const auto s = d.registryScreen();
        // Asking for the customer before a consignment type is chosen is refused with a message,
        // so the type combo is set before the second try.
        click(s.get(), "btNova");
        click(s.get(), "btLocCliente");
        QCOMPARE(d.lastText(), QStringLiteral("Informe o tipo de consignação!"));
        child<QComboBox>(s.get(), "cbTipoConsig")->setCurrentIndex(1);
        click(s.get(), "btLocCliente");
        // The customer search is opened with callerTag "Consig", and the fixture answers customer
        // 1, whose name and address fill the labels.
        QCOMPARE(d.searches.asked.last().callerTag, QStringLiteral("Consig"));
        QCOMPARE(label(s.get(), "lblNMCLI"), QStringLiteral("MARIA SILVA"));
        QCOMPARE(label(s.get(), "lblENDERECO"), QStringLiteral("RUA A"));
        // Cleared so that lastText can only be the answer to the next save.
        d.messages.clear();
        click(s.get(), "btGravar");
        // Saving without a due date is refused as missing required fields; typing 10042026 fills
        // edVencimento with 10/04/2026.
        QCOMPARE(d.lastText(), QStringLiteral("Campos em destaque obrigatórios!"));
        typeInto(s.get(), "edVencimento", QStringLiteral("10042026"));
        click(s.get(), "btGravar");
        QCOMPARE(d.lastText(),
                 QStringLiteral("Cadastro efetuado com sucesso!\rInforme agora os itens a serem consignados."));
        // A successful save gives the screen a current consignment and enables finishing the
        // registration.
        QVERIFY(s->current());
        QVERIFY(child<QPushButton>(s.get(), "btFinalizarCad")->isEnabled());

        click(s.get(), "btInserirProd");
        typeInto(s.get(), "edCodBarras", QStringLiteral("789"));
        // Leaving the barcode field looks up 789, which is ARROZ.
        leave(s.get(), "edCodBarras");
        QCOMPARE(child<QLineEdit>(s.get(), "edNmProd")->text(), QStringLiteral("ARROZ"));
        d.messages.clear();
        typeInto(s.get(), "ceQtd", QStringLiteral("15"));
        leave(s.get(), "ceQtd");
        // 15 exceeds the 12 in stock, so the quantity is refused with the available 12,000 and the
        // field is cleared.
        QCOMPARE(d.lastText(),
                 QStringLiteral("Quantidade solicitada indisponível no estoque!\r\rQuantidade disponível: 12,000"));
        QVERIFY(child<QLineEdit>(s.get(), "ceQtd")->text().isEmpty());
        typeInto(s.get(), "ceQtd", QStringLiteral("5"));
        click(s.get(), "btConfirmarProd");
        QCOMPARE(d.lastText(), QStringLiteral("Item incluído com sucesso!"));
        // Confirming takes the 5 from stock at once, 12 − 5 = 7, and the total is 5 × 10,00 =
        // 50,00, the same line printsTheDocuments checks.
        QCOMPARE(d.stock(d.server, 5), qty("7"));
        QCOMPARE(label(s.get(), "lblTotalConsignado"), QStringLiteral("50,00"));
        QCOMPARE(child<QTableView>(s.get(), "gridItens")->model()->rowCount(), 1);

        click(s.get(), "btFinalizarCad");
        QCOMPARE(d.lastText(), QStringLiteral("Cadastro finalizado com sucesso!"));
        // Once the registration is finished, btFinalizarCad is disabled.
        QVERIFY(!child<QPushButton>(s.get(), "btFinalizarCad")->isEnabled());
        click(s.get(), "btImprimir");
        QCOMPARE(d.printed.size(), 1);
    }

    // "Excluir consignação" asks first, "Não" preselected; "Sim" deletes it
    // with its items and leaves the screen empty.
    void deletesAfterAsking()
    {
        ConsignmentDesk d;
        const qint64 code = d.consigned();
        const auto s = d.registryScreen();
        s->load(code);
        // The queued false answers "Não"; the CONSIG count staying 1 shows that nothing was
        // deleted.
        d.messages.queueAnswer(false);
        click(s.get(), "btExcluir");
        QCOMPARE(d.messages.shown().size(), 1);
        QCOMPARE(d.messages.shown().first().text, QStringLiteral("Confirma a exclusão?"));
        QCOMPARE(d.messages.shown().first().questionDefault, platform::DefaultButton::No);
        QCOMPARE(d.server.queryValue(QStringLiteral("select count(*) from CONSIG")).toInt(), 1);
        d.messages.queueAnswer(true);
        click(s.get(), "btExcluir");
        // With "Sim" both the consignment and its item rows go, so the two counts add up to 0.
        QCOMPARE(d.server.queryValue(QStringLiteral("select count(*) from CONSIG")).toInt() +
                     d.server.queryValue(QStringLiteral("select count(*) from ITENSCONSIG")).toInt(),
                 0);
        QVERIFY(!s->current());
        QCOMPARE(child<QTableView>(s.get(), "gridItens")->model()->rowCount(), 0);
        QCOMPARE(label(s.get(), "lblNMCLI"), QString());
    }

    // Closing asks what is left undone, the first that applies.
    void asksBeforeClosing_data()
    {
        // state sets how the consignment is left before Escape; question is the expected text,
        // empty when the screen should close without asking.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("question");
        QTest::newRow("editing")
            << "editing"
            << "O cadastro da consignação não está finalizado. \rDeseja sair sem finalizar o cadastro?";
        QTest::newRow("entering an item") << "item"
                                          << "Deseja sair sem salvar as alterações?";
        QTest::newRow("no items") << "empty"
                                  << "O cadastro de consignação selecionado não possui itens adicionados. Deseja sair?";
        QTest::newRow("not finished") << "unfinished"
                                      << "O cadastro da consignação não foi finalizado!\rDeseja sair sem finalizar o "
                                         "cadastro?";
        QTest::newRow("finished") << "finished"
                                  << "";
    }
    void asksBeforeClosing()
    {
        QFETCH(QString, state);
        QFETCH(QString, question);
        ConsignmentDesk d;
        const qint64 code =
            d.registry.create({purchasing::internalConsignment(), 1, QDate(2026, 3, 10), QDate(2026, 4, 10)});
        // Every state but "empty" gets one ARROZ item, so only that row reaches the no-items
        // question; only "finished" is also finished.
        if (state != QLatin1String("empty")) {
            purchasing::ConsignmentItemInput in{code, 5, qty("1"), std::nullopt};
            d.registry.addItem(in);
        }
        if (state == QLatin1String("finished"))
            d.registry.finishRegistration(code);
        const auto s = d.registryScreen();
        s->load(code);
        // "editing" and "item" put the loaded screen into editing or item entry before the close
        // is tried.
        if (state == QLatin1String("editing"))
            click(s.get(), "btAlterar");
        else if (state == QLatin1String("item"))
            click(s.get(), "btInserirProd");
        // The queued "no" is the answer to whichever question Escape raises, and it keeps the
        // screen open.
        d.messages.queueAnswer(false);
        QTest::keyClick(s.get(), Qt::Key_Escape);
        if (question.isEmpty()) {
            QVERIFY(d.messages.shown().isEmpty());
            QVERIFY(!s->isVisible());
            d.messages.queueAnswer(true); // unused
            return;
        }
        // Exactly one question is asked, captioned Atenção, and answering no leaves the screen
        // visible.
        QCOMPARE(d.messages.shown().size(), 1);
        QCOMPARE(d.messages.shown().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(d.messages.shown().first().text, question);
        QVERIFY(s->isVisible());
    }

    // What was sold with its discount, saved item by item, then the
    // settlement; a settled consignment is refused.
    void settlesWhatWasSold()
    {
        ConsignmentDesk d;
        const qint64 code = d.consigned();
        const auto s = d.settlementScreen(code);
        QCOMPARE(label(s.get(), "lblNMCLI"), QStringLiteral("MARIA SILVA"));
        click(s.get(), "btInserirQtd");
        typeInto(s.get(), "ceQtdVendida", QStringLiteral("6"));
        // 6 is more than the 5 ARROZ consigned, so it is refused.
        leave(s.get(), "ceQtdVendida");
        QCOMPARE(d.lastText(), QStringLiteral("Quantidade maior que consignada!"));
        typeInto(s.get(), "ceQtdVendida", QStringLiteral("3"));
        typeInto(s.get(), "cePctDesc", QStringLiteral("10"));
        // 3 sold at 10,00 with 10 % off: 30,00 − 3,00 = 27,00.
        QCOMPARE(label(s.get(), "lblVlQtdVendida"), QStringLiteral("27,00"));
        click(s.get(), "btSalvarItem");
        QCOMPARE(label(s.get(), "lblTotalVendas"), QStringLiteral("27,00"));
        d.messages.clear();
        // Finishing books the sale: the 2 unsold ARROZ go back to stock, 7 + 2 = 9, and CAIXA gets
        // the 27,00 sold.
        click(s.get(), "btFinalizar");
        QCOMPARE(d.lastText(), QStringLiteral("Consignação finalizada!"));
        QCOMPARE(d.messages.shown().last().icon, MessageIcon::Information);
        QCOMPARE(label(s.get(), "lblSTATUS"), QStringLiteral("Finalizada"));
        QCOMPARE(d.stock(d.server, 5), qty("9"));
        QCOMPARE(d.server.queryValue(QStringLiteral("select sum(VLLANC) from CAIXA")).value<core::Money>(),
                 money("27,00"));
        // After the settlement both finishing again and entering a quantity are refused with the
        // same text as the success, but under a warning icon instead of information.
        for (const char* button : {"btFinalizar", "btInserirQtd"}) {
            d.messages.clear();
            click(s.get(), button);
            QCOMPARE(d.lastText(), QStringLiteral("Consignação finalizada!"));
            QCOMPARE(d.messages.shown().last().icon, MessageIcon::Warning);
        }
    }

    // "Situação:" narrows the search; "Imprimir" in the report prints the
    // current consignment.
    void searchesAndPrints()
    {
        ConsignmentDesk d;
        // Both consignments are MARIA's: the first settled at once, the second left pending.
        const qint64 settled = d.consigned();
        d.settlement.settle(settled);
        const qint64 pending = d.consigned();
        // The search screen works over the module's CONSIG dataset and prints the consigned
        // document for the current row.
        purchasing::TFLocConsig s(d.services(), d.module.dataset(QStringLiteral("CONSIG")),
                                  d.print(purchasing::ConsignmentDocument::Consigned));
        s.setCaller(QStringLiteral("RelatConsig"), QStringLiteral("RELATÓRIO DE CONSIGNAÇÃO"), false, true);
        show(&s);
        child<QComboBox>(&s, "cbLocalizarPor")->setCurrentIndex(2);
        typeInto(&s, "edValor", QStringLiteral("MARIA"));
        // Runs the search again and collects CODCAD of each result row in order.
        const auto codes = [&] {
            click(&s, "btLocalizar");
            QList<qint64> list;
            for (int row = 0; row < s.dataset().recordCount(); ++row)
                list << s.dataset().valueAt(row, QStringLiteral("CODCAD")).toLongLong();
            return list;
        };
        // The default situation lists only the pending consignment, index 1 only the settled one,
        // and index 2 both.
        QCOMPARE(codes(), QList<qint64>{pending});
        s.situationChoice()->setCurrentIndex(1);
        QCOMPARE(codes(), QList<qint64>{settled});
        s.situationChoice()->setCurrentIndex(2);
        QCOMPARE(codes(), (QList<qint64>{settled, pending}));
        // The dataset's first row is the settled consignment, and the printed page's "Código:"
        // shows its code, so "Imprimir" prints the current row.
        s.dataset().first();
        click(&s, "btImprimir");
        QCOMPARE(d.printed.size(), 1);
        QCOMPARE(reports::probe::valueAfter(d.printed[0].pages[0], QStringLiteral("Código:")),
                 QString::number(settled));
    }

    // Both documents: the head, one line an item and the totals, also as PDF.
    void printsTheDocuments_data()
    {
        // document carries the ConsignmentDocument as an int; each of lines must appear in the PDF
        // text once runs of spaces are collapsed.
        QTest::addColumn<int>("document");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("pprConsignacao") << int(purchasing::ConsignmentDocument::Consigned)
                                        << QStringList{"CONSIGNAÇÃO DE PRODUTO", "Cliente/Fornecedor: 1 - MARIA SILVA",
                                                       "789 ARROZ R-5 5,000 UN 10,00 0,00 % 10,00 % 50,00",
                                                       "TOTAL GERAL: 67,20", "Ass. Cliente:"};
        // The settled line shows the 3 sold with 10 % off as 27,00; TOTAL GERAL 67,20 is the 50,00
        // ARROZ line plus the FEIJAO line.
        QTest::newRow("pprBxConsig") << int(purchasing::ConsignmentDocument::Settled)
                                     << QStringList{"FINALIZAÇÃO DE CONSIGNAÇÃO", "Finalizado em: 10/03/2026",
                                                    "789 ARROZ 5,000 UN 10,00 10,00 % 50,00 3,000 27,00",
                                                    "TOTAL GERAL: 67,20 27,00", "Ass. Responsável:"};
    }
    void printsTheDocuments()
    {
        QFETCH(int, document);
        QFETCH(QStringList, lines);
        ConsignmentDesk d;
        d.server.execute(QStringLiteral("update PRODUTO set REFERENCIA = 'R-5' where CODPROD = 5"));
        const qint64 code = d.consigned();
        // The lowest item code is taken as the ARROZ item, the first one consigned added.
        const QVariant first = d.server.queryValue(QStringLiteral("select min(CODCAD) from ITENSCONSIG"));
        // Records 3 ARROZ sold with 10 % off before settling, giving the 27,00 on the settled
        // document.
        d.settlement.recordSold(first.toLongLong(), qty("3"), money("10"));
        d.settlement.settle(code);
        // Printed directly, with no screen and no parent widget.
        purchasing::printConsignment(d.module, code, static_cast<purchasing::ConsignmentDocument>(document),
                                     d.outputs(), nullptr);
        QCOMPARE(d.printed.size(), 1);
        // The PDF text checks need pdftotext; without it the test is skipped, after the print
        // count has been checked.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("consignment.pdf"));
        QVERIFY(reports::writePdf(d.printed[0], pdf));
        QString text = reports::probe::pdfPages(pdf).join(QLatin1Char('\n'));
        // Collapsing runs of spaces lets the expected lines use single spaces whatever the column
        // layout.
        text.replace(QRegularExpression(QStringLiteral("[ ]+")), QStringLiteral(" "));
        for (const QString& line : lines)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
    }
};

QTEST_MAIN(TstConsignmentScreens)
#include "tst_consignment_screens.moc"
