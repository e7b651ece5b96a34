// The sale screen's small dialogs: search mode, price table, scale label,
// the scale settings and the discount dialog.
#include "forms/screen_catalog.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"
#include "pos/scale_label.h"
#include "pos/ui/tfalteracampoprocura.h"
#include "pos/ui/tfconfigbal.h"
#include "pos/ui/tfdesconto.h"
#include "pos/ui/tflocprodbalvenda.h"
#include "pos/ui/tfseltabpreco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using platform::testing::RecordingMessageService;

namespace {

// A caller's mode that keeps what "Aplicar" sent and answers as told.
class ScriptedMode final : public pos::DiscountMode {
public:
    // Hands the dialog whatever the test put in `given`, so a test can fix or free the operation
    // and unit choices.
    pos::DiscountSetup setup() const override { return given; }
    // Keeps every request the dialog sends and returns `next`. The test can then check what was
    // sent and decide whether the dialog closes.
    pos::DiscountNext apply(const pos::DiscountRequest& request, platform::MessageService&) override
    {
        requests.append(request);
        return next;
    }
    pos::DiscountSetup given;
    // The dialog stays open after applying unless a test sets another answer;
    // `discountDialogWithFixedChoices` relies on this.
    pos::DiscountNext next = pos::DiscountNext::Stay;
    QList<pos::DiscountRequest> requests;
};

} // namespace

class TstCheckoutDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchModeStartsWithNothingChosen()
    {
        RecordingMessageService messages;
        pos::TFAlteraCampoProcura none(messages);
        none.show();
        QTest::mouseClick(none.findChild<QPushButton*>(QStringLiteral("btConfirmar")), Qt::LeftButton);
        QCOMPARE(none.result(), int(QDialog::Accepted));
        QVERIFY(!none.choice());

        pos::TFAlteraCampoProcura chosen(messages);
        chosen.show();
        chosen.list()->setCurrentRow(2);
        QTest::mouseClick(chosen.findChild<QPushButton*>(QStringLiteral("btConfirmar")), Qt::LeftButton);
        QCOMPARE(chosen.choice(), std::optional<int>(2));
    }

    void priceTableStartsWithTheFirst()
    {
        RecordingMessageService messages;
        pos::TFSelTabPreco dialog(messages);
        QCOMPARE(dialog.chosen(), pos::PriceTable::I);
        dialog.list()->setCurrentRow(1);
        QCOMPARE(dialog.chosen(), pos::PriceTable::II);
    }

    void scaleSettingsSaveAPreset()
    {
        QTemporaryDir dir;
        RecordingMessageService messages;
        const platform::InstallRoot root(dir.path());
        {
            // The screen lives in its own block, so the file is read back by new `IniFile` objects
            // once the screen is gone.
            pos::TFConfigBal screen(messages, root);
            screen.show();
            QCOMPARE(screen.findChild<QSpinBox*>(QStringLiteral("edTAMCDB"))->value(), 13);
            QCOMPARE(screen.findChild<QSpinBox*>(QStringLiteral("edTAMCDP"))->value(), 0);
            QVERIFY(screen.findChild<QCheckBox*>(QStringLiteral("cbDIGVER"))->isChecked());
            auto* save = screen.findChild<QPushButton*>(QStringLiteral("btSalvar"));
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(messages.shown().last().text, QStringLiteral("Selecione o modelo do código de barras!"));
            QVERIFY(!pos::hasScaleLayout(platform::IniFile(root.configZozIni())));

            screen.presets()->setCurrentRow(1);
            QCOMPARE(screen.shown(), pos::scalePresets().at(1).layout);
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(messages.shown().last().text, QStringLiteral("Gravação efetuada com sucesso!"));
            QCOMPARE(messages.shown().last().caption, QStringLiteral("Informação"));
        }
        const platform::IniFile ini(root.configZozIni());
        QCOMPARE(pos::readScaleLayout(ini), pos::scalePresets().at(1).layout);
        // The BALANCA section holds 8 keys, one for each field of `ScaleLayout` as spelled out in
        // `layoutSettings`.
        QCOMPARE(ini.keyNames(QStringLiteral("BALANCA")).size(), 8);

        pos::TFConfigBal again(messages, root);
        QCOMPARE(again.shown(), pos::scalePresets().at(1).layout);
        // A reopened screen shows the saved layout but selects no preset row.
        QCOMPARE(again.presets()->currentRow(), -1);
    }

    void scaleLabelEntry()
    {
        QTemporaryDir dir;
        RecordingMessageService messages;
        forms::ScreenCatalog catalog(messages);
        const platform::InstallRoot root(dir.path());
        // Only the product code of a decoded label reaches the dialog as its entry.
        const auto decode = [](const pos::ScaleLayout& layout, const QString& label) {
            const pos::ScaleLabel l = pos::decodeScaleLabel(layout, label);
            return l.productCode;
        };
        {
            // No layout yet: declining the settings leaves nothing to type in.
            messages.queueAnswer(false);
            // With no layout saved yet, the dialog asks on `show()` whether to configure one. The
            // queued `false` declines, which leaves the label field disabled.
            pos::TFLocProdBalVenda dialog(messages, catalog, root, decode);
            dialog.show();
            QCOMPARE(
                messages.shown().last().text,
                QStringLiteral(
                    "É necessário configurar o padrão de impressão do código da balança.\r\nDeseja fazê-lo agora?"));
            QVERIFY(!dialog.labelField()->isEnabled());
        }
        // Saving preset 0 to the same file and clearing the recorded messages lets the next dialog
        // prove that it asks nothing.
        platform::IniFile ini(root.configZozIni());
        pos::writeScaleLayout(ini, pos::scalePresets().at(0).layout);
        QVERIFY(ini.save());
        messages.clear();

        pos::TFLocProdBalVenda dialog(messages, catalog, root, decode);
        dialog.show();
        QVERIFY(messages.shown().isEmpty());
        // A label the layout rejects shows the decoder's message and keeps the dialog open. A
        // valid label accepts the dialog, and `entry()` holds the decoded product code.
        QTest::keyClicks(dialog.labelField(), QStringLiteral("3123400012349"));
        QTest::keyClick(dialog.labelField(), Qt::Key_Return);
        QVERIFY(messages.shown().last().text.startsWith(
            QStringLiteral("O código não parece ter sido impresso por uma balança.")));
        QVERIFY(dialog.isVisible());
        dialog.labelField()->clear();
        QTest::keyClicks(dialog.labelField(), QStringLiteral("2123400012349"));
        QTest::keyClick(dialog.labelField(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.entry(), QStringLiteral("1234"));
    }

    // An account caller chooses between discount and surcharge: the captions
    // follow the operation, the amount goes with its type, and the dialog
    // closes when the mode says so.
    void discountDialogFollowsTheOperation()
    {
        RecordingMessageService messages;
        ScriptedMode mode;
        mode.next = pos::DiscountNext::Close;
        pos::TFDesconto d(messages, mode);
        d.show();
        QLabel* caption = d.findChild<QLabel*>(QStringLiteral("lblTipo"));
        // The caption reads "Em" until the operation changes. Index 1 switches to the surcharge
        // captions and index 0 back to the discount ones.
        QCOMPARE(caption->text(), QStringLiteral("Em"));
        QCOMPARE(d.applyButton()->text(), QStringLiteral("Aplicar"));
        d.operationList()->setCurrentIndex(1);
        QCOMPARE(caption->text(), QStringLiteral("Tipo de Acréscimo"));
        QCOMPARE(d.applyButton()->text(), QStringLiteral("Aplicar Acréscimo"));
        d.operationList()->setCurrentIndex(0);
        QCOMPARE(caption->text(), QStringLiteral("Tipo de Desconto"));

        d.operationList()->setCurrentIndex(1);
        d.typeList()->setCurrentIndex(1);
        // The amount uses a decimal comma: "2,5" reaches the mode as 2.50. Unit index 1 is sent as
        // a percentage.
        d.amountField()->setText(QStringLiteral("2,5"));
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QCOMPARE(mode.requests.size(), 1);
        QCOMPARE(mode.requests[0].operation, pos::DiscountOperation::Surcharge);
        QCOMPARE(mode.requests[0].unit, std::optional(pos::DiscountUnit::Percentage));
        QCOMPARE(mode.requests[0].amount, core::Money::fromScaled(250, 2));
        // The dialog is accepted only because the mode answered `Close`.
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // The pre-sale fixes both choices; the amount gets the focus.
    void discountDialogWithFixedChoices()
    {
        RecordingMessageService messages;
        ScriptedMode mode;
        // Both choices come fixed and disabled, so the combos cannot change them; the unit combo
        // shows the percentage entry.
        mode.given = {.operation = pos::DiscountOperation::Discount,
                      .operationEnabled = false,
                      .unit = pos::DiscountUnit::Percentage,
                      .unitEnabled = false};
        pos::TFDesconto d(messages, mode);
        d.show();
        QVERIFY(!d.operationList()->isEnabled());
        QVERIFY(!d.typeList()->isEnabled());
        QCOMPARE(d.typeList()->currentText(), QStringLiteral("1 - %"));
        QCOMPARE(d.focusWidget(), d.amountField());
        d.amountField()->setText(QStringLiteral("10"));
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QCOMPARE(mode.requests.size(), 1);
        QVERIFY(d.isVisible()); // stays open unless the mode closes it
        QCOMPARE(d.focusWidget(), d.amountField());
    }
};

QTEST_MAIN(TstCheckoutDialogs)
#include "tst_checkout_dialogs.moc"
